// Searching, moving and numbering the nodes of a tree.
#include "html/markup/nodes/html_node.h"

#include "platform/runtime/conversions.h"
#include "platform/runtime/text_compare.h"

#include <algorithm>
#include <vector>

namespace {

// Depth-first search in document order: a child is tested before its own descendants, and its
// whole subtree before the next sibling. The node that owns the starting list is not tested
// itself.
template <class Test>
THTMLNode* FindDescendant(const THTMLNodeList* nodes, const Test& test)
{
    if (!nodes)
        return nullptr;
    for (THTMLNode* child : *nodes) {
        if (test(child))
            return child;
        if (THTMLNode* found = FindDescendant(child->Count() > 0 ? child->Nodes() : nullptr, test))
            return found;
    }
    return nullptr;
}

} // namespace

// An empty NodeName matches the first text or CDATA node below, since their Tag() is empty.
THTMLNode* THTMLNode::FindNode(QStringView NodeName) const
{
    return FindDescendant(&fNodes, [NodeName](const THTMLNode* node) {
        return node->Tag().compare(NodeName, Qt::CaseInsensitive) == 0;
    });
}

// GetAttr answers empty for a missing attribute, so an empty AttrValue also matches nodes that
// lack the attribute, text nodes included. The value is compared case-sensitively.
THTMLNode* THTMLNode::FindNodebyAttr(QStringView AttrName, QStringView AttrValue) const
{
    return FindDescendant(&fNodes, [AttrName, AttrValue](const THTMLNode* node) {
        return node->GetAttr(AttrName) == AttrValue;
    });
}

// Looks at direct children only, where FindNodebyAttr descends the whole subtree.
THTMLNode* THTMLNode::NodebyAttr(QStringView AttrName, QStringView AttrValue) const
{
    for (THTMLNode* child : fNodes)
        if (child->GetAttr(AttrName) == AttrValue)
            return child;
    return nullptr;
}

THTMLNode* THTMLNode::NodebyName(QStringView path) const
{
    if (fNodes.IsEmpty())
        return nullptr;
    const qsizetype slash = path.indexOf(u'/');
    const QStringView name = slash < 0 ? path : path.left(slash);
    // The first child that matches a path step is final. With two "row" children of which only the
    // second holds a "cell", "row/cell" gives null.
    for (THTMLNode* child : fNodes)
        if (child->Tag().compare(name, Qt::CaseInsensitive) == 0)
            return slash < 0 ? child : child->NodebyName(path.mid(slash + 1));
    return nullptr;
}

THTMLNode* THTMLNode::NodebyNameIndex(QStringView AName, int32_t Index) const
{
    // Index drops only on a name match, because && skips the decrement otherwise. For children a,
    // b, a and Index 1, the first a lowers it to 0, b leaves it, and the second a is returned.
    for (THTMLNode* child : fNodes)
        if (SameText(child->Tag(), AName) && Index-- == 0)
            return child;
    return nullptr;
}

int32_t THTMLNode::IndexInParent() const
{
    if (!fParent || fParent->fNodes.IsEmpty())
        return -1;
    const THTMLNodeList& siblings = fParent->fNodes;
    // The hint is trusted only after the range check and the pointer comparison, so inserting,
    // moving or deleting siblings need not update it.
    if (fIndexHint >= 0 && fIndexHint < siblings.Count() && siblings.Items(fIndexHint) == this)
        return fIndexHint;
    // A stale hint means the list was built or changed since: one scan numbers every
    // sibling, so a walk over a long list (layout asks each child for its neighbour) costs
    // one scan instead of one per child.
    fIndexHint = -1;
    // No early exit once this node is found: the siblings after it need their hints too. The
    // result stays -1 if the parent's list does not hold this node.
    for (int32_t i = 0, n = siblings.Count(); i < n; ++i) {
        THTMLNode* sibling = siblings.Items(i);
        sibling->fIndexHint = i;
        if (sibling == this)
            fIndexHint = i;
    }
    return fIndexHint;
}

THTMLNode* THTMLNode::NextSibling() const
{
    const int32_t index = IndexInParent();
    const THTMLNodeList* siblings = index >= 0 ? &fParent->fNodes : nullptr;
    return siblings && index + 1 < siblings->Count() ? siblings->Items(index + 1) : nullptr;
}

// The climb does not stop at the node where a walk began, so a caller that wants one subtree must
// check for its end itself.
THTMLNode* THTMLNode::NextNode() const
{
    if (fNodes.Count() > 0)
        return fNodes.Items(0);
    for (const THTMLNode* node = this; node; node = node->fParent)
        if (THTMLNode* next = node->NextSibling())
            return next;
    return nullptr;
}

THTMLNode* THTMLNode::Root()
{
    THTMLNode* node = this;
    while (node->fParent)
        node = node->fParent;
    return node;
}

