// Path lookup on the XML model: NodebyName and the Node[...] property (GetNode, SetNode).
#include "Libs/services/xml/xml_node.h"

#include "Libs/services/text/trim_text.h"

#include <QHash>
#include <limits>
#include <vector>

namespace {

// Deep searches and bracket keys started inside one another beyond this depth select
// nothing, so that no path text, however it nests, exhausts the stack.
constexpr int kMaxNesting = 64;

// What one lookup shares with the lookups it starts (deep searches, bracket keys).
struct TPathLookup
{
    explicit TPathLookup(const QString& value) : AValue(value) {}

    const QString& AValue;
    int Nesting = 0;
    // A deep search starts from the root whatever node asks for it, so its answer for one
    // rest of the path is the same every time within one lookup: kept here, "//a/.//b"
    // costs one walk per deep search instead of one per node of the outer walk.
    QHash<QString, TXMLNode*> ReadSearches;
    QHash<QString, TXMLNode*> SetSearches;
};

TXMLNode* Resolve(TXMLNode* node, QStringView path, bool SetValue, bool CreateNode, TPathLookup& lookup);

bool HasChildrenOrAttributes(const TXMLNode& node)
{
    const TXMLNodeList* attrs = node.AttributesIfAny();
    return node.Count() > 0 || (attrs && attrs->Count() > 0);
}

// Looks the path up at every element of the tree from start, in document order, skipping
// text nodes and childless elements without attributes (so start's own element is never
// a match, only what lies below the nodes visited). Reading answers the first match;
// setting sets every match and answers what the last node visited answered.
TXMLNode* WalkTree(TXMLNode* start, QStringView path, bool SetValue, TPathLookup& lookup)
{
    TXMLNode* last = Resolve(start, path, SetValue, false, lookup);
    if (last && !SetValue)
        return last;
    // Each entry: a node and the index of its next child to visit. Iterative, since trees
    // built through SetNode may be deeper than the stack allows recursion.
    std::vector<std::pair<TXMLNode*, int>> pending{{start, 0}};
    while (!pending.empty()) {
        auto& [node, next] = pending.back();
        if (next >= node->Count()) {
            pending.pop_back();
            continue;
        }
        TXMLNode* child = node->GetNodebyIndex(next++);
        if (!HasChildrenOrAttributes(*child))
            continue;
        last = Resolve(child, path, SetValue, false, lookup);
        if (last && !SetValue)
            return last;
        pending.emplace_back(child, 0);
    }
    return SetValue ? last : nullptr;
}

TXMLNode* DeepSearch(TXMLNode* from, QStringView path, bool SetValue, TPathLookup& lookup)
{
    QHash<QString, TXMLNode*>& known = SetValue ? lookup.SetSearches : lookup.ReadSearches;
    const QString key = path.toString();
    if (const auto it = known.constFind(key); it != known.cend())
        return it.value();
    if (lookup.Nesting >= kMaxNesting)
        return nullptr;
    ++lookup.Nesting;
    TXMLNode* found = WalkTree(from->Root(), path, SetValue, lookup);
    --lookup.Nesting;
    known.insert(key, found);
    return found;
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The leading decimal digits of s; -1 when they exceed the range of a list index.
int LeadingNumber(QStringView s)
{
    int64_t n = 0;
    for (qsizetype i = 0; i < s.size() && IsDigit(s[i]); ++i) {
        n = n * 10 + (s[i].unicode() - u'0');
        if (n > std::numeric_limits<int>::max())
            return -1;
    }
    return static_cast<int>(n);
}

// "name[...]": the child it selects, or node itself when the brackets hold nothing that
// selects (empty, or none of the three forms). Names compare exactly here.
TXMLNode* SelectInBrackets(TXMLNode* node, QStringView segment, qsizetype open, TPathLookup& lookup)
{
    const QStringView name = segment.left(open);
    const qsizetype close = segment.lastIndexOf(u']');
    const QStringView inner =
        framework::TrimText(close > open ? segment.mid(open + 1, close - open - 1) : segment.mid(open + 1));
    const TXMLNodeList* children = node->NodesIfAny();

    if (!inner.isEmpty() && IsDigit(inner[0])) {
        int wanted = LeadingNumber(inner);
        if (wanted < 0 || !children)
            return nullptr;
        for (const auto& child : *children)
            if ((name.isEmpty() || child->Name == name) && wanted-- == 0)
                return child.get();
        return nullptr;
    }
    if (inner == u"last()") {
        TXMLNode* last = nullptr;
        if (children)
            for (const auto& child : *children)
                if (name.isEmpty() || child->Name == name)
                    last = child.get();
        return last;
    }
    const qsizetype eq = inner.indexOf(u'=');
    if (eq < 0)
        return node;
    const QStringView key = inner.left(eq);
    QStringView value = inner.mid(eq + 1);
    if (value.startsWith(u'"'))
        value = value.size() >= 2 ? value.mid(1, value.size() - 2) : QStringView();
    if (!children || lookup.Nesting >= kMaxNesting)
        return nullptr;
    const bool anyName = name.isEmpty() || name == u"*";
    ++lookup.Nesting;
    TXMLNode* selected = nullptr;
    for (const auto& child : *children) {
        if (!anyName && child->Name != name)
            continue;
        const TXMLNode* keyNode = Resolve(child.get(), key, false, false, lookup);
        if ((keyNode ? keyNode->Value() : QString()) == value) {
            selected = child.get();
            break;
        }
    }
    --lookup.Nesting;
    return selected;
}

TXMLNode* Resolve(TXMLNode* node, QStringView path, bool SetValue, bool CreateNode, TPathLookup& lookup)
{
    while (!path.isEmpty() && node) {
        if (path.startsWith(u"//"))
            return DeepSearch(node, path.mid(2), SetValue, lookup);
        if (path.startsWith(u".//"))
            return DeepSearch(node, path.mid(3), SetValue, lookup);

        const qsizetype slash = path.indexOf(u'/');
        const QStringView segment = slash < 0 ? path : path.left(slash);
        path = slash < 0 ? QStringView() : path.mid(slash + 1);
        if (segment.isEmpty())
            continue;

        if (segment[0] == u'@') {
            const QString name = segment.mid(1).toString();
            if (name.isEmpty()) // no attribute has an empty name, nor may one be given it
                return nullptr;
            if (!SetValue) {
                const TXMLNodeList* attrs = node->AttributesIfAny();
                return attrs ? attrs->NodebyName(name) : nullptr;
            }
            if (lookup.AValue.isEmpty()) // the attribute goes, and with it any node found before
                lookup.ReadSearches.clear();
            node->SetAttr(name, lookup.AValue);
            return node;
        }
        if (segment == u".")
            continue;
        if (segment == u"..") {
            node = node->Parent;
            continue;
        }
        if (const qsizetype open = segment.indexOf(u'['); open >= 0) {
            node = SelectInBrackets(node, segment, open, lookup);
            continue;
        }
        const QString name = segment.toString();
        const TXMLNodeList* children = node->NodesIfAny();
        TXMLNode* child = children ? children->NodebyName(name) : nullptr;
        if (!child && SetValue && CreateNode)
            child = node->Nodes().AddNode(name, QString(), ntNode);
        node = child;
    }
    if (node && SetValue)
        node->SetValue(lookup.AValue);
    return node;
}

} // namespace

TXMLNode* TXMLNode::NodebyName(const QString& NodeName, bool SetValue, const QString& AValue, bool CreateNode)
{
    TPathLookup lookup(AValue);
    return Resolve(this, NodeName, SetValue, CreateNode, lookup);
}

QString TXMLNode::GetNode(const QString& NodeName) const
{
    // A lookup that sets nothing changes nothing, so it may start from a const node.
    const TXMLNode* found = const_cast<TXMLNode*>(this)->NodebyName(NodeName, false, QString(), true);
    return found ? found->Value() : QString();
}

void TXMLNode::SetNode(const QString& NodeName, const QString& NodeValue)
{
    NodebyName(NodeName, true, NodeValue, true);
}
