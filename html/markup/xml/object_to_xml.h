#pragma once

#include "html/markup/xml/xml_node.h"

#include <QChar>
#include <QString>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

// Writing an object's public state as one XML element. A class that is written this way
// declares its public fields and properties in a property table, in declaration order:
//
//   const THtPropertyTable<TSample>& TSample::PropertyTable()
//   {
//       static const THtPropertyTable<TSample> table(TBase::PropertyTable(), {
//           HtField("Count", &TSample::Count),
//           HtField("Created", &TSample::Created, tkDateTime),
//           HtProperty("Visible", &TSample::Visible),
//           HtProperty<TSample>("Total", [](const TSample& s) { return s.Count * 2; }),
//       });
//       return table;
//   }
//
// Only public and published members go into a table; members of other kinds (sets,
// objects, events, arrays, records) are not declared.

// How a value is written: integers and enumerations (booleans included) as decimal
// numbers, floating point in the general format, date-times as "dd.mm.yyyy hh:nn:ss",
// characters and strings as they are.
enum THtTypeKind : uint8_t { tkInteger, tkInt64, tkEnumeration, tkFloat, tkDateTime, tkString };
enum THtMemberKind : uint8_t { mkField, mkProperty };

// A value read from an object: integer kinds as int64_t, floating point and date-times
// as double, text as QString.
using THtPropertyValue = std::variant<int64_t, double, QString>;

template <class T>
struct THtPropertyInfo
{
    QString Name;
    THtTypeKind Kind;
    std::function<THtPropertyValue(const T&)> Getter;
    bool Inherited; // declared by a base class
    THtMemberKind Member;
};

// The declared members of T: those of its base class (marked inherited) followed by its own.
template <class T>
class THtPropertyTable
{
public:
    THtPropertyTable(std::initializer_list<THtPropertyInfo<T>> own) : fEntries(own) {}

    template <class TBase>
        requires std::derived_from<T, TBase>
    THtPropertyTable(const THtPropertyTable<TBase>& base, std::initializer_list<THtPropertyInfo<T>> own)
    {
        fEntries.reserve(base.Entries().size() + own.size());
        for (const THtPropertyInfo<TBase>& entry : base.Entries())
            fEntries.push_back({entry.Name, entry.Kind,
                                [get = entry.Getter](const T& obj) { return get(obj); }, true, entry.Member});
        fEntries.insert(fEntries.end(), own);
    }

    const std::vector<THtPropertyInfo<T>>& Entries() const { return fEntries; }

private:
    std::vector<THtPropertyInfo<T>> fEntries;
};

namespace object_to_xml_detail {

template <class V>
constexpr bool IsCharacter = std::is_same_v<V, QChar> || std::is_same_v<V, char16_t> || std::is_same_v<V, char>;

template <class V>
constexpr THtTypeKind KindOf()
{
    if constexpr (std::is_same_v<V, bool> || std::is_enum_v<V>)
        return tkEnumeration;
    else if constexpr (std::is_same_v<V, QString> || IsCharacter<V>)
        return tkString;
    else if constexpr (std::is_integral_v<V>) {
        static_assert(!(std::is_unsigned_v<V> && sizeof(V) == 8), "declare an unsigned 64-bit value as text");
        return sizeof(V) > 4 ? tkInt64 : tkInteger;
    } else {
        static_assert(std::is_floating_point_v<V>, "declare this member's value as a number or text");
        return tkFloat;
    }
}

template <class V>
THtPropertyValue ValueOf(const V& value)
{
    if constexpr (std::is_enum_v<V>)
        return static_cast<int64_t>(value);
    else if constexpr (IsCharacter<V>)
        return QString(QChar(value));
    else if constexpr (std::is_same_v<V, QString>)
        return value;
    else if constexpr (std::is_integral_v<V>)
        return static_cast<int64_t>(value);
    else
        return static_cast<double>(value);
}

template <class G, class T>
using ResultOf = std::remove_cvref_t<std::invoke_result_t<const G&, const T&>>;

template <class T, class G>
THtPropertyInfo<T> Entry(const char* name, THtTypeKind kind, G getter, THtMemberKind member)
{
    return {QString::fromLatin1(name), kind,
            [getter](const T& obj) { return ValueOf(std::invoke(getter, obj)); }, false, member};
}

// The text of a value by its kind.
QString TextOf(THtTypeKind kind, const THtPropertyValue& value);
std::unique_ptr<THtXMLNode> NewElement(const QString& Tag);

} // namespace object_to_xml_detail

// A public data member; give tkDateTime for a TDateTime field.
template <class T, class V>
THtPropertyInfo<T> HtField(const char* name, V T::*field, THtTypeKind kind = object_to_xml_detail::KindOf<V>())
{
    return object_to_xml_detail::Entry<T>(name, kind, field, mkField);
}

// A property read through a const getter.
template <class T, class V>
THtPropertyInfo<T> HtProperty(const char* name, V (T::*getter)() const,
                              THtTypeKind kind = object_to_xml_detail::KindOf<std::remove_cvref_t<V>>())
{
    return object_to_xml_detail::Entry<T>(name, kind, getter, mkProperty);
}

// A property computed by a function of the object.
template <class T, class G>
    requires std::invocable<const G&, const T&>
THtPropertyInfo<T> HtProperty(const char* name, G getter,
                              THtTypeKind kind = object_to_xml_detail::KindOf<object_to_xml_detail::ResultOf<G, T>>())
{
    return object_to_xml_detail::Entry<T>(name, kind, std::move(getter), mkProperty);
}

// A new element named Tag with one attribute per declared member of Obj, named by the
// member's upper-cased name: first every field (inherited ones included), then every
// property declared by T itself. A later member with the same upper-cased name replaces
// the value of an earlier one. The table is that of T, the type the caller names: a class
// whose objects are written through a base-class reference gives each class its own
// (virtual) one-line writer.
template <class T>
std::unique_ptr<THtXMLNode> ObjectToXMLNode(const T& Obj, const QString& Tag)
{
    std::unique_ptr<THtXMLNode> node = object_to_xml_detail::NewElement(Tag);
    const auto& entries = T::PropertyTable().Entries();
    for (const THtMemberKind member : {mkField, mkProperty})
        for (const THtPropertyInfo<T>& entry : entries)
            if (entry.Member == member && (member == mkField || !entry.Inherited))
                node->SetAttr(entry.Name.toUpper(), object_to_xml_detail::TextOf(entry.Kind, entry.Getter(Obj)));
    return node;
}
