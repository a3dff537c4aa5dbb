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
    // 2, 4, 6, 10, 16, 24, ...: half as much again, even, so that the block's header
    // word, its items and malloc's word of bookkeeping fill whole 16-byte units.
    const int32_t count = Count();
    const int32_t old = OnHeap() ? Block()->Capacity : 0;
    const int32_t capacity = old ? (old + old / 2 + 1) & ~1 : 2;
    const size_t bytes = sizeof(TBlock) + sizeof(THTMLNode*) * static_cast<size_t>(capacity);
    auto* block = static_cast<TBlock*>(std::malloc(bytes));
    if (!block)
        throw std::bad_alloc();
    block->Count = count;
    block->Capacity = capacity;
    std::memcpy(block->Items(), Data(), sizeof(THTMLNode*) * static_cast<size_t>(count));
    if (OnHeap())
        std::free(Block());
    fWord = reinterpret_cast<THTMLNode*>(reinterpret_cast<uintptr_t>(block) | 1);
}

void THTMLNodeList::Insert(int32_t index, THTMLNode* item)
{
    const int32_t count = Count();
    if (index < 0 || index > count)
        BadIndex();
    if (!fWord && item) {
        fWord = item;
        return;
    }
    // A null item takes a block too: in the word it would read as no item.
    if (!OnHeap() || count == Block()->Capacity)
        Grow();
    THTMLNode** d = Block()->Items();
    std::memmove(d + index + 1, d + index, sizeof(THTMLNode*) * static_cast<size_t>(count - index));
    d[index] = item;
    ++Block()->Count;
}

void THTMLNodeList::Put(int32_t index, THTMLNode* item)
{
    CheckIndex(index);
    if (!OnHeap() && !item)
        Grow();
    Data()[index] = item;
}

int32_t THTMLNodeList::IndexOf(const THTMLNode* item) const
{
    THTMLNode* const* d = Data();
    const int32_t count = Count();
    for (int32_t i = 0; i < count; ++i)
        if (d[i] == item)
            return i;
    return -1;
}

void THTMLNodeList::Erase(int32_t index)
{
    if (!OnHeap()) {
        fWord = nullptr;
        return;
    }
    TBlock* block = Block();
    THTMLNode** d = block->Items();
    std::memmove(d + index, d + index + 1, sizeof(THTMLNode*) * static_cast<size_t>(block->Count - index - 1));
    --block->Count;
    if (block->Count == 0 || (block->Count == 1 && d[0])) {
        // Back to the word: the block goes.
        fWord = block->Count ? d[0] : nullptr;
        std::free(block);
    }
}

void THTMLNodeList::Clear()
{
    if (!fWord)
        return;
    TBlock* block = OnHeap() ? Block() : nullptr;
    THTMLNode* one = block ? nullptr : fWord;
    fWord = nullptr;
    THTMLNode* const* items = block ? block->Items() : &one;
    const int32_t count = block ? block->Count : 1;
    for (int32_t i = 0; i < count; ++i)
        delete items[i];
    std::free(block);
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
    return fAttributes.GetAttribute(name);
}

void THTMLNode::SetAttr(const QString& name, const QString& value)
{
    if (!fAttributes.Allocated() && value.isEmpty())
        return;
    fAttributes.SetAttribute(name, value);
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
    if (HP.Attributes.Count() > 0)
        fAttributes = HP.TakeAttributes();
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
