/*
 * Converts text to typed values and writes them to Qt properties found by name in the object's
 * metaobject. A write runs from FindProperty through ValueOf, which chooses the conversion by the
 * property's type, to QMetaProperty::write. The inner converters report a bad text as an empty
 * optional; WritePublishedProperty turns that into EConvertError, and SetPublishedProperty turns
 * the error into false. The functions from PropertyInteger on need no object and return the value
 * to the caller, with names taken from a list instead of a Qt enumeration.
 */
#include "platform/components/published_properties.h"

#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace {

std::optional<QMetaProperty> FindProperty(const QObject* Object, const QString& Name)
{
    if (!Object || Name.isEmpty())
        return std::nullopt;
    const QMetaObject* meta = Object->metaObject();
    // The indexes include inherited properties, those of the base classes first, so of two names
    // that differ only in case the one nearer the base is found.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (SameText(QString::fromLatin1(property.name()), Name))
            return property;
    }
    return std::nullopt;
}

// One identifier of the enumeration (any case) or a number.
std::optional<int> EnumValue(const QMetaEnum& Enum, const QString& Text)
{
    const QString key = Text.trimmed();
    for (int i = 0; i < Enum.keyCount(); ++i)
        if (SameText(QString::fromLatin1(Enum.key(i)), key))
            return Enum.value(i);
    // Identifiers are tried before numbers, and a number is not checked against the values of the
    // enumeration.
    int32_t number = 0;
    if (TryStrToInt(key, number))
        return number;
    return std::nullopt;
}

// A set: identifiers between brackets separated by commas, or joined by "|".
std::optional<int> FlagsValue(const QMetaEnum& Enum, const QString& Text)
{
    QString list = Text.trimmed();
    if (list.startsWith(u'[') && list.endsWith(u']'))
        list = list.mid(1, list.size() - 2);
    // Items are combined as masks: identifiers worth 1 and 4 give 5, and a number counts as the
    // mask itself. Empty items are skipped, so "[]" gives 0, while one unknown item makes the
    // whole text fail.
    int value = 0;
    for (const QString& item : list.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts)) {
        if (item.trimmed().isEmpty())
            continue;
        const std::optional<int> flag = EnumValue(Enum, item);
        if (!flag)
            return std::nullopt;
        value |= *flag;
    }
    return value;
}

std::optional<bool> BoolValue(const QString& Text)
{
    const QString text = Text.trimmed();
    if (SameText(text, u"True"))
        return true;
    if (SameText(text, u"False"))
        return false;
    // Any integer other than 0 is true, -1 included.
    int64_t number = 0;
    if (TryStrToInt64(text, number))
        return number != 0;
    return std::nullopt;
}

// The text as a value of the property's type; nothing when it does not convert.
std::optional<QVariant> ValueOf(const QMetaProperty& Property, const QString& Text)
{
    // Enumerations and sets are handled before the switch and go on as a plain int, which
    // QMetaProperty::write accepts for them.
    if (Property.isEnumType()) {
        const QMetaEnum e = Property.enumerator();
        const std::optional<int> value = e.isFlag() ? FlagsValue(e, Text) : EnumValue(e, Text);
        return value ? std::optional<QVariant>(QVariant(*value)) : std::nullopt;
    }
    const QMetaType type = Property.metaType();
    switch (type.id()) {
    case QMetaType::QString:
        // The text is taken whole, with its leading and trailing blanks.
        return QVariant(Text);
    case QMetaType::Bool: {
        const std::optional<bool> value = BoolValue(Text);
        return value ? std::optional<QVariant>(QVariant(*value)) : std::nullopt;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        // Reading into 64 bits first lets one path serve the different integer widths. For a Short
        // property 70000 does not come back unchanged from the conversion, so it is refused.
        int64_t number = 0;
        if (!TryStrToInt64(Text, number))
            return std::nullopt;
        QVariant value(static_cast<qlonglong>(number));
        // A number beyond the type's range is refused, not cut.
        if (!value.convert(type) || value.toLongLong() != number)
            return std::nullopt;
        return value;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        double number = 0;
        if (!TryStrToFloat(Text.trimmed(), number))
            return std::nullopt;
        QVariant value(number);
        value.convert(type);
        return value;
    }
    default: {
        QVariant value(Text);
        // canConvert tells only that a conversion between the two types exists; convert tells
        // whether this text passes it.
        if (!value.canConvert(type) || !value.convert(type))
            return std::nullopt;
        return value;
    }
    }
}

} // namespace

