#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_node_pool.h"

#include "Libs/services/text/trim_text.h"

#include "Libs/services/text/date_routines.h"
#include "html/markup/strings/text_routines.h"
#include "platform/lists/object_ref.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"

#include <algorithm>
#include <utility>

namespace {

bool NamesEqual(const QString& a, const QString& b, bool skipCase)
{
    return skipCase ? a.compare(b, Qt::CaseInsensitive) == 0 : a == b;
}

// The value of the attribute as GetAttr reads it, and whether the node has it at all.
bool FindAttr(const TXMLNode& node, const QString& name, QString& value)
{
    const TXMLNodeList* attrs = node.AttributesIfAny();
    if (!attrs)
        return false;
    for (const auto& a : *attrs) {
        if (NamesEqual(a->Name, name, attrs->SkipCase)) {
            value = a->OwnValue();
            return true;
        }
    }
    return false;
}

// An empty expected value also matches a node without the attribute; GetAttr gives ""
// for a missing attribute, so comparing its answer covers both cases.
bool AttrMatches(const TXMLNode& node, const QString& name, const QString& value)
{
    return node.GetAttr(name) == value;
}

// Tells whoever watches a node, or one of the node's ancestors, that some of its children
// leave it (freed, or taken out to live elsewhere), before they leave and once they have
// left (TFreeObserver::PartsLeaving and PartsLeft). Grids, the inspector and scripts
// point into the children, and let go of them here. Nobody watching costs a walk up to
// the root; the leaving nodes are only listed when somebody watches.
class TChildrenLeave
{
public:
    // Parts(list) appends the leaving nodes to the list. A null Holder tells nobody.
    template <class F>
    TChildrenLeave(TXMLNode* Holder, F&& Parts) : fHolder(Holder)
    {
        int watched = 0;
        for (const TXMLNode* n = Holder; n; n = n->Parent)
            watched += n->Watched() ? 1 : 0;
        if (watched == 0)
            return;
        // Held as references: an observer told that the parts have left may free any of them.
        fWatched.reserve(size_t(watched));
        for (TXMLNode* n = Holder; n; n = n->Parent)
            if (n->Watched())
                fWatched.emplace_back(n);
        std::vector<TObjectBase*> parts;
        Parts(parts);
        for (const TObjectRef<TXMLNode>& n : fWatched)
            if (n)
                n->NotifyPartsLeaving(Holder, parts);
    }
    ~TChildrenLeave()
    {
        for (const TObjectRef<TXMLNode>& n : fWatched)
            if (n)
                n->NotifyPartsLeft(fHolder);
    }
    TChildrenLeave(const TChildrenLeave&) = delete;
    TChildrenLeave& operator=(const TChildrenLeave&) = delete;

private:
    TObjectBase* fHolder;
    std::vector<TObjectRef<TXMLNode>> fWatched;
};

// The leaving nodes of a notice: one node, or every node of a list.
auto OneNode(const TXMLNode* Node)
{
    return [Node](std::vector<TObjectBase*>& Parts) { Parts.push_back(const_cast<TXMLNode*>(Node)); };
}

auto AllNodes(const TXMLNodeList::Storage& Items)
{
    return [&Items](std::vector<TObjectBase*>& Parts) {
        Parts.reserve(Items.size());
        for (const auto& item : Items)
            Parts.push_back(item.get());
    };
}

} // namespace

// ---------------------------------------------------------------------------------------
// TXMLNodeList

TXMLNodeList::TXMLNodeList(TXMLNode* AParent)
    : Parent(AParent), SkipCase(AParent ? AParent->SkipCase : false)
{
}

TXMLNodeList::~TXMLNodeList() = default;

TXMLNode* TXMLNodeList::Nodes(int index) const
{
    if (index < 0 || index >= Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return fItems[static_cast<size_t>(index)].get();
}

int TXMLNodeList::IndexOf(const TXMLNode* node) const
{
    if (node) {
        const int hint = node->fIndexHint.load(std::memory_order_relaxed);
        if (hint >= 0 && size_t(hint) < fItems.size() && fItems[size_t(hint)].get() == node)
            return hint;
    }
    for (size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i].get() == node)
            return static_cast<int>(i);
    return -1;
}

