#pragma once

#include "html/markup/nodes/html_attributes.h"
#include "html/markup/nodes/html_tokenizer.h"
#include "html/markup/strings/object_list.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

class THTMLNode;
class THtmlParser;
class TFastString;

// Creates a node of one class; stands in for the class reference of a node class.
using TNodeFactory = std::unique_ptr<THTMLNode> (*)();

// A node class: its factory and its name. Two classes are the same when their factories
// are; an empty class has no factory.
struct THtmlNodeClass
{
    TNodeFactory Create = nullptr;
    const char* Name = "";

    explicit operator bool() const { return Create != nullptr; }
    friend bool operator==(const THtmlNodeClass& a, const THtmlNodeClass& b)
    {
        return a.Create == b.Create;
    }
};

template <class T>
std::unique_ptr<THTMLNode> CreateNodeOf()
{
    return std::make_unique<T>();
}

// The class of T, which derives from THTMLNode.
template <class T>
THtmlNodeClass NodeClassOf(const char* name)
{
    return THtmlNodeClass{&CreateNodeOf<T>, name};
}

// The children of a node, held inside the node in one word; owns them and frees them on
// Clear and with the node, in index order. Items taken out one by one (Delete, Remove,
// Extract) are never freed by the list: the caller takes them over.
//
// Most nodes of a parsed document have one child or none. The word is null for no
// child, the child itself for one, and otherwise points (marked by its lowest bit, which
// a node's address never has) at a block that holds the count, the room and the items:
// 2, 4, 6, 10, ... items, sizes that fill malloc's blocks.
class THTMLNodeList
{
public:
    THTMLNodeList() = default;
    ~THTMLNodeList() { Clear(); }
    THTMLNodeList(const THTMLNodeList&) = delete;
    THTMLNodeList& operator=(const THTMLNodeList&) = delete;

    bool OwnsObjects() const { return true; }
    int32_t Count() const { return OnHeap() ? Block()->Count : fWord != nullptr; }
    bool IsEmpty() const { return fWord == nullptr; }

    // The child at index; raises the list index error outside 0..Count-1.
    THTMLNode* Items(int32_t index) const { return Data()[CheckIndex(index)]; }
    THTMLNode* operator[](int32_t index) const { return Items(index); }
    THTMLNode* GetNode(int32_t index) const { return Items(index); }
    THTMLNode* Nodes(int32_t index) const { return Items(index); }
    void Put(int32_t index, THTMLNode* item);
    THTMLNode* First() const { return Items(0); }
    THTMLNode* Last() const { return Items(Count() - 1); }

    int32_t Add(THTMLNode* item)
    {
        if (!fWord && item) {
            fWord = item;
            return 0;
        }
        const int32_t index = Count();
        Insert(index, item);
        return index;
    }
    // Hands ownership to the list.
    int32_t Add(std::unique_ptr<THTMLNode> item) { return Add(item.release()); }
    void Insert(int32_t index, THTMLNode* item);

    int32_t IndexOf(const THTMLNode* item) const;

    // Removes without freeing.
    void Delete(int32_t index) { Erase(CheckIndex(index)); }
    THTMLNode* Extract(int32_t index)
    {
        THTMLNode* item = Items(index);
        Erase(index);
        return item;
    }
    int32_t Remove(const THTMLNode* item)
    {
        const int32_t index = IndexOf(item);
        if (index >= 0)
            Erase(index);
        return index;
    }
    void Exchange(int32_t index1, int32_t index2)
    {
        std::swap(Data()[CheckIndex(index1)], Data()[CheckIndex(index2)]);
    }

    // Frees every item. They are taken out first: a destructor that looks at the list
    // sees it empty instead of pointers to freed items.
    void Clear();

    THTMLNode* const* begin() const { return Data(); }
    THTMLNode* const* end() const { return Data() + Count(); }

private:
    struct TBlock
    {
        int32_t Count;
        int32_t Capacity;
        THTMLNode** Items() { return reinterpret_cast<THTMLNode**>(this + 1); }
    };
    static_assert(sizeof(TBlock) == sizeof(THTMLNode*));

    bool OnHeap() const { return reinterpret_cast<uintptr_t>(fWord) & 1; }
    TBlock* Block() const { return reinterpret_cast<TBlock*>(reinterpret_cast<uintptr_t>(fWord) - 1); }
    THTMLNode** Data() { return OnHeap() ? Block()->Items() : &fWord; }
    THTMLNode* const* Data() const { return OnHeap() ? Block()->Items() : &fWord; }
    int32_t CheckIndex(int32_t index) const
    {
        if (index < 0 || index >= Count())
            BadIndex();
        return index;
    }
    [[noreturn]] static void BadIndex();
    // Moves the items into a block with room for at least one more.
    void Grow();
    void Erase(int32_t index);

    THTMLNode* fWord = nullptr;
};

// A node of a parsed markup tree: a tag, attributes, text content, a parent and owned
// children. Element classes derive from it and override the parsing hooks.
//
//   kind            Tag                 TagType      Content
//   element         name                htIdent      empty
//   text            empty               htUnknown    decoded text
//   script, style   "script", "style"   htUnknown    raw body
//   comment         "!"                 htComment    comment text
//   CDATA           empty               htCData      section text
//   root of Parse   "body"              htUnknown    empty
class THTMLNode
{
public:
    THTMLNode();
    virtual ~THTMLNode();
    THTMLNode(const THTMLNode&) = delete;
    THTMLNode& operator=(const THTMLNode&) = delete;

    static THtmlNodeClass NodeClass();

    // Nesting deeper than this is flattened while parsing: further elements become
    // siblings instead of children, so that no recursive walk of the tree runs out of stack.
    static constexpr int32_t MaxParseDepth = 512;

