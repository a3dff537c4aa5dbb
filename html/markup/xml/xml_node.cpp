// Reading XML text into the light node tree, and editing and searching the tree.
#include "html/markup/xml/xml_node.h"

#include "html/markup/nodes/html_parser.h"
#include "platform/runtime/exception.h"

#include <QStringTokenizer>

namespace {

// Text of blanks and control characters only: the layout between elements.
bool IsBlankXmlText(QStringView text)
{
    // Every unit up to U+0020 counts as blank, so tabs and line breaks do, while a no-break space
    // (U+00A0) makes the text significant. Empty text is blank too.
    for (QChar c : text)
        if (c.unicode() > u' ')
            return false;
    return true;
}

[[noreturn]] void RaiseTagOrder(const QString& expected, const THtmlParser& HP)
{
    throw Exception(QStringLiteral("Tag order error: /") + expected + QStringLiteral(" expected, /") + HP.Tag +
                    QStringLiteral(" found at position ") + QString::number(HP.TagPos));
}

auto PathSteps(QStringView path)
{
    // The tokenizer cuts the path lazily and only views it, so the path's characters must outlive
    // the loop. "/a//b" yields "a", then "b".
    return QStringTokenizer(path, u'/', Qt::SkipEmptyParts);
}

bool HasAttrValue(const THtXMLNode& node, QStringView AttrName, QStringView AttrValue)
{
    // Nameless nodes are ruled out first: an absent attribute reads as empty, so a search for an
    // empty value would otherwise match text nodes.
    return !node.Name.isEmpty() && node.GetAttr(AttrName) == AttrValue;
}

} // namespace

THtXMLNode::THtXMLNode() = default;

THtXMLNode::THtXMLNode(const QString& XML)
{
    THtmlParser HP(XML, true);
    HP.CaseSensitive = true;
    while (HP.NextItem()) {
        // An XML declaration (it arrives as a comment), comments and the line breaks
        // around them come before the document element.
        if (HP.TagType == htComment || (HP.TagType == htString && IsBlankXmlText(HP.Value)))
            continue;
        // Only the first item that gets this far is parsed; whatever follows the node it builds is
        // left unread. Without such an item the node stays empty.
        ParseNode(HP);
        return;
    }
}

THtXMLNode::~THtXMLNode() = default;

// Builds this node from the parser's current item and, for an open element, from the
// items up to its end tag.
void THtXMLNode::ParseNode(THtmlParser& HP)
{
    // Reached only for the root, because the loop below handles end tags before it creates a
    // child. Name is still empty then, and the message reads "/ expected".
    if (HP.IsCloseTag)
        RaiseTagOrder(Name, HP); // an end tag before any element
    Name = HP.Tag;
    TagType = HP.TagType;
    if (TagType != htIdent) {
        FValue = HP.Value;
        return;
    }
    fAttributes = HP.TakeAttributes();
    // A self-closed element has no end tag to wait for; reading on would take its following
    // siblings as children.
    if (HP.TagClosed)
        return;
    while (HP.NextItem()) {
        if (HP.IsCloseTag) {
            // A nested element consumes its own end tag, so one seen here must close this node.
            // The comparison is exact: "</A>" does not close "<a>".
            if (HP.Tag == Name)
                return;
            RaiseTagOrder(Name, HP);
        }
        AddParsedChild(HP);
    }
}

void THtXMLNode::AddParsedChild(THtmlParser& HP)
{
    switch (HP.TagType) {
    case htComment:
        return; // comments and processing instructions are not kept
    case htString:
        if (IsBlankXmlText(HP.Value))
            return;
        // Text on both sides of a dropped comment stays one text.
        if (Count() > 0) {
            THtXMLNode* last = fNodes->Last();
            // In "x<!-- c -->y" the second text joins the first, giving one node "xy". A CDATA
            // section is nameless as well, but its type keeps it separate.
            if (last->Name.isEmpty() && last->TagType == htString) {
                last->FValue += HP.Value;
                return;
            }
        }
        break;
    case htIdent:
        // Checked before the child is created and before the recursion goes deeper. Counting Depth
        // from 0 at the root, the element at level 513 is the first refused.
        if (HP.Depth + 1 >= MaxParseDepth)
            throw Exception(QStringLiteral("XML nesting deeper than ") + QString::number(MaxParseDepth) +
                            QStringLiteral(" levels at position ") + QString::number(HP.TagPos));
        break;
    default:
        break;
    }
    // The child joins the tree before it is parsed, so an exception from deeper items leaves no
    // node without an owner.
    THtXMLNode* child = AddNode(std::make_unique<THtXMLNode>());
    ++HP.Depth;
    child->ParseNode(HP);
    --HP.Depth;
}

THtXMLNode::TNodeList& THtXMLNode::NodeList()
{
    if (!fNodes)
        fNodes = std::make_unique<TNodeList>(true);
    return *fNodes;
}

THtXMLNode* THtXMLNode::GetNode(int32_t Index) const
{
    // This also covers a node without a list: Count() is then 0 and no index passes, so fNodes is
    // not dereferenced while null.
    if (Index < 0 || Index >= Count())
        throw Exception(QStringLiteral("Node index ") + QString::number(Index) + QStringLiteral(" out of range"));
    return fNodes->Items(Index);
}

THtXMLNode* THtXMLNode::Add(const QString& AName)
{
    THtXMLNode* node = AddNode(std::make_unique<THtXMLNode>());
    // The name alone makes the node an element for the writer and the searches; TagType stays
    // htUnknown.
    node->Name = AName;
    return node;
}