TXMLNode* TXMLNodeList::Add(std::unique_ptr<TXMLNode> node)
{
    node->fIndexHint.store(Count(), std::memory_order_relaxed);
    fItems.push_back(std::move(node));
    return fItems.back().get();
}

TXMLNode* TXMLNodeList::Insert(int index, std::unique_ptr<TXMLNode> node)
{
    if (index < 0 || index > Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return fItems.insert(fItems.begin() + index, std::move(node))->get();
}

TXMLNode* TXMLNodeList::AddChild(std::unique_ptr<TXMLNode> node)
{
    node->Parent = Parent;
    return Add(std::move(node));
}

TXMLNode* TXMLNodeList::InsertChild(int index, std::unique_ptr<TXMLNode> node)
{
    node->Parent = Parent;
    return Insert(index, std::move(node));
}

std::unique_ptr<TXMLNode> TXMLNodeList::Extract(const TXMLNode* node)
{
    const int i = IndexOf(node);
    if (i < 0)
        return nullptr;
    return ExtractAt(i);
}

TXMLNode* TXMLNodeList::Holder() const
{
    return Parent && Parent->fNodes.get() == this ? Parent : nullptr;
}

std::unique_ptr<TXMLNode> TXMLNodeList::TakeAt(int index)
{
    std::unique_ptr<TXMLNode> taken = std::move(fItems[static_cast<size_t>(index)]);
    fItems.erase(fItems.begin() + index);
    return taken;
}

std::unique_ptr<TXMLNode> TXMLNodeList::ExtractAt(int index)
{
    if (index < 0 || index >= Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    const TChildrenLeave leave(Holder(), OneNode(fItems[static_cast<size_t>(index)].get()));
    return TakeAt(index);
}

void TXMLNodeList::Delete(int index)
{
    const TChildrenLeave leave(Holder(), OneNode(Nodes(index)));
    // Freed once the list is whole again.
    TakeAt(index).reset();
}

TXMLNode* TXMLNodeList::NodebyName(const QString& NodeName) const
{
    for (const auto& n : fItems)
        if (NamesEqual(n->Name, NodeName, SkipCase))
            return n.get();
    return nullptr;
}

TXMLNode* TXMLNodeList::NodebyNameAttr(const QString& NodeName, const QString& AttrName,
                                       const QString& AttrValue) const
{
    for (const auto& n : fItems)
        if (n->Name == NodeName && AttrMatches(*n, AttrName, AttrValue))
            return n.get();
    return nullptr;
}

TXMLNode* TXMLNodeList::NodebyAttrs(const QStringList& AttrNames, const QStringList& AttrValues) const
{
    if (AttrNames.size() != AttrValues.size())
        throw Exception(QStringLiteral("Количество атрибутов и значений различно"));
    for (const auto& n : fItems) {
        bool all = true;
        for (qsizetype i = 0; all && i < AttrNames.size(); ++i)
            all = n->GetAttr(AttrNames[i]) == AttrValues[i];
        if (all)
            return n.get();
    }
    return nullptr;
}

TXMLNode* TXMLNodeList::GetCreateNode(const QString& NodeName)
{
    if (TXMLNode* found = NodebyName(NodeName))
        return found;
    return AddNode(NodeName, QString(), ntNode);
}

namespace {

std::unique_ptr<TXMLNode> NewListNode(TXMLNode* parent)
{
    return parent ? parent->NewNode(parent) : std::make_unique<TXMLNode>();
}

} // namespace

TXMLNode* TXMLNodeList::AddNode(const QString& NodeName, const QString& NodeValue, TXMLNodeType ANodeType)
{
    if (ANodeType == ntAttr && NodeName.isEmpty())
        throw Exception(QStringLiteral("Attribute/Node name cannot be empty"));
    std::unique_ptr<TXMLNode> node = NewListNode(Parent);
    node->NodeType = ANodeType;
    node->Name = NodeName;
    node->fValue = NodeValue;
    if (ANodeType == ntAttr)
        node->HTMLMode = node->SkipCase = false;
    return Add(std::move(node));
}

TXMLNode* TXMLNodeList::AddSetValue(const QString& NodeName, const QString& NodeValue, TXMLNodeType ANodeType)
{
    std::unique_ptr<TXMLNode> node = NewListNode(Parent);
    node->NodeType = ANodeType;
    node->Name = NodeName;
    if (ANodeType == ntText || ANodeType == ntCData)
        node->fValue = NodeValue;
    else if (ANodeType == ntNode && !NodeValue.isEmpty())
        node->SetValue(NodeValue);
    return Add(std::move(node));
}

void TXMLNodeList::DeleteNode(TXMLNode* Node)
{
    const int i = IndexOf(Node);
    if (i < 0)
        return;
    const TChildrenLeave leave(Holder(), OneNode(Node));
    TakeAt(i).reset();
}

void TXMLNodeList::DeleteNodes(const QString& NodeName, bool Other)
{
    const auto goes = [&](const std::unique_ptr<TXMLNode>& n) { return (n->Name == NodeName) != Other; };
    if (std::none_of(fItems.begin(), fItems.end(), goes))
        return;
    const TChildrenLeave leave(Holder(), [&](std::vector<TObjectBase*>& Parts) {
        for (const auto& n : fItems)
            if (goes(n))
                Parts.push_back(n.get());
    });
    // The nodes are freed once the list is whole again.
    Storage kept;
    Storage doomed;
    kept.reserve(fItems.size());
    for (auto& n : fItems)
        (goes(n) ? doomed : kept).push_back(std::move(n));
    fItems.swap(kept);
}

void TXMLNodeList::ClearNodes()
{
    if (fItems.empty())
        return;
    const TChildrenLeave leave(Holder(), AllNodes(fItems));
    // Move the nodes out first so that a node being freed never sees a half-cleared list.
    Storage doomed;
    doomed.swap(fItems);
}

// ---------------------------------------------------------------------------------------
// TXMLEnumerator

bool TXMLEnumerator::MoveNext()
{
    if (FIndex < FNode->Count() - 1) {
        ++FIndex;
        return true;
    }
    return false;
}

TXMLNode* TXMLEnumerator::Current() const
{
    return FNode->GetNodebyIndex(FIndex);
}

// ---------------------------------------------------------------------------------------
// TXMLNode: construction

TXMLNode::TXMLNode(const QString& ACode, TXMLNode* AParent, bool ASkipCase)
    : Parent(AParent), SkipCase(ASkipCase)
{
    if (AParent) {
        HTMLMode = AParent->HTMLMode;
        SkipCase = AParent->SkipCase;
    }
    if (!ACode.isEmpty()) {
        int pos = 0;
        ParseXML(ACode, pos);
    }
}

TXMLNode::~TXMLNode()
{
    // Those watching this node let go of its children before they are freed with it.
    TellChildrenLeaving();
    FreeParts();
}

void TXMLNode::TellChildrenLeaving()
{
    if (Watched() && fNodes && fNodes->Count() > 0) {
        std::vector<TObjectBase*> parts;
        AllNodes(fNodes->fItems)(parts);
        NotifyPartsLeaving(this, parts);
    }
}

namespace {

bool HasItems(const TXMLNodeList* list)
{
    return list && list->Count() > 0;
}

} // namespace

bool TXMLNode::HasParts() const
{
    return HasItems(fNodes.get()) || HasItems(fAttributes.get()) || HasItems(Headers.get());
}

bool TXMLNode::HasDeepParts() const
{
    const auto anyHasParts = [](const TXMLNodeList* list) {
        return list && std::any_of(list->begin(), list->end(), [](const auto& item) { return item->HasParts(); });
    };
    return HasItems(fNodes.get()) || anyHasParts(fAttributes.get()) || anyHasParts(Headers.get());
}

void TXMLNode::TakeParts(TXMLNodeList::Storage& Pending)
{
    // Taken so that they come off the stack in the order the members' destructors would
    // free them: attributes, children, prolog items.
    for (TXMLNodeList* list : {Headers.get(), fNodes.get(), fAttributes.get()}) {
        if (!list)
            continue;
        for (auto it = list->fItems.rbegin(); it != list->fItems.rend(); ++it)
            Pending.push_back(std::move(*it));
        list->fItems.clear();
    }
}

void TXMLNode::FreeParts()
{
    // A node whose parts have none of their own (a row and its attributes) leaves them to
    // the members' destructors.
    if (!HasDeepParts())
        return;
    // Everything below this node is freed from a stack of its own, children before their
    // parent, so that a tree of any depth is freed without deep recursion. Each node is
    // told to its watchers as its own destructor would tell it: its children leave while
    // they are still there, and it is freed after them. A node whose parts are taken
    // stays on the stack beneath them and lives until they are gone, so that a part
    // being freed never has a freed parent.
    TXMLNodeList::Storage pending;
    TakeParts(pending);
    while (!pending.empty()) {
        TXMLNode* node = pending.back().get();
        if (!node->HasDeepParts()) {
            pending.pop_back();
            continue;
        }
        node->TellChildrenLeaving();
        node->TakeParts(pending);
    }
}

void* TXMLNode::operator new(std::size_t Size)
{
    return xml_node_pool::Allocate(Size);
}

void TXMLNode::operator delete(void* Block, std::size_t Size)
{
    xml_node_pool::Release(Block, Size);
}

std::unique_ptr<TXMLNode> TXMLNode::CreateDoc(const QString& ACode)
{
    return std::make_unique<TXMLNode>(ACode, nullptr, false);
}

std::unique_ptr<TXMLNode> TXMLNode::CreateHTML(const QString& ACode, TXMLNode* AParent, bool ASkipCase)
{
    auto node = std::make_unique<TXMLNode>(QString(), AParent, ASkipCase);
    if (!AParent)
        node->HTMLMode = true;
    if (!ACode.isEmpty()) {
        int pos = 0;
        node->ParseXML(ACode, pos);
    }
    return node;
}

std::unique_ptr<TXMLNode> TXMLNode::CreateFromFile(const QString& FileName, TXMLNode* AParent)
{
    return std::make_unique<TXMLNode>(FromAnsi(LoadFileToAnsi(FileName)), AParent, false);
}

std::unique_ptr<TXMLNode> TXMLNode::CreateFromName(const QString& AName, const QString& AValue,
                                                   TXMLNodeType ANodeType, TXMLNode* AParent)
{
    if (ANodeType == ntAttr && AName.isEmpty())
        throw Exception(QStringLiteral("Attribute/Node name cannot be empty"));
    auto node = std::make_unique<TXMLNode>(QString(), ANodeType == ntAttr ? nullptr : AParent, false);
    node->Parent = AParent;
    node->NodeType = ANodeType;
    node->Name = AName;
    node->fValue = AValue;
    return node;
}

std::unique_ptr<TXMLNode> TXMLNode::NewNode(TXMLNode* AParent) const
{
    return std::make_unique<TXMLNode>(QString(), AParent, false);
}

// ---------------------------------------------------------------------------------------
// TXMLNode: lists, values, attributes

TXMLNodeList& TXMLNode::Nodes()
{
    if (!fNodes)
        fNodes = std::make_unique<TXMLNodeList>(this);
    return *fNodes;
}

TXMLNodeList& TXMLNode::Attributes()
{
    if (!fAttributes)
        fAttributes = std::make_unique<TXMLNodeList>(this);
    return *fAttributes;
}

int TXMLNode::Count() const
{
    return fNodes ? fNodes->Count() : 0;
}

TXMLNode* TXMLNode::GetNodebyIndex(int Index) const
{
    if (!fNodes)
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return fNodes->Nodes(Index);
}

namespace {

const TXMLNodeList::Storage& NoNodes()
{
    static const TXMLNodeList::Storage kEmpty;
    return kEmpty;
}

} // namespace

TXMLNodeList::Storage::const_iterator TXMLNode::begin() const
{
    return fNodes ? fNodes->begin() : NoNodes().begin();
}

TXMLNodeList::Storage::const_iterator TXMLNode::end() const
{
    return fNodes ? fNodes->end() : NoNodes().end();
}

QString TXMLNode::Value() const
{
    if (NodeType != ntNode)
        return fValue;
    for (const auto& child : *this)
        if (child->NodeType == ntText || child->NodeType == ntCData)
            return child->fValue;
    return QString();
}

void TXMLNode::SetValue(const QString& AValue)
{
    switch (NodeType) {
    case ntComment:
        return;
    case ntNode:
        for (const auto& child : *this) {
            if (child->NodeType == ntText || child->NodeType == ntCData) {
                child->fValue = AValue;
                return;
            }
        }
        Nodes().Add(MakeChild(ntText, QString(), AValue));
        return;
    default:
        fValue = AValue;
    }
}

std::unique_ptr<TXMLNode> TXMLNode::MakeChild(TXMLNodeType ANodeType, const QString& AName, const QString& AValue)
{
    std::unique_ptr<TXMLNode> node = NewNode(this);
    node->NodeType = ANodeType;
    node->Name = AName;
    node->fValue = AValue;
    if (ANodeType == ntAttr)
        node->HTMLMode = node->SkipCase = false;
    return node;
}

QString TXMLNode::GetAttr(const QString& AttrName) const
{
    QString value;
    FindAttr(*this, AttrName, value);
    return value;
}

void TXMLNode::SetAttr(const QString& AttrName, const QString& AttrValue)
{
    if (AttrValue.isEmpty()) {
        if (fAttributes)
            for (const auto& a : *fAttributes)
                if (NamesEqual(a->Name, AttrName, fAttributes->SkipCase)) {
                    fAttributes->DeleteNode(a.get());
                    return;
                }
        return;
    }
    for (const auto& a : Attributes())
        if (NamesEqual(a->Name, AttrName, fAttributes->SkipCase)) {
            a->fValue = AttrValue;
            return;
        }
    if (AttrName.isEmpty())
        throw Exception(QStringLiteral("Attribute/Node name cannot be empty"));
    fAttributes->Add(MakeChild(ntAttr, AttrName, AttrValue));
}

int32_t TXMLNode::GetAttrI(const QString& AttrName) const
{
    return StrToInt(GetAttr(AttrName));
}

void TXMLNode::SetAttrI(const QString& AttrName, int32_t AttrValue)
{
    SetAttr(AttrName, IntToStr(AttrValue));
}

namespace {

const QString kDateTimeFormat = QStringLiteral("dd.mm.yyyy hh:nn:ss");
const QString kDateFormat = QStringLiteral("dd.mm.yyyy");

} // namespace

TDateTime TXMLNode::GetDateTime(const QString& AttrName) const
{
    return StrtoDateFmt(GetAttr(AttrName), kDateTimeFormat);
}

TDateTime TXMLNode::GetDate(const QString& AttrName) const
{
    return StrtoDateFmt(GetAttr(AttrName), kDateFormat);
}

void TXMLNode::SetDateTime(const QString& AttrName, TDateTime Value)
{
    SetAttr(AttrName, FormatDateTime(kDateTimeFormat, Value));
}

void TXMLNode::SetDate(const QString& AttrName, TDateTime Value)
{
    SetAttr(AttrName, FormatDateTime(kDateFormat, Value));
}

// ---------------------------------------------------------------------------------------
// TXMLNode: searching and walking

TXMLNode* TXMLNode::NodebyAttr(const QString& AttrName, const QString& AttrValue) const
{
    for (const auto& child : *this)
        if (AttrMatches(*child, AttrName, AttrValue))
            return child.get();
    return nullptr;
}

// The searches below walk the tree with a stack of their own: each entry a node and the
// index of its next child to visit, so that a tree of any depth is searched without deep
// recursion.
namespace {

using TWalkStack = std::vector<std::pair<const TXMLNode*, int>>;

} // namespace

TXMLNode* TXMLNode::FindNode(const QString& NodeName, const QString& AttrName, const QString& AttrValue) const
{
    // Each node's own children are looked at before the search goes down into any of them.
    if (!fNodes)
        return nullptr;
    if (TXMLNode* found = fNodes->NodebyNameAttr(NodeName, AttrName, AttrValue))
        return found;
    TWalkStack pending{{this, 0}};
    while (!pending.empty()) {
        auto& [node, next] = pending.back();
        if (next >= node->Count()) {
            pending.pop_back();
            continue;
        }
        const TXMLNode* child = node->fNodes->Nodes(next++);
        if (!child->fNodes)
            continue;
        if (TXMLNode* found = child->fNodes->NodebyNameAttr(NodeName, AttrName, AttrValue))
            return found;
        pending.emplace_back(child, 0);
    }
    return nullptr;
}

TXMLNode* TXMLNode::FindNodebyAttr(const TXMLNode* Node, const QString& AttrName, const QString& AttrValue)
{
    TWalkStack pending{{Node, 0}};
    while (!pending.empty()) {
        auto& [node, next] = pending.back();
        if (next >= node->Count()) {
            pending.pop_back();
            continue;
        }
        TXMLNode* child = node->fNodes->Nodes(next++);
        if (AttrMatches(*child, AttrName, AttrValue))
            return child;
        pending.emplace_back(child, 0);
    }
    return nullptr;
}

TXMLNode* TXMLNode::NextSibling() const
{
    if (Count() > 0)
        return fNodes->Nodes(0);
    for (const TXMLNode* n = this; n; n = n->Parent)
        if (TXMLNode* next = n->NextNode())
            return next;
    return nullptr;
}

TXMLNode* TXMLNode::NextNode() const
{
    if (!Parent || !Parent->fNodes)
        return nullptr;
    const TXMLNodeList::Storage& items = Parent->fNodes->fItems;
    int i = fIndexHint.load(std::memory_order_relaxed);
    if (i < 0 || size_t(i) >= items.size() || items[size_t(i)].get() != this) {
        i = Parent->fNodes->IndexOf(this);
        if (i < 0)
            return nullptr;
        fIndexHint.store(i, std::memory_order_relaxed);
    }
    if (size_t(i) + 1 >= items.size())
        return nullptr;
    TXMLNode* next = items[size_t(i) + 1].get();
    next->fIndexHint.store(i + 1, std::memory_order_relaxed);
    return next;
}

TXMLNode* TXMLNode::Root() const
{
    const TXMLNode* n = this;
    while (n->Parent)
        n = n->Parent;
    return const_cast<TXMLNode*>(n);
}

namespace {

// The names from top down to node, joined by Divider; a null top is above the root.
QString JoinNames(const TXMLNode* node, const TXMLNode* top, const QString& Divider)
{
    // Gathered upwards and joined once, so that a deep node costs the length of its path.
    QStringList names;
    for (const TXMLNode* n = node; n != top; n = n->Parent)
        names.append(n->Name);
    std::reverse(names.begin(), names.end());
    return names.join(Divider);
}

} // namespace

QString TXMLNode::XPath() const
{
    if (!Parent)
        return Name;
    return JoinNames(this, Root(), QStringLiteral("/"));
}

QString TXMLNode::FullName(const QString& NodeDivider, const QString& AttrDivider) const
{
    (void)AttrDivider; // accepted for callers that pass one; attributes are not named
    return JoinNames(this, nullptr, NodeDivider);
}

QString TXMLNode::NameSpace() const
{
    const QString& rootName = Root()->Name;
    const qsizetype colon = rootName.indexOf(u':');
    return colon < 0 ? QString() : rootName.left(colon + 1);
}

// ---------------------------------------------------------------------------------------
// TXMLNode: changing the tree

void TXMLNode::DeleteNode(int Index)
{
    if (!fNodes)
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    fNodes->Delete(Index);
}

void TXMLNode::ReplaceNode(TXMLNode* OldNode, std::unique_ptr<TXMLNode>&& NewNode)
{
    const int i = fNodes ? fNodes->IndexOf(OldNode) : -1;
    if (i < 0)
        throw Exception(QStringLiteral("Replaced node not found"));
    const TChildrenLeave leave(this, OneNode(OldNode));
    std::unique_ptr<TXMLNode> old = fNodes->TakeAt(i);
    fNodes->InsertChild(i, std::move(NewNode));
}

void TXMLNode::MoveChildsTo(TXMLNode* NewParent)
{
    if (!fNodes || NewParent == this)
        return;
    for (const TXMLNode* n = NewParent->Parent; n; n = n->Parent)
        if (n == this)
            throw Exception(QStringLiteral("Cannot move nodes into one of their own descendants"));
    if (fNodes->fItems.empty())
        return;
    const TChildrenLeave leave(this, AllNodes(fNodes->fItems));
    TXMLNodeList::Storage moving;
    moving.swap(fNodes->fItems);
    TXMLNodeList& target = NewParent->Nodes();
    for (auto& child : moving) {
        child->Parent = NewParent;
        target.fItems.push_back(std::move(child));
    }
}

void TXMLNode::Assign(const TXMLNode& Source)
{
    if (&Source == this)
        return;
    // The copies are made before anything of this node is freed, so that Source may
    // even be one of this node's descendants.
    auto attributes = std::make_unique<TXMLNodeList>(this);
    if (Source.fAttributes)
        for (const auto& a : *Source.fAttributes)
            attributes->Add(CreateFromName(a->Name, a->fValue, ntAttr, this));
    auto nodes = std::make_unique<TXMLNodeList>(this);
    for (const auto& child : Source) {
        if (child->NodeType == ntText)
            nodes->Add(CreateFromName(child->Name, child->fValue, ntText, this));
        else
            nodes->Add(std::make_unique<TXMLNode>(child->Code(), this, false));
    }
    const QString name = Source.Name;
    const TChildrenLeave leave(Count() > 0 ? this : nullptr,
                               [this](std::vector<TObjectBase*>& Parts) { AllNodes(fNodes->fItems)(Parts); });
    fAttributes = std::move(attributes);
    fNodes = std::move(nodes);
    Name = name;
}

void TXMLNode::CopyAttributesFrom(const TXMLNode& XN)
{
    if (&XN == this || !XN.fAttributes)
        return;
    for (const auto& a : *XN.fAttributes)
        SetAttr(a->Name, a->fValue);
}

void TXMLNode::LowerAttributes()
{
    if (fAttributes)
        for (const auto& a : *fAttributes)
            a->Name = a->Name.toLower();
}

QString TXMLNode::UnionNodeValues(const QString& NodeName, const QString& AttrName, const QString& Divider) const
{
    QString result;
    for (const auto& child : *this) {
        if (!NodeName.isEmpty() && child->Name != NodeName)
            continue;
        const QString v = AttrName.isEmpty() ? child->Value() : child->GetAttr(AttrName);
        if (!v.isEmpty())
            result += v + Divider;
    }
    result.chop(Divider.size());
    return framework::TrimText(result);
}

void TXMLNode::NodesToStrings(const QString& NodeName, const QString& AttrName, QStringList& List) const
{
    List.clear();
    for (const auto& child : *this)
        if (child->Name == NodeName)
            List.append(child->GetAttr(AttrName));
}