const THTMLNode* THTMLNode::Root() const
{
    return const_cast<THTMLNode*>(this)->Root();
}

bool THTMLNode::HasAsParent(const THTMLNode* E) const
{
    for (const THTMLNode* node = fParent; node; node = node->fParent)
        if (node == E)
            return true;
    return false;
}

// Compares the exact spelling, unlike FindNode, which ignores case.
bool THTMLNode::HasParentTag(QStringView Tag) const
{
    for (const THTMLNode* node = fParent; node; node = node->fParent)
        if (node->Tag() == Tag)
            return true;
    return false;
}

void THTMLNode::MoveNode(THTMLNode* OldNode, THTMLNode* NewNode)
{
    if (fNodes.IsEmpty())
        return;
    const int32_t from = fNodes.IndexOf(OldNode);
    const int32_t to = fNodes.IndexOf(NewNode);
    if (from < 0 || to < 0 || from == to)
        return;
    // Both indexes are taken before the extraction, so the node ends at the index NewNode had. In
    // A B C D, moving A to C gives B C A D (after C), while moving D to B gives A D B C (before
    // B).
    fNodes.Insert(to, fNodes.Extract(from));
}

// The nearest ancestor whose tag is one of tags.
THTMLNode* THTMLNode::AncestorTagged(std::span<const QStringView> tags) const
{
    for (THTMLNode* node = fParent; node; node = node->fParent) {
        for (QStringView tag : tags)
            if (node->Tag() == tag)
                return node;
        // A node that is its own parent would keep this loop running forever.
        if (node->fParent == node)
            break;
    }
    return nullptr;
}

// Makes this node the last child of newParent.
void THTMLNode::MoveTo(THTMLNode* newParent)
{
    // Leaves the old list before joining the new one, since a node held by two lists would be
    // freed twice. Extract does not free it, so ownership passes to newParent.
    if (fParent) {
        const int32_t index = fParent->fNodes.IndexOf(this);
        if (index >= 0)
            fParent->fNodes.Extract(index);
    }
    newParent->GetNodes()->Add(this);
    fParent = newParent;
}

// True means that an ancestor was found; a node already directly below it keeps its place. When
// this runs during the node's own InternalParse, AddParsedItem notices the changed parent and
// resumes parsing there.
bool THTMLNode::ReparentToAncestor(std::span<const QStringView> tags)
{
    THTMLNode* ancestor = AncestorTagged(tags);
    if (!ancestor)
        return false;
    if (ancestor != fParent)
        MoveTo(ancestor);
    return true;
}

bool THTMLNode::ReparentBesideAncestor(std::span<const QStringView> tags)
{
    THTMLNode* ancestor = AncestorTagged(tags);
    if (!ancestor)
        return false;
    // The node goes to the end of the list that holds the ancestor, not necessarily right after
    // it. If the ancestor is a root nothing moves, yet the result is still true.
    if (ancestor->fParent && ancestor->fParent != fParent)
        MoveTo(ancestor->fParent);
    return true;
}

void THTMLNode::EnumerateElements()
{
    int32_t number = 0;
    auto visit = [&number](THTMLNode* node) {
        // Text, CDATA and comment nodes use up no number.
        if (node->Tag().isEmpty() || node->Tag() == u"!")
            return;
        const QString text = IntToStr(number++);
        node->SetAttr(QStringLiteral("_id"), text);
        if (node->Tag().compare(u"datapacket", Qt::CaseInsensitive) == 0 && node->GetAttr(u"id").isEmpty())
            node->SetAttr(QStringLiteral("id"), text);
    };

    // Walks in the order of NextNode, keeping the position in every list on the way so
    // that a step to the next sibling does not search the parent's list.
    struct Position
    {
        const THTMLNodeList* list;
        int32_t index;
    };
    std::vector<Position> path;
    // Collected from this node upwards, then reversed so that the innermost list is at the back.
    // The walk can thus go on past this node's subtree to later siblings of its ancestors.
    for (THTMLNode* node = this; node->fParent; node = node->fParent) {
        const int32_t index = node->fParent->fNodes.IndexOf(node);
        if (index < 0)
            break;
        path.push_back({&node->fParent->fNodes, index});
    }
    std::reverse(path.begin(), path.end());

    THTMLNode* node = this;
    visit(node);
    for (;;) {
        if (node->fNodes.Count() > 0) {
            path.push_back({&node->fNodes, 0});
            node = node->fNodes.Items(0);
            visit(node);
            continue;
        }
        // Drops the lists whose last item has been visited. Starting at x in root[a[x], b], the
        // path is (root, 0), (a, 0): a's list is dropped, and root's index steps from 0 to 1,
        // which is b.
        while (!path.empty() && path.back().index + 1 >= path.back().list->Count())
            path.pop_back();
        if (path.empty())
            return;
        node = path.back().list->Items(++path.back().index);
        visit(node);
    }
}
