#pragma once

#include "platform/runtime/date_time.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TFastString;
class TXMLNode;

// The framework's XML document model: elements, attributes, text, CDATA sections and
// comments are all TXMLNode objects. Its reading and writing rules (blanks, quoting,
// entities, name characters) are those of the data the framework stores and exchanges.

enum TXMLNodeType { ntNode, ntAttr, ntText, ntCData, ntComment };

// Orders two nodes for TXMLNodeList::Sort: below 0, 0 or above 0.
using TXMLNodeCompare = std::function<int(const TXMLNode&, const TXMLNode&)>;

// An owning list of nodes: children, attributes or prolog items of a node.
//
// Whatever takes children out of a node (Extract, Delete, DeleteNode(s), ClearNodes, and
// the node's ReplaceNode, MoveChildsTo and Assign) first tells whoever watches that node
// or one of its ancestors (TObjectBase::WatchFree) which children leave, and again once
// they have left; a watched node being freed tells its watchers that its children leave
// before they go with it. Views that show the children let go of them there.
class TXMLNodeList
{
public:
    using Storage = std::vector<std::unique_ptr<TXMLNode>>;

    // A list of AParent; SkipCase is copied from it now and does not follow it later.
    explicit TXMLNodeList(TXMLNode* AParent);
    ~TXMLNodeList();
    TXMLNodeList(const TXMLNodeList&) = delete;
    TXMLNodeList& operator=(const TXMLNodeList&) = delete;

    TXMLNode* Parent;
    bool SkipCase;

    int Count() const { return static_cast<int>(fItems.size()); }
    // The node at a 0-based index; outside the list raises EStringListError.
    TXMLNode* Nodes(int index) const;
    TXMLNode* operator[](int index) const { return Nodes(index); }
    int IndexOf(const TXMLNode* node) const; // -1 when absent

    // Takes ownership; the node's Parent is left as it is.
    TXMLNode* Add(std::unique_ptr<TXMLNode> node);
    TXMLNode* Insert(int index, std::unique_ptr<TXMLNode> node);
    // Take ownership and make the list's Parent the node's Parent: the way to attach a
    // node built on its own (a row set, a parsed element), since readers go up from a
    // child (paths, the grid's column types, who owns a row set).
    TXMLNode* AddChild(std::unique_ptr<TXMLNode> node);
    TXMLNode* InsertChild(int index, std::unique_ptr<TXMLNode> node);
    // Removes the node without freeing it; null when it is not in the list.
    std::unique_ptr<TXMLNode> Extract(const TXMLNode* node);
    // Removes the node at a 0-based index without freeing it or reading it (it may be
    // ending); outside the list raises EStringListError.
    std::unique_ptr<TXMLNode> ExtractAt(int index);
    void Delete(int index); // frees the node

    // First node named NodeName: exact, or ignoring case when SkipCase is set.
    TXMLNode* NodebyName(const QString& NodeName) const;
    // First node named NodeName (exact) whose attribute AttrName equals AttrValue; an
    // empty AttrValue also matches a node without the attribute.
    TXMLNode* NodebyNameAttr(const QString& NodeName, const QString& AttrName, const QString& AttrValue) const;
    // First node whose attributes all equal the values at the same positions.
    // Raises Exception when the two lists differ in length.
    TXMLNode* NodebyAttrs(const QStringList& AttrNames, const QStringList& AttrValues) const;
    // NodebyName, or a new empty element of that name appended.
    TXMLNode* GetCreateNode(const QString& NodeName);
    // Appends a node of the parent's class with the value as its own value (for an
    // element that value is not its text and is not written).
    TXMLNode* AddNode(const QString& NodeName, const QString& NodeValue, TXMLNodeType ANodeType = ntNode);
    // Appends a node of the parent's class; text and CDATA keep the value, an element
    // gets a non-empty value as a text child.
    TXMLNode* AddSetValue(const QString& NodeName, const QString& NodeValue, TXMLNodeType ANodeType = ntNode);
    void DeleteNode(TXMLNode* Node);                     // removes and frees it
    void DeleteNodes(const QString& NodeName, bool Other); // Other: every node named otherwise
    void ClearNodes();
    // Quicksort in place around the middle node (not stable); Asc false reverses every
    // comparison. An exception from Compare leaves the list partly sorted.
    void Sort(const TXMLNodeCompare& Compare, bool Asc);

