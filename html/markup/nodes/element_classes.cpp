/*
 * Maps tag names to node classes, ignoring ASCII case. GetElementClass tries its one-entry cache,
 * then TryGetValue, then the Asterisk class or DefaultClass; Register fills the table and drops
 * the cached answer.
 */
#include "html/markup/nodes/element_classes.h"

namespace {

QString AsciiLower(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && !(text[i] >= u'A' && text[i] <= u'Z'))
        ++i;
    if (i == text.size())
        return text;
    QString lower = text;
    // The non-const data() detaches the copy, so writing through p leaves the caller's string
    // alone.
    char16_t* p = reinterpret_cast<char16_t*>(lower.data());
    for (; i < lower.size(); ++i)
        if (p[i] >= u'A' && p[i] <= u'Z')
            p[i] += 32;
    return lower;
}

} // namespace

TElementClasses::TElementClasses()
    : DefaultClass(THTMLNode::NodeClass())
{
}

TElementClasses::~TElementClasses() = default;

THtmlNodeClass TElementClasses::GetElementClass(const QString& Tag)
{
    if (CachedClass && CachedTag == Tag)
        return CachedClass;
    THtmlNodeClass result;
    if (!TryGetValue(Tag, result))
        result = Asterisk ? Asterisk : DefaultClass;
    CachedTag = Tag;
    CachedClass = result;
    return result;
}

void TElementClasses::Register(const QString& Tag, THtmlNodeClass C)
{
    const QString key = AsciiLower(Tag);
    fItems.insert(key, THtElementClassContainer(C));
    if (key == u"*")
        Asterisk = C;
    // The cached answer may be a fallback that this registration has just replaced.
    CachedClass = THtmlNodeClass();
}

bool TElementClasses::TryGetValue(const QString& Tag, THtmlNodeClass& C) const
{
    auto it = fItems.constFind(AsciiLower(Tag));
    if (it == fItems.constEnd())
        return false;
    C = it->ElementClass;
    return true;
}
