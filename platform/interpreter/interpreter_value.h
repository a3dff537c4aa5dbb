#pragma once

#include <QString>
#include <cstdint>
#include <variant>

class TInterpreterClass;

// An object handed to a script: the instance, as a pointer to the first class of its
// class chain (the one without a parent), and the registered class it is seen as. A
// script never makes objects; it only passes on those the host gives it, and its
// variables are cleared at every run, so it holds none beyond the run.
struct TInterpreterObject
{
    void* Instance = nullptr;
    const TInterpreterClass* Class = nullptr;
    bool operator==(const TInterpreterObject& Other) const { return Instance == Other.Instance; }
};

enum TValueKind : uint8_t { vkNil, vkBoolean, vkInteger, vkReal, vkText, vkObject };

// A script value: nil, a Boolean, an integer, a real, a text or an object. Integers are
// 64-bit and wrap around on overflow.
class TInterpreterValue
{
public:
    TInterpreterValue() = default;
    TInterpreterValue(bool Value) : fData(Value) {}
    TInterpreterValue(int Value) : fData(int64_t(Value)) {}
    TInterpreterValue(int64_t Value) : fData(Value) {}
    TInterpreterValue(double Value) : fData(Value) {}
    TInterpreterValue(const QString& Value) : fData(Value) {}
    TInterpreterValue(QString&& Value) : fData(std::move(Value)) {}
    TInterpreterValue(const char*) = delete; // say QString or bool
    // An object value; nil when Instance is null.
    static TInterpreterValue Object(void* Instance, const TInterpreterClass* Class);

    TValueKind Kind() const { return TValueKind(fData.index()); }
    bool IsNil() const { return Kind() == vkNil; }
    bool IsNumber() const { return Kind() == vkInteger || Kind() == vkReal; }

    // The value itself; only for a value of that kind.
    bool Boolean() const { return std::get<bool>(fData); }
    int64_t Integer() const { return std::get<int64_t>(fData); }
    double Real() const { return std::get<double>(fData); }
    const QString& Text() const { return std::get<QString>(fData); }
    // Moves the text out, leaving an empty one: held by no one else, it can then grow in
    // place. Only for a text value.
    QString TakeText() { return std::move(std::get<QString>(fData)); }
    const TInterpreterObject& Obj() const { return std::get<TInterpreterObject>(fData); }
    // An integer or a real as a real.
    double Number() const { return Kind() == vkInteger ? double(Integer()) : Real(); }

    // Conversions for the arguments of host methods. Text: integers and reals in
    // decimal, Booleans as "True" or "False", nil as the empty text. Integer: Booleans as
    // 0 or 1, texts holding a decimal integer. Boolean: integers other than 0, texts
    // "True" or "False" in any case. Anything else raises EInterpreterFault.
    QString AsText() const;
    int64_t AsInteger() const;
    bool AsBoolean() const;

    // The name of the value's kind, for messages.
    QString KindName() const;

private:
    std::variant<std::monostate, bool, int64_t, double, QString, TInterpreterObject> fData;
};
