#pragma once

#include "html/markup/strings/fast_string_list.h"

#include <QString>
#include <QStringView>
#include <cstdint>

class TFastString;

// The value of one attribute; THtAttributes owns one per entry.
class THtAttribute
{
public:
    explicit THtAttribute(QString AValue)
        : Value(std::move(AValue))
    {
    }

    QString Value;
};

// The attributes of a tag: a sorted list of names, each with its owned value. Names are
// compared ignoring the case of ASCII letters, so two names that differ only in case
// are one attribute.
class THtAttributes : public TFastStringListOf<THtAttribute, true>
{
public:
    THtAttributes();

    const QString& Names(int32_t index) const { return Get(index); }
    const QString& GetValue(int32_t index) const { return Objects(index)->Value; }
    const QString& Values(int32_t index) const { return GetValue(index); }

    // The value of the named attribute; empty when it is absent.
    QString GetAttribute(QStringView name) const;
    QString Attr(QStringView name) const { return GetAttribute(name); }
    // Replaces the value of an existing name (keeping its spelling) or inserts the name
    // at its sorted place.
    void SetAttribute(const QString& name, const QString& value);

    // name="value" pairs separated by one space, empty values included.
    QString AsString() const;
    // Appends ' name="value"' for every attribute; attributes with an empty value are left
    // out unless keepEmptyValues is set.
    void FastAsString(TFastString& FS, bool keepEmptyValues = false) const;
};

// "&" -> "&amp;", the double quote -> "&quot;", "<" -> "&lt;".
QString EscapeAttrValue(const QString& text);
// "&" -> "&amp;", "<" -> "&lt;" (unless escapeLt is cleared) and the double quote ->
// "&quot;" with escapeQuote. The text is shared, not copied, when nothing is replaced.
QString EscapeMarkup(const QString& text, bool escapeQuote, bool escapeLt = true);