THtXMLNode* THtXMLNode::AddNode(std::unique_ptr<THtXMLNode> Node)
{
    return InsertNode(Count(), std::move(Node));
}

THtXMLNode* THtXMLNode::InsertNode(int32_t Index, std::unique_ptr<THtXMLNode> Node)
{
    NodeList().Insert(Index, Node.get()); // raises before taking the node over
    // Set only after the list has accepted the node, so a refused index leaves Parent untouched.
    Node->Parent = this;
    return Node.release();
}

void THtXMLNode::Delete(int32_t Index)
{
    // Called for its range check alone, which also guarantees that fNodes exists for the next
    // line.
    GetNode(Index);
    std::unique_ptr<THtXMLNode> node(fNodes->Extract(Index));
}

void THtXMLNode::DeleteNode(const THtXMLNode* Node)
{
    const int32_t index = fNodes ? fNodes->IndexOf(Node) : -1;
    if (index >= 0)
        Delete(index);
}

std::unique_ptr<THtXMLNode> THtXMLNode::Extract(const THtXMLNode* Node)
{
    // Creates the list if needed, so that a node without children raises the list's error too
    // instead of dereferencing null.
    TNodeList& list = NodeList();
    std::unique_ptr<THtXMLNode> node(list.Extract(list.IndexOf(Node))); // -1 raises
    node->Parent = nullptr;
    return node;
}

QString THtXMLNode::GetAttr(QStringView AttrName) const
{
    return fAttributes.GetAttribute(AttrName);
}

void THtXMLNode::SetAttr(const QString& AttrName, const QString& AttrValue)
{
    fAttributes.SetAttribute(AttrName, AttrValue);
}

bool THtXMLNode::HasAttribute(QStringView AttrName) const
{
    return fAttributes.IndexOf(AttrName) >= 0;
}

QString THtXMLNode::GetValue() const
{
    if (Name.isEmpty())
        return FValue;
    QString result;
    // Only direct children count: "<a>x<b>y</b>z</a>" gives "xz".
    for (int32_t i = 0; i < Count(); ++i) {
        const THtXMLNode* child = fNodes->Items(i);
        if (child->Name.isEmpty())
            result += child->FValue;
    }
    return result;
}

THtXMLNode* THtXMLNode::FirstTextChild() const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (fNodes->Items(i)->Name.isEmpty())
            return fNodes->Items(i);
    return nullptr;
}

void THtXMLNode::SetValue(const QString& AValue)
{
    THtXMLNode* target = this;
    if (!Name.isEmpty()) {
        target = FirstTextChild();
        if (!target)
            target = AddNode(std::make_unique<THtXMLNode>());
    }
    // Other nameless children keep their text: setting "n" on "<a>x<b/>z</a>" makes the value
    // "nz". A CDATA child keeps its type and is still written as CDATA.
    target->FValue = AValue;
}

QString THtXMLNode::GetNode1(QStringView Path) const
{
    const THtXMLNode* node = NodebyName(Path);
    // A missing node and a node with an empty value give the same result; NodebyName tells them
    // apart.
    return node ? node->GetValue() : QString();
}

void THtXMLNode::SetNode(QStringView Path, const QString& AValue)
{
    THtXMLNode* node = this;
    for (QStringView step : PathSteps(Path)) {
        THtXMLNode* child = node->FirstChildNamed(step);
        // Once a step is missing, all later ones are added beneath the new element. With only "a"
        // present, "a/b/c" adds "b" and then "c".
        node = child ? child : node->Add(step.toString());
    }
    // A path without steps, such as "" or "/", leaves the tree and this node's own value
    // unchanged.
    if (node != this)
        node->SetValue(AValue);
}

THtXMLNode* THtXMLNode::FirstChildNamed(QStringView AName) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        THtXMLNode* child = fNodes->Items(i);
        if (!child->Name.isEmpty() && child->Name.compare(AName, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

THtXMLNode* THtXMLNode::NodebyName(QStringView Path) const
{
    const THtXMLNode* node = this;
    for (QStringView step : PathSteps(Path)) {
        node = node->FirstChildNamed(step);
        if (!node)
            return nullptr;
    }
    // Each step descends one level, so node is still this only when the path had no steps.
    return node == this ? nullptr : const_cast<THtXMLNode*>(node);
}

THtXMLNode* THtXMLNode::NodebyAttr(QStringView AttrName, QStringView AttrValue) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (HasAttrValue(*fNodes->Items(i), AttrName, AttrValue))
            return fNodes->Items(i);
    return nullptr;
}

THtXMLNode* THtXMLNode::NodebyNameAttr(QStringView NodeName, QStringView AttrName, QStringView AttrValue) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        THtXMLNode* child = fNodes->Items(i);
        // An empty NodeName finds nothing here: it equals only nameless children, which
        // HasAttrValue rejects. In FindNodebyAttr it stands for any element.
        if (child->Name.compare(NodeName, Qt::CaseInsensitive) == 0 && HasAttrValue(*child, AttrName, AttrValue))
            return child;
    }
    return nullptr;
}

THtXMLNode* THtXMLNode::FindNodebyAttr(QStringView NodeName, QStringView AttrName, QStringView AttrValue) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        THtXMLNode* child = fNodes->Items(i);
        if ((NodeName.isEmpty() || child->Name == NodeName) && HasAttrValue(*child, AttrName, AttrValue))
            return child;
        // A child's whole subtree is searched before its next sibling, so a deep match in the
        // first child wins over a later direct child. The starting node itself is not tested.
        if (THtXMLNode* found = child->FindNodebyAttr(NodeName, AttrName, AttrValue))
            return found;
    }
    return nullptr;
}
