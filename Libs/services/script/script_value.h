#pragma once

#include "platform/runtime/date_time.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

template <class T>
class THtPropertyTable;

class TXMLNode;

namespace framework {

// An automation object (script_automation.h); values hold it by a shared reference.
class TDispatchObject;

// The kinds a script value can hold, in the order the platform's variants number them.
enum TValueKind : uint8_t {
    vkEmpty,    // never assigned
    vkNull,
    vkByte,     // 8-bit unsigned
    vkSmallint, // 16-bit signed
    vkInteger,  // 32-bit signed; object handles travel as these
    vkDouble,
    vkDate,     // a TDateTime
    vkBoolean,
    vkString,
    vkDispatch,
    vkArray     // one-dimensional, of script values
};

// A value of the framework's script language. It is a plain tagged union of our own,
// because Qt's variant converts between kinds by other rules than the script does; the
// arithmetic and conversions of the language live with the interpreter. Copies are
// cheap: texts are implicitly shared, arrays and dispatch objects are shared and arrays
// are copied before a change.
class TScriptValue
{
public:
    using TArray = std::vector<TScriptValue>;

    TScriptValue() { fScalar.Int = 0; }
    TScriptValue(int32_t value) : fKind(vkInteger) { fScalar.Int = value; }
    TScriptValue(double value) : fKind(vkDouble) { fScalar.Double = value; }
    TScriptValue(bool value) : fKind(vkBoolean) { fScalar.Bool = value; }
    TScriptValue(const QString& value) : fKind(vkString) { new (&fText) QString(value); }
    TScriptValue(const char*) = delete; // would silently become a Boolean

    // Numbers, Booleans, empty and Null are copied as they are; only texts, arrays and
    // dispatch objects need their constructors, so that running arithmetic stays cheap.
    TScriptValue(const TScriptValue& other) : fKind(other.fKind)
    {
        if (fKind < vkString)
            fScalar = other.fScalar;
        else
            CopyFrom(other);
    }
    TScriptValue(TScriptValue&& other) noexcept : fKind(other.fKind)
    {
        if (fKind < vkString)
            fScalar = other.fScalar;
        else
            MoveFrom(other);
    }
    TScriptValue& operator=(const TScriptValue& other)
    {
        if (this == &other)
            return *this;
        if (fKind < vkString && other.fKind < vkString) {
            fScalar = other.fScalar;
            fKind = other.fKind;
            return *this;
        }
        TScriptValue copy(other);
        return *this = std::move(copy);
    }
    TScriptValue& operator=(TScriptValue&& other) noexcept
    {
        if (this == &other)
            return *this;
        if (fKind >= vkString)
            Release();
        fKind = other.fKind;
        if (fKind < vkString)
            fScalar = other.fScalar;
        else
            MoveFrom(other);
        return *this;
    }
    ~TScriptValue()
    {
        if (fKind >= vkString)
            Release();
    }

    static TScriptValue Null();
    static TScriptValue Byte(uint8_t value);
    static TScriptValue Smallint(int16_t value);
    static TScriptValue Date(TDateTime value);
    static TScriptValue Dispatch(std::shared_ptr<TDispatchObject> object);
    static TScriptValue Array(TArray items);

    TValueKind Kind() const { return fKind; }
    bool IsEmpty() const { return fKind == vkEmpty; }
    bool IsNull() const { return fKind == vkNull; }

    // The stored value of the kind that holds it; no conversion happens here. The integer
    // kinds all answer AsInteger, vkDouble and vkDate AsDouble.
    int32_t AsInteger() const
    {
        return (fKind == vkInteger || fKind == vkByte || fKind == vkSmallint) ? fScalar.Int : 0;
    }
    double AsDouble() const { return (fKind == vkDouble || fKind == vkDate) ? fScalar.Double : 0.0; }
    bool AsBoolean() const { return fKind == vkBoolean && fScalar.Bool; }
    QString AsString() const { return fKind == vkString ? fText : QString(); }
    TDispatchObject* AsDispatch() const { return fKind == vkDispatch ? fDispatch.get() : nullptr; }
    const TArray& AsArray() const;
    // The array's items for a change: a shared array is copied first, and a value of
    // another kind becomes an empty array.
    TArray& MutableArray();
    // The text of a text value without copying it; null for other kinds.
    const QString* IfString() const { return fKind == vkString ? &fText : nullptr; }
    // Appends to a text in place (its storage grows as needed); other kinds are left alone.
    void AppendString(const QString& text)
    {
        if (fKind == vkString)
            fText.append(text);
    }

    // Same kind and same stored value (arrays item by item, dispatch objects by identity).
    bool operator==(const TScriptValue& other) const;
    bool operator!=(const TScriptValue& other) const { return !(*this == other); }

private:
    void CopyFrom(const TScriptValue& other);
    void MoveFrom(TScriptValue& other) noexcept;
    void Release() noexcept;

    union TScalar
    {
        int32_t Int;
        double Double;
        bool Bool;
    };
    union {
        TScalar fScalar;
        QString fText;
        std::shared_ptr<TDispatchObject> fDispatch;
        std::shared_ptr<TArray> fArray;
    };
    TValueKind fKind = vkEmpty;
};

// The value of a number written in a script: an integer, or floating when it has a "."
// (read leniently, so "1.2.3" gives 0). An integer beyond 32 bits raises EConvertError.
TScriptValue NumberLiteral(const QString& text);

// The value object of a parser's constant list.
class TVarClass : public TObjectBase
{
public:
    explicit TVarClass(TScriptValue value) : V(std::move(value)) {}

    TScriptValue V;

    // Its declared fields as one XML element named Tag.
    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TVarClass>& PropertyTable();
};

} // namespace framework