bool HasPublishedProperty(const QObject* Object, const QString& Name)
{
    return FindProperty(Object, Name).has_value();
}

bool SetPublishedProperty(QObject* Object, const QString& Name, const QString& Text)
{
    try {
        return WritePublishedProperty(Object, Name, Text);
    } catch (const EConvertError&) {
        // Only EConvertError becomes false; an exception of another type raised during the write
        // goes on to the caller.
        return false;
    }
}

bool WritePublishedProperty(QObject* Object, const QString& Name, const QString& Text)
{
    const std::optional<QMetaProperty> property = FindProperty(Object, Name);
    if (!property || !property->isWritable())
        return false;
    const std::optional<QVariant> value = ValueOf(*property, Text);
    // A write that Qt refuses ends in the error path below, just as a text without a value does.
    if (value && property->write(Object, *value))
        return true;
    // This switch only chooses the error message. Enumerations are mapped to UnknownType to get
    // the general one. StrToInt is called for the exception it raises; if it accepts the text, as
    // with 70000 for a Short property, control goes on to the general error.
    switch (property->isEnumType() ? QMetaType::UnknownType : property->metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        StrToInt(Text.trimmed()); // raises the platform's message for a text that is no integer
        break;
    default:
        break;
    }
    throw EConvertError(QStringLiteral("Invalid property value"));
}

int32_t PropertyInteger(const QString& Text)
{
    return StrToInt(Text.trimmed());
}

bool PropertyBoolean(const QString& Text)
{
    // Sharing BoolValue with the property writes keeps the accepted texts the same in both.
    const std::optional<bool> value = BoolValue(Text);
    if (!value)
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(Text));
    return *value;
}

QChar PropertyChar(const QString& Text)
{
    return Text.isEmpty() ? QChar() : Text.at(0);
}

int32_t PropertyIdent(const QString& Text, const QStringList& Idents)
{
    const QString key = Text.trimmed();
    for (int i = 0; i < Idents.size(); ++i)
        if (SameText(Idents.at(i), key))
            return i;
    // The number is returned as it stands, not limited to the size of Idents: with three names "7"
    // still gives 7. A caller that uses the result as an index has to check its range, as
    // PropertySet does.
    int32_t number = 0;
    if (TryStrToInt(key, number))
        return number;
    throw EConvertError(QStringLiteral("Invalid property value"));
}

uint32_t PropertySet(const QString& Text, const QStringList& Idents)
{
    QString list = Text.trimmed();
    if (list.startsWith(u'[') && list.endsWith(u']'))
        list = list.mid(1, list.size() - 2);
    uint32_t bits = 0;
    for (const QString& item : list.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts)) {
        if (item.trimmed().isEmpty())
            continue;
        const int32_t index = PropertyIdent(item, Idents);
        // The result has 32 bits, and shifting by a negative count or by 32 and more is undefined
        // in C++.
        if (index < 0 || index >= 32)
            throw EConvertError(QStringLiteral("Invalid property value"));
        // With the names a, b and c, "[a, c]" has the indexes 0 and 2 and gives 1 | 4 = 5. A
        // number is a bit's index here, not a mask as in FlagsValue: "3" sets bit 3 and gives 8.
        bits |= 1u << index;
    }
    return bits;
}