    Storage::const_iterator begin() const { return fItems.begin(); }
    Storage::const_iterator end() const { return fItems.end(); }

private:
    friend class TXMLNode;
    // The node whose children the list holds; null for attributes and prolog items.
    TXMLNode* Holder() const;
    // Removes the node at a valid index, telling nobody.
    std::unique_ptr<TXMLNode> TakeAt(int index);

    Storage fItems;
};

// Walks the children of a node: MoveNext, then Current.
class TXMLEnumerator
{
public:
    explicit TXMLEnumerator(const TXMLNode* ANode) : FNode(ANode) {}
    bool MoveNext();
    TXMLNode* Current() const;

private:
    int32_t FIndex = -1;
    const TXMLNode* FNode;
};

class TXMLNode : public TObjectBase
{
public:
    // Sets Parent and SkipCase (HTMLMode and SkipCase come from a given parent instead)
    // and parses a non-empty ACode into this node. The node is not added to the parent's
    // list. A derived class that must create children of its own class constructs with
    // empty code and then calls ParseXML, since the constructor cannot reach the derived
    // NewNode yet.
    explicit TXMLNode(const QString& ACode = QString(), TXMLNode* AParent = nullptr, bool ASkipCase = false);
    ~TXMLNode() override;
    TXMLNode(const TXMLNode&) = delete;
    TXMLNode& operator=(const TXMLNode&) = delete;

    // Nodes are made and freed by the hundred thousand for a row set; they come from a
    // pool of equal-sized slots (xml_node_pool.h) instead of the general heap.
    static void* operator new(std::size_t Size);
    static void operator delete(void* Block, std::size_t Size);

    static std::unique_ptr<TXMLNode> CreateDoc(const QString& ACode);
    // Unquoted attribute values are accepted (unless a given parent says otherwise).
    static std::unique_ptr<TXMLNode> CreateHTML(const QString& ACode, TXMLNode* AParent = nullptr,
                                                bool ASkipCase = false);
    // The whole file, taken as text in the system's 8-bit code page.
    static std::unique_ptr<TXMLNode> CreateFromFile(const QString& FileName, TXMLNode* AParent = nullptr);
    // A node of the given type with Name and own value; an attribute without a name
    // raises "Attribute/Node name cannot be empty".
    static std::unique_ptr<TXMLNode> CreateFromName(const QString& AName, const QString& AValue,
                                                    TXMLNodeType ANodeType, TXMLNode* AParent);

    // An empty element of this node's own class with AParent as parent. Every node the
    // model creates by itself comes from here, so a derived class propagates through
    // the whole tree.
    virtual std::unique_ptr<TXMLNode> NewNode(TXMLNode* AParent) const;

    // The small fields come last, side by side, so that a node takes no padding: a row
    // set makes hundreds of thousands of them.
    TXMLNode* Parent = nullptr;
    QString Name;
    std::unique_ptr<TXMLNodeList> Headers; // prolog items; null until the parser meets one
    void* Data = nullptr;
    TXMLNodeType NodeType = ntNode;
    int32_t Tag = 0;
    bool HTMLMode = false;
    bool SkipCase = false;

private:
    // Where this node last stood in its parent's list, so that NextNode finds it without
    // searching; checked before use, since the list may have changed since. Atomic only so
    // that threads reading one tree at once may each refresh it. It sits beside the small
    // fields above, filling what would be padding.
    mutable std::atomic<int32_t> fIndexHint{-1};

public:
    // Created on first use, never null.
    TXMLNodeList& Nodes();
    TXMLNodeList& Attributes();
    const TXMLNodeList* NodesIfAny() const { return fNodes.get(); }
    const TXMLNodeList* AttributesIfAny() const { return fAttributes.get(); }
    int Count() const;
    TXMLNode* GetNodebyIndex(int Index) const;

