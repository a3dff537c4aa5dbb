#include "html/markup/nodes/html_node.h"

#include "html/markup/nodes/html_parser.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Tags that never take children: their start tag is taken as closed.
bool IsVoidTag(const QString& tag)
{
    switch (tag.size()) {
    case 2: return tag == u"br" || tag == u"hr";
    case 3: return tag == u"img";
    case 4: return tag == u"link" || tag == u"meta";
    case 5: return tag == u"frame" || tag == u"input";
    default: return false;
    }
}

const QString& CommentTag()
{
    static const QString tag = QStringLiteral("!");
    return tag;
}

} // namespace

void THTMLNodeList::BadIndex()
{
    throw EStringListError(QStringLiteral("SListIndexError"));
}

void THTMLNodeList::Grow()
{
    // 1 (inline), 3, 7, 15, ...: an array of 2^k - 1 pointers and malloc's word of
    // bookkeeping fill a block of 2^(k+3) bytes.
    const int32_t capacity = fCapacity > 1 ? 2 * fCapacity + 1 : 3;
    auto* heap = static_cast<THTMLNode**>(std::malloc(sizeof(THTMLNode*) * static_cast<size_t>(capacity)));
    if (!heap)
        throw std::bad_alloc();
    std::memcpy(heap, Data(), sizeof(THTMLNode*) * static_cast<size_t>(fCount));
    if (OnHeap())
        std::free(fHeap);
    fHeap = heap;
    fCapacity = capacity;
}

void THTMLNodeList::Insert(int32_t index, THTMLNode* item)
{
    if (index < 0 || index > fCount)
        BadIndex();
    if (fCount == fCapacity)
        Grow();
    THTMLNode** d = Data();
    std::memmove(d + index + 1, d + index, sizeof(THTMLNode*) * static_cast<size_t>(fCount - index));
    d[index] = item;
    ++fCount;
}

int32_t THTMLNodeList::IndexOf(const THTMLNode* item) const
{
    THTMLNode* const* d = Data();
    for (int32_t i = 0; i < fCount; ++i)
        if (d[i] == item)
            return i;
    return -1;
}

void THTMLNodeList::Erase(int32_t index)
{
    THTMLNode** d = Data();
    std::memmove(d + index, d + index + 1, sizeof(THTMLNode*) * static_cast<size_t>(fCount - index - 1));
    --fCount;
    if (fCount <= 1 && OnHeap()) {
        // Back to the inline word: the array goes.
        THTMLNode* const one = fCount ? d[0] : nullptr;
        std::free(d);
        fOne = one;
        fCapacity = 1;
    }
}

void THTMLNodeList::Clear()
{
    if (fCount == 0 && !OnHeap())
        return;
    THTMLNode* one = nullptr;
    THTMLNode** heap = nullptr;
    if (OnHeap())
        heap = fHeap;
    else
        one = fOne;
    const int32_t count = fCount;
    fOne = nullptr;
    fCount = 0;
    fCapacity = 1;
    THTMLNode* const* items = heap ? heap : &one;
    for (int32_t i = 0; i < count; ++i)
        delete items[i];
    std::free(heap);
}

THTMLNode::THTMLNode() = default;

THTMLNode::~THTMLNode() = default;

THtmlNodeClass THTMLNode::NodeClass()
{
    return NodeClassOf<THTMLNode>("THTMLNode");
}

void THTMLNode::SetContent(const QString& Value)
{
    StoreContent(Value);
}

constinit const QString THTMLNode::fNoText;

void THTMLNode::SetTag(const QString& tag)
{
    if (tag.isEmpty()) {
        if (fTagged) {
            fName = fTagContent ? std::move(*fTagContent) : QString();
            fTagContent.reset();
            fTagged = false;
        }
        return;
    }
    if (!fTagged) {
        // The content moves aside (copied when it is what becomes the tag).
        if (!fName.isEmpty())
            fTagContent = std::make_unique<QString>(&tag == &fName ? QString(fName) : std::move(fName));
        fTagged = true;
    }
    fName = tag;
}

void THTMLNode::StoreContent(const QString& Value)
{
    if (!fTagged)
        fName = Value;
    else if (Value.isEmpty())
        fTagContent.reset();
    else if (fTagContent)
        *fTagContent = Value;
    else
        fTagContent = std::make_unique<QString>(Value);
}

QString THTMLNode::GetAttr(QStringView name) const
{
    return fAttributes ? fAttributes->GetAttribute(name) : QString();
}

void THTMLNode::SetAttr(const QString& name, const QString& value)
{
    if (!fAttributes) {
        if (value.isEmpty())
            return;
        fAttributes = std::make_unique<THtAttributes>();
    }
    fAttributes->SetAttribute(name, value);
}

THTMLNode* THTMLNode::AddChild(THtmlNodeClass C)
{
    std::unique_ptr<THTMLNode> node = C ? C.Create() : std::make_unique<THTMLNode>();
    THTMLNode* child = node.get();
    child->fParent = this;
    GetNodes()->Add(std::move(node));
    return child;
}

