#include "html/markup/nodes/html_attributes.h"

#include "html/markup/strings/fast_string.h"

#include <memory>

THtAttributes::THtAttributes()
{
    SetSorted(true);
}

QString THtAttributes::GetAttribute(QStringView name) const
{
    int32_t index;
    if (Find(name, index))
        return GetValue(index);
    return QString();
}

void THtAttributes::SetAttribute(const QString& name, const QString& value)
{
    int32_t index;
    if (Find(name, index))
        Objects(index)->Value = value;
    else
        AddObject(name, std::make_unique<THtAttribute>(value));
}

QString THtAttributes::AsString() const
{
    QString result;
    for (int32_t i = 0; i < Count(); ++i) {
        if (i > 0)
            result += u' ';
        result += Get(i);
        result += u"=\"";
        result += EscapeAttrValue(GetValue(i));
        result += u'"';
    }
    return result;
}

void THtAttributes::FastAsString(TFastString& FS, bool keepEmptyValues) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        const QString& value = GetValue(i);
        if (value.isEmpty() && !keepEmptyValues)
            continue;
        FS.Add(u" ").Add(Get(i)).Add(u"=\"").Add(EscapeAttrValue(value)).Add(u"\"");
    }
}

QString EscapeMarkup(const QString& text, bool escapeQuote, bool escapeLt)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* end = p + text.size();
    auto special = [escapeQuote, escapeLt](char16_t c) {
        return c == u'&' || (escapeLt && c == u'<') || (escapeQuote && c == u'"');
    };
    const char16_t* q = p;
    while (q < end && !special(*q))
        ++q;
    if (q == end)
        return text;
    QString result;
    result.reserve(text.size() + 16);
    result.append(QStringView(p, q - p));
    for (; q < end; ++q) {
        if (!special(*q))
            result += QChar(*q);
        else if (*q == u'&')
            result += u"&amp;";
        else if (*q == u'<')
            result += u"&lt;";
        else
            result += u"&quot;";
    }
    return result;
}

QString EscapeAttrValue(const QString& text)
{
    return EscapeMarkup(text, true);
}