    const QString& Tag() const { return fTagged ? fName : fNoText; }
    void SetTag(const QString& tag);
    THTMLNode* Parent() const { return fParent; }
    void SetParent(THTMLNode* parent) { fParent = parent; }
    THTMLNodeList* Nodes() { return GetNodes(); }
    int32_t GetCount() const { return fNodes.Count(); }
    int32_t Count() const { return GetCount(); }
    const QString& Content() const { return !fTagged ? fName : fTagContent ? *fTagContent : fNoText; }
    // The attribute list; null when the node never had one.
    THtAttributes* Attributes() { return fAttributes.Allocated() ? &fAttributes : nullptr; }
    const THtAttributes* Attributes() const { return fAttributes.Allocated() ? &fAttributes : nullptr; }
    QString InnerHTML() { return GetInnerHTML(); }
    QString GetInnerText() const;
    QString InnerText() const { return GetInnerText(); }
    // The attribute's value; empty when absent or when the node has no attributes.
    QString GetAttr(QStringView name) const;
    // Sets or adds the attribute; without attributes yet, an empty value adds nothing.
    void SetAttr(const QString& name, const QString& value);
    QString Attr(QStringView name) const { return GetAttr(name); }

    // The children.
    THTMLNodeList* GetNodes() { return &fNodes; }
    const THTMLNodeList* GetNodes() const { return &fNodes; }
    // Whether the node is an element of the engine's element tree (whose kinds answer
    // true); the engine's walks tell its elements by it, without a cast through types.
    virtual bool IsElement() const { return false; }
    // Appends the node's markup; an element without children is written closed ("<br/>").
    virtual void FastInnerHTML(TFastString& FS);
    // Builds the node from the parser's current item and the items up to its end tag.
    // CloseTag receives the name of an end tag that also closes an ancestor.
    virtual void InternalParse(THtmlParser& HP, QString& CloseTag);
    // Takes the parser's attributes into a block of their own, their strings moved.
    virtual void ParseAttributes(THtmlParser& HP);
    // Runs when a node's InternalParse has read its children.
    virtual void AfterParse();
    // Creates a child of class C, appends it and returns it.
    virtual THTMLNode* AddChild(THtmlNodeClass C);
    // The class for a tag: a root answers THTMLNode, other nodes ask their root.
    virtual THtmlNodeClass GetElementClass(const QString& Tag);
    virtual void SetContent(const QString& Value);
    virtual QString GetInnerHTML();
    // Frees the children and parses Value: a start tag first makes this node that element;
    // text or another item first makes every item a child.
    virtual void SetInnerHTML(const QString& Value);
    // Frees the children and parses html into new children; the node's tag becomes "body".
    virtual void Parse(const QString& html);

    static QString EscapeHtmlText(const QString& text);

    // Searches; none changes the tree.
    THTMLNode* FindNode(QStringView NodeName) const;
    THTMLNode* FindNodebyAttr(QStringView AttrName, QStringView AttrValue) const;
    THTMLNode* NodebyAttr(QStringView AttrName, QStringView AttrValue) const;
    THTMLNode* NodebyName(QStringView path) const;
    THTMLNode* NodebyNameIndex(QStringView AName, int32_t Index) const;
    THTMLNode* NextSibling() const;
    // The node's index among its parent's children; -1 without a parent. The last answer
    // is remembered and tried first, so stepping through siblings stays linear.
    int32_t IndexInParent() const;
    THTMLNode* NextNode() const;
    THTMLNode* Root();
    const THTMLNode* Root() const;
    bool HasAsParent(const THTMLNode* E) const;
    bool HasParentTag(QStringView Tag) const;

    // Editing.
    void MoveNode(THTMLNode* OldNode, THTMLNode* NewNode);
    bool ReparentToAncestor(std::span<const QStringView> tags);
    bool ReparentToAncestor(std::initializer_list<QStringView> tags)
    {
        return ReparentToAncestor(std::span<const QStringView>(tags.begin(), tags.size()));
    }
    bool ReparentBesideAncestor(std::span<const QStringView> tags);
    bool ReparentBesideAncestor(std::initializer_list<QStringView> tags)
    {
        return ReparentBesideAncestor(std::span<const QStringView>(tags.begin(), tags.size()));
    }
    // Numbers this node and every later element in document order in "_id".
    void EnumerateElements();

protected:
    // Frees every child.
    void ClearNodes() { fNodes.Clear(); }
    // One step of InternalParse: adds the parser's current item below this node. False
    // when the item ends this node; CloseTag then holds an end tag to hand up.
    bool AddParsedItem(THtmlParser& HP, QString& CloseTag);
    // Whether the current end tag names an ancestor within the tree this parser builds.
    bool ClosesParsedAncestor(const THtmlParser& HP) const;
    bool IsParsedAncestor(const THTMLNode* Node, int32_t Depth) const;

    // Sets the content as it is, without what an override of SetContent adds.
    void StoreContent(const QString& Value);

    THTMLNodeList fNodes;
    THtAttributes fAttributes;
    THTMLNode* fParent = nullptr;

private:
    static const QString fNoText;
    // A node has a tag (elements) or content (text and CDATA) and seldom both (comments,
    // script and style bodies): one string holds the tag when there is one (fTagged),
    // else the content; the content of a node with a tag is kept apart.
    QString fName;
    std::unique_ptr<QString> fTagContent;
    mutable int32_t fIndexHint = 0;

    void AppendInnerText(QString& text) const;
    THTMLNode* AncestorTagged(std::span<const QStringView> tags) const;
    void MoveTo(THTMLNode* newParent);

public:
    // Declared last, beside fIndexHint, so that it takes no word of its own: every node
    // of a document carries it.
    THTMLTokenType TagType = htUnknown;

private:
    bool fTagged = false;
};