THtmlNodeClass THTMLNode::GetElementClass(const QString& Tag)
{
    if (!fParent)
        return NodeClass();
    return Root()->GetElementClass(Tag);
}

void THTMLNode::ParseAttributes(THtmlParser& HP)
{
    if (HP.Attributes)
        fAttributes = std::move(HP.Attributes);
}

void THTMLNode::AfterParse()
{
}

void THTMLNode::Parse(const QString& html)
{
    ClearNodes();
    THtmlParser HP(html, false);
    QString closeTag;
    InternalParse(HP, closeTag);
    SetTag(QStringLiteral("body"));
}

void THTMLNode::SetInnerHTML(const QString& Value)
{
    ClearNodes();
    QString closeTag;
    {
        THtmlParser HP(Value, false);
        if (!HP.NextItem())
            return;
        if (HP.TagType == htIdent && !HP.IsCloseTag) {
            InternalParse(HP, closeTag);
            return;
        }
    }
    // The value begins with text (or a comment, a section, a script): every item of it
    // becomes a child, and the node keeps its own tag and kind.
    THtmlParser HP(Value, false);
    HP.TagType = TagType;
    InternalParse(HP, closeTag);
}

void THTMLNode::InternalParse(THtmlParser& HP, QString& CloseTag)
{
    CloseTag.clear();
    if (!HP.Tag.isEmpty())
        SetTag(HP.Tag);
    TagType = HP.TagType;
    ParseAttributes(HP);
    if (HP.TagClosed)
        return;
    while (HP.NextItem())
        if (!AddParsedItem(HP, CloseTag))
            break;
    AfterParse();
}

// Whether the end tag just read names an ancestor within the part of the tree that this
// parser builds (the nearest one whose tag equals it exactly).
bool THTMLNode::ClosesParsedAncestor(const THtmlParser& HP) const
{
    int32_t levels = HP.Depth;
    for (const THTMLNode* node = fParent; node && levels > 0; node = node->fParent, --levels)
        if (node->Tag() == HP.Tag)
            return true;
    return false;
}

// Whether Node is one of this node's ancestors within the part of the tree that a parser
// at Depth builds.
bool THTMLNode::IsParsedAncestor(const THTMLNode* Node, int32_t Depth) const
{
    int32_t levels = Depth;
    for (const THTMLNode* node = fParent; node && levels > 0; node = node->fParent, --levels)
        if (node == Node)
            return true;
    return false;
}

// Adds the parser's current item below this node. False when the item ends this node;
// CloseTag then holds an end tag to hand up to the ancestors.
bool THTMLNode::AddParsedItem(THtmlParser& HP, QString& CloseTag)
{
    if (HP.IsCloseTag) {
        if (HP.Tag == Tag())
            return false;
        if (ClosesParsedAncestor(HP)) {
            CloseTag = HP.Tag;
            return false;
        }
        return true; // a stray end tag
    }
    switch (HP.TagType) {
    case htIdent: {
        if (HP.Tag.compare(u"html", Qt::CaseInsensitive) == 0)
            return true;
        if (IsVoidTag(HP.Tag) || HP.Depth + 1 >= MaxParseDepth)
            HP.TagClosed = true;
        THTMLNode* child = AddChild(GetElementClass(HP.Tag));
        child->SetTag(HP.Tag);
        THTMLNode* const parent = fParent;
        QString childClose;
        ++HP.Depth;
        child->InternalParse(HP, childClose);
        --HP.Depth;
        fParent = parent;
        if (child->fParent != this && !HP.ResumeAt && IsParsedAncestor(child->fParent, HP.Depth)) {
            // The child moved up to an ancestor: this node and those up to that ancestor
            // end here, so that what follows stays after the child in document order.
            HP.ResumeAt = child->fParent;
            HP.ResumeClose = childClose;
        }
        if (HP.ResumeAt) {
            if (HP.ResumeAt != this)
                return false;
            HP.ResumeAt = nullptr;
            childClose = std::move(HP.ResumeClose);
            HP.ResumeClose.clear();
        }
        if (childClose.isEmpty())
            return true;
        if (childClose != Tag())
            CloseTag = childClose;
        return false;
    }
    case htString: {
        THTMLNode* child = AddChild(GetElementClass(QString()));
        child->StoreContent(HP.Value);
        return true;
    }
    case htScript:
    case htStyle: {
        THTMLNode* child = AddChild(GetElementClass(HP.Tag));
        child->SetTag(HP.Tag);
        child->StoreContent(HP.Value);
        child->ParseAttributes(HP);
        return true;
    }
    case htComment: {
        THTMLNode* child = AddChild(GetElementClass(CommentTag()));
        child->TagType = htComment;
        child->SetTag(CommentTag());
        child->StoreContent(HP.Value);
        child->ParseAttributes(HP);
        return true;
    }
    case htCData: {
        THTMLNode* child = AddChild(GetElementClass(CommentTag()));
        child->TagType = htCData;
        child->StoreContent(HP.Value);
        return true;
    }
    default:
        return true;
    }
}