    // An element's value is that of its first text or CDATA child; setting it adds a text
    // child when there is none. A comment's value cannot be set.
    QString Value() const;
    void SetValue(const QString& AValue);

    QString GetAttr(const QString& AttrName) const;
    // An empty value deletes the attribute.
    void SetAttr(const QString& AttrName, const QString& AttrValue);
    int32_t GetAttrI(const QString& AttrName) const; // raises EConvertError when not a number
    void SetAttrI(const QString& AttrName, int32_t AttrValue);
    TDateTime GetDateTime(const QString& AttrName) const; // "dd.mm.yyyy hh:nn:ss"; absent gives 0
    TDateTime GetDate(const QString& AttrName) const;     // "dd.mm.yyyy"; absent gives 0
    void SetDateTime(const QString& AttrName, TDateTime Value);
    void SetDate(const QString& AttrName, TDateTime Value);

    // First child whose attribute equals AttrValue exactly (an empty value also matches a
    // child without the attribute).
    TXMLNode* NodebyAttr(const QString& AttrName, const QString& AttrValue) const;
    // Depth first: the first child named NodeName with the attribute value (as
    // NodebyNameAttr), else the same search inside each child in order.
    TXMLNode* FindNode(const QString& NodeName, const QString& AttrName, const QString& AttrValue) const;
    // Pre-order search of the descendants of Node.
    static TXMLNode* FindNodebyAttr(const TXMLNode* Node, const QString& AttrName, const QString& AttrValue);

    // The next node in document order: first child, else the next sibling of the node or
    // of its nearest ancestor that has one.
    TXMLNode* NextSibling() const;
    // The next sibling under the same parent. Constant time per step when walking a list
    // (see fIndexHint).
    TXMLNode* NextNode() const;
    TXMLNode* Root() const;
    QString XPath() const; // names below the root down to this node, "/"-joined
    QString FullName(const QString& NodeDivider, const QString& AttrDivider) const;
    QString NameSpace() const; // the root's name up to its first ":" inclusive

    void DeleteNode(int Index);
    // Puts NewNode in OldNode's place and frees OldNode. Raises "Replaced node not found"
    // when OldNode is not a child; NewNode then stays with the caller.
    void ReplaceNode(TXMLNode* OldNode, std::unique_ptr<TXMLNode>&& NewNode);
    void MoveChildsTo(TXMLNode* NewParent);
    // Replaces own attributes, children and Name by copies of Source's; element children
    // are copied through their written form.
    void Assign(const TXMLNode& Source);
    void CopyAttributesFrom(const TXMLNode& XN); // SetAttr for each, so empty values delete
    void LowerAttributes();
    // Paths: segments separated by "/", resolved from this node. "//" and ".//" in front
    // search the whole tree from its root; "@name" is an attribute and ends the path; "."
    // and ".." stay and go up; a name is the first child so named; "name[n]" (0-based),
    // "name[last()]" and "name[key=value]" (key itself a path from the child, a quoted
    // value unquoted) select among the children so named. Bad paths answer null.
    // With SetValue, the node found gets AValue as its value (an attribute segment sets
    // or, for an empty value, removes the attribute); with CreateNode as well, missing
    // plain-named elements are appended on the way.
    TXMLNode* NodebyName(const QString& NodeName, bool SetValue, const QString& AValue, bool CreateNode);
    // The value at the path, "" when nothing is there. Creates nothing.
    QString GetNode(const QString& NodeName) const;
    // Sets the value at the path, creating missing elements; a deep path sets every match.
    void SetNode(const QString& NodeName, const QString& NodeValue);

