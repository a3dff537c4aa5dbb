#pragma once

#include "html/markup/nodes/html_attributes.h"
#include "html/markup/nodes/html_tokenizer.h"
#include "html/markup/strings/object_list.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>

class TFastString;
class THtmlParser;

// A small XML document model: an element has a Name, a sorted attribute list (names
// compared ignoring ASCII case) and owned children; a nameless node holds text or a
// CDATA section.
//
//   node            Name      TagType                       value
//   element         name      htIdent (htUnknown in code)   text of its nameless children
//   text            empty     htString (htUnknown in code)  the decoded text
//   CDATA section   empty     htCData                       the section's text
//
// Reading keeps names as written and drops comments, processing instructions and text
// of blanks only; writing escapes text and attribute values so that what is written
// reads back to the same tree.
class THtXMLNode
{
public:
    // An empty node: no name, value or children.
    THtXMLNode();
    // Reads XML text; this node becomes its document element. An XML declaration,
    // comments and blank text before it are passed over. An end tag that does not close
    // the innermost open element raises Exception "Tag order error: /<expected>
    // expected, /<found> found at position <n>", where n is the position of the found
    // name. Elements still open at the end of the text end there.
    explicit THtXMLNode(const QString& XML);
    ~THtXMLNode();
    THtXMLNode(const THtXMLNode&) = delete;
    THtXMLNode& operator=(const THtXMLNode&) = delete;

    // Reading raises Exception "XML nesting deeper than 512 levels at position <n>" on an
    // element nested deeper than this, so that the recursive walks of the tree (writing,
    // searching, freeing) cannot run out of stack.
    static constexpr int32_t MaxParseDepth = 512;

    THtXMLNode* Parent = nullptr; // nil for a root
    QString Name;                 // empty for a nameless node
    THTMLTokenType TagType = htUnknown;

    // Children.
    int32_t Count() const { return fNodes ? fNodes->Count() : 0; }
    // The child at Index; outside the list raises Exception "Node index <n> out of range".
    THtXMLNode* GetNode(int32_t Index) const;
    THtXMLNode* Nodes(int32_t Index) const { return GetNode(Index); }
    // A new empty child element named AName, appended.
    THtXMLNode* Add(const QString& AName);
    // Take over a node as a child (appended, or inserted at Index; an Index outside
    // 0..Count raises EStringListError) and set its Parent.
    THtXMLNode* AddNode(std::unique_ptr<THtXMLNode> Node);
    THtXMLNode* InsertNode(int32_t Index, std::unique_ptr<THtXMLNode> Node);
    // Frees the child at Index (bad indices raise as GetNode does).
    void Delete(int32_t Index);
    // Frees Node when it is a child; nothing otherwise.
    void DeleteNode(const THtXMLNode* Node);
    // Hands a child to the caller with its Parent cleared; a node that is not a child
    // raises EStringListError and stays as it was.
    std::unique_ptr<THtXMLNode> Extract(const THtXMLNode* Node);

    // Attributes; absent ones read as empty. Empty values are stored and written.
    THtAttributes* Attributes() { return fAttributes.Allocated() ? &fAttributes : nullptr; }
    const THtAttributes* Attributes() const { return fAttributes.Allocated() ? &fAttributes : nullptr; }
    QString GetAttr(QStringView AttrName) const;
    QString A(QStringView AttrName) const { return GetAttr(AttrName); }
    void SetAttr(const QString& AttrName, const QString& AttrValue);
    bool HasAttribute(QStringView AttrName) const;

    // A nameless node's text; for an element the texts of its nameless children
    // (text and CDATA), in order, without the text inside child elements.
    QString GetValue() const;
    QString Value() const { return GetValue(); }
    // A nameless node takes the value; an element gives it to its first nameless child,
    // or appends a new text child when it has none.
    void SetValue(const QString& AValue);

    // The value of the node at a "/"-separated path (as NodebyName finds it); empty when
    // there is none.
    QString GetNode1(QStringView Path) const;
    QString Node(QStringView Path) const { return GetNode1(Path); }
    // Sets the value of the node at the path, adding the missing elements of the path
    // (each step takes the first child of that name, as NodebyName does).
    void SetNode(QStringView Path, const QString& AValue);

    // Searches; none changes the tree, each answers nil when nothing matches.
    // Follows a "/"-separated path of element names, compared ignoring case, through
    // the first matching child at each step. Empty steps ("a//b", a leading "/") are
    // passed over; an empty path finds nothing.
    THtXMLNode* NodebyName(QStringView Path) const;
    // The first child element whose attribute equals AttrValue exactly (a missing
    // attribute counts as empty).
    THtXMLNode* NodebyAttr(QStringView AttrName, QStringView AttrValue) const;
    // The same, also requiring the name to equal NodeName ignoring case.
    THtXMLNode* NodebyNameAttr(QStringView NodeName, QStringView AttrName, QStringView AttrValue) const;
    // Depth first over all descendants: the first element named exactly NodeName (any
    // element when NodeName is empty) whose attribute equals AttrValue exactly.
    THtXMLNode* FindNodebyAttr(QStringView NodeName, QStringView AttrName, QStringView AttrValue) const;

    // The node as XML; FastCode appends the same text to FS.
    QString Code() const;
    void FastCode(TFastString& FS) const;
    // The children's XML, in order; empty for a nameless node.
    QString InnerCode() const;

private:
    using TNodeList = THtObjectList<THtXMLNode>;

    void ParseNode(THtmlParser& HP);
    void AddParsedChild(THtmlParser& HP);
    THtXMLNode* FirstChildNamed(QStringView AName) const;
    THtXMLNode* FirstTextChild() const;
    TNodeList& NodeList();

    std::unique_ptr<TNodeList> fNodes; // nil until the first child
    THtAttributes fAttributes; // unallocated until the first attribute
    QString FValue;
};

// "&" -> "&amp;", then "<" -> "&lt;": element text.
QString EscapeXmlText(const QString& text);
// "&" -> "&amp;", then the double quote -> "&quot;".
QString EscapeXmlAttr(const QString& text);
// "&", the double quote and "<": attribute values as the writers put them.
QString EscapeXmlAll(const QString& text);