    // Sort the children by keys separated by "," or ";", each compared in turn: the text of
    // an attribute ignoring case, or read as an integer (EConvertError when it is not
    // one), a number or a "dd.mm.yyyy" date; the Node forms take each key as a path.
    void SortbyAttr(const QString& AttrName, bool Asc);
    void SortbyIntAttr(const QString& AttrName, bool Asc);
    void SortbyFloatAttr(const QString& AttrName, bool Asc);
    void SortbyDateAttr(const QString& AttrName, bool Asc);
    void SortbyNode(const QString& NodeName, bool Asc);
    void SortbyIntNode(const QString& NodeName, bool Asc);
    void SortbyFloatNode(const QString& NodeName, bool Asc);

    // Points Data of every descendant named LinkNode whose LinkAttr is set at Linked's
    // child whose LinkedAttr has that value (null when none); the others keep their Data.
    void SetLinks(const QString& LinkNode, const QString& LinkAttr, const TXMLNode* Linked, const QString& LinkedAttr);

    // Checks this element and then every node below it against an element-type schema:
    // Schema's children define element types by their "name" (see xml_validate.cpp).
    // Raises Exception with the first violation; an element without a definition passes
    // with everything below it. Numbers of the schema that are no integers raise
    // EConvertError.
    void Validate(const TXMLNode& Schema) const;
    // Fills Node, an XSD element already created (usually "xsd:element"), from this field
    // description: annotation, attributes, a restricted simple type, or a complex type
    // whose children are filled from this description's child elements in turn.
    // Raises "Имя раздела не может быть пустым" for a field with neither name nor ref.
    void FieldToXSD(TXMLNode& Node) const;

    QString UnionNodeValues(const QString& NodeName, const QString& AttrName, const QString& Divider) const;
    void NodesToStrings(const QString& NodeName, const QString& AttrName, QStringList& List) const;

    // Writers.
    QString Code() const;                        // prolog items, then the node
    void FastCode(TFastString& s) const;         // every attribute, no prolog
    QString FormattedCode(const QString& Offset) const;
    QString HeaderCode() const;                  // a prolog item

    // Parses the text from the 0-based position sPos into this node and leaves sPos
    // behind what it read; text after the element is not read. Prolog items before the
    // element (processing instructions, and for a node without parent also comments)
    // go to Headers; a document type declaration of a node without parent is skipped.
    // Deliberately lenient: elements still open when the text ends are complete, without
    // error (callers read documents cut short). Raises Exception with the parser's
    // message on bad input, and for elements nested deeper than MaxXMLDepth levels.
    void ParseXML(QStringView ACode, int& sPos);

    TXMLEnumerator GetEnumerator() const { return TXMLEnumerator(this); }
    TXMLNodeList::Storage::const_iterator begin() const;
    TXMLNodeList::Storage::const_iterator end() const;

    // The own value, whatever the type (for an element: what AddNode stored).
    const QString& OwnValue() const { return fValue; }

protected:
    QString fValue;
    std::unique_ptr<TXMLNodeList> fNodes;
    std::unique_ptr<TXMLNodeList> fAttributes;

private:
    friend class TXMLNodeList;
    friend class TXMLParser;
    // The freeing of a node: its watchers hear that its children leave, then everything
    // below it is freed without recursion (see FreeParts).
    void TellChildrenLeaving();
    bool HasParts() const;     // children, attributes or prolog items
    bool HasDeepParts() const; // children, or attributes or prolog items with parts
    // Moves the node's children, attributes and prolog items onto a stack of nodes to free.
    void TakeParts(TXMLNodeList::Storage& Pending);
    void FreeParts();
    // A node of this node's class owned by it, with type, name and own value set.
    std::unique_ptr<TXMLNode> MakeChild(TXMLNodeType ANodeType, const QString& AName, const QString& AValue);
    // The Sortby operations: the children ordered on the values Read gives for each child
    // and key, read once per child and key and compared by Compare.
    void SortByKeys(const QString& Keys, bool Asc, QString (*Read)(const TXMLNode&, const QString&),
                    int (*Compare)(const QString&, const QString&));
};

// Elements nested more deeply than this many levels raise an error instead of
// exhausting the stack.
constexpr int MaxXMLDepth = 1000;
