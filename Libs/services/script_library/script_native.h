#pragma once

// Routines of the program that scripts call by a declared name: TParser::RegisterFunc and
// TParser::RegisterClass take any C++ callable (a function, a lambda), read its
// declaration ("Max(v1, v2: integer): integer") and check at registration that the
// callable's C++ parameters take what the declared type codes pass, so that no routine
// is ever called with arguments of another kind.
//
// A routine receives, in this order: for a constructor the class name and the
// "allocate" flag (true); for a bound method its object; then one argument per declared
// parameter, converted by the parameter's type code:
//
//   code                    C++ parameter
//   2 word                  uint16_t
//   3 integer, tobject ...  int32_t, or a pointer to an object class (the handle's object)
//   5 double, 7 tdatetime   double
//   6 extended              long double
//   8 pchar                 const char16_t* (a zero-terminated copy living for the call)
//   10 cardinal             uint32_t (the argument's text as a 64-bit integer, low 32 bits)
//   11 boolean              bool
//   17 byte, char           uint8_t or char16_t (the first character's code of a text)
//   256 string              QString or const QString&
//
// A parameter of any other code (untyped, array) registers with any of these types and
// raises "Incorrect function parameter type" when the routine is called. The result is
// converted by the declared result type; a constructor returns std::unique_ptr of its
// object, which the calling parser then owns, as does a routine that makes a new object
// for the script (so that the object never outlives everyone who could free it); an
// object pointer is only lent to the script. An int64_t result gives an integer value,
// or past 32 bits a floating one that holds it whole.

#include "Libs/services/script/script_function.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/script/script_value.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace framework {

// What a C++ parameter or result of a native routine carries.
enum TNativeKind : uint8_t {
    nkNone, // a void result
    nkInteger,
    nkWord,
    nkDouble,
    nkExtended,
    nkBoolean,
    nkChar,
    nkByte,
    nkCardinal,
    nkPChar,
    nkString,
    nkObject,     // a pointer to an object the script reaches by handle
    nkOwnedObject, // a new object that the calling parser then owns
    nkInt64        // a result only: an integer value, or a floating one past 32 bits
};

// What registration checks against the declaration: the kinds of the declared
// parameters (after the class and flag or the bound object) and of the result.
struct TNativeShape
{
    std::vector<TNativeKind> Params;
    TNativeKind Result = nkNone;
    int32_t Prefix = 0; // 0 plain, 1 bound method, 2 constructor
};

// A registered routine as the parser calls it.
class TNativeRoutine
{
public:
    virtual ~TNativeRoutine() = default;
    // Converts Params by Func's declared codes, calls the routine and converts its result.
    virtual TScriptValue Call(TParser& Parser, TParserFunc& Func, TVariantParams& Params) = 0;

    // The declared name, for messages.
    QString Name;
};

// Calls a native or library routine; the interpreter's external caller.
TScriptValue CallExternalFunction(TParser& Parser, TParserFunc& Func, TVariantParams& Params, int32_t ParamCount);

namespace native_detail {

template <class T>
struct TUniqueObject : std::false_type
{
};
template <class T>
struct TUniqueObject<std::unique_ptr<T>> : std::bool_constant<std::is_base_of_v<TObjectBase, T>>
{
};

template <class T>
constexpr bool IsObjectPointer()
{
    if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_pointer_t<T>;
        return !std::is_const_v<P> && std::is_base_of_v<TObjectBase, P>;
    } else {
        return false;
    }
}

template <class T>
constexpr TNativeKind KindOf()
{
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_void_v<D>)
        return nkNone;
    else if constexpr (std::is_same_v<D, int32_t>)
        return nkInteger;
    else if constexpr (std::is_same_v<D, uint16_t>)
        return nkWord;
    else if constexpr (std::is_same_v<D, double>)
        return nkDouble;
    else if constexpr (std::is_same_v<D, long double>)
        return nkExtended;
    else if constexpr (std::is_same_v<D, bool>)
        return nkBoolean;
    else if constexpr (std::is_same_v<D, char16_t>)
        return nkChar;
    else if constexpr (std::is_same_v<D, uint8_t>)
        return nkByte;
    else if constexpr (std::is_same_v<D, uint32_t>)
        return nkCardinal;
    else if constexpr (std::is_same_v<D, const char16_t*>)
        return nkPChar;
    else if constexpr (std::is_same_v<D, QString>)
        return nkString;
    else if constexpr (IsObjectPointer<D>())
        return nkObject;
    else if constexpr (TUniqueObject<D>::value)
        return nkOwnedObject;
    else if constexpr (std::is_same_v<D, int64_t>)
        return nkInt64;
    else
        static_assert(sizeof(D) == 0, "a native routine takes and gives only the types listed in script_native.h");
}

// The parameter and result types of a callable.
template <class F>
struct TCallable : TCallable<decltype(&F::operator())>
{
};
template <class R, class... A>
struct TCallable<R (*)(A...)>
{
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct TCallable<R (*)(A...) noexcept> : TCallable<R (*)(A...)>
{
};
template <class R, class... A>
struct TCallable<R(A...)> : TCallable<R (*)(A...)>
{
};
template <class C, class R, class... A>
struct TCallable<R (C::*)(A...)> : TCallable<R (*)(A...)>
{
};
template <class C, class R, class... A>
struct TCallable<R (C::*)(A...) const> : TCallable<R (*)(A...)>
{
};
template <class C, class R, class... A>
struct TCallable<R (C::*)(A...) noexcept> : TCallable<R (*)(A...)>
{
};
template <class C, class R, class... A>
struct TCallable<R (C::*)(A...) const noexcept> : TCallable<R (*)(A...)>
{
};

// What one call needs while it converts.
struct TCallContext
{
    TParser& Parser;
    TParserFunc& Func;
    TVariantParams& Params;
    const QString& Name;
    int32_t Prefix;
};

// Raises "Incorrect function parameter type ..." for a parameter whose code no routine
// can take (an untyped or array parameter).
void CheckParameterCode(const TCallContext& c, size_t index);
int32_t IntegerArgument(const TScriptValue& value);
double FloatArgument(const TScriptValue& value);
bool BooleanArgument(const TScriptValue& value);
int32_t CharArgument(const TScriptValue& value);
uint32_t CardinalArgument(const TScriptValue& value);
QString TextArgument(const TScriptValue& value);
TObjectBase* ObjectArgument(const TCallContext& c, size_t index);
[[noreturn]] void WrongObjectClass(const TCallContext& c, size_t index);
// Raises "Incorrect function result type" unless the declared result is one a routine
// can give (checked after the routine ran).
void CheckResultCode(const TCallContext& c);
TScriptValue NoResult();
TScriptValue IntegerResult(const TCallContext& c, int32_t value);
TScriptValue FloatResult(const TCallContext& c, double value);
TScriptValue TextResult(const QString& value);
TScriptValue CardinalResult(uint32_t value);
TScriptValue ObjectResult(const TCallContext& c, TObjectBase* object);
TScriptValue OwnedObjectResult(const TCallContext& c, std::unique_ptr<TObjectBase> object);
TScriptValue Int64Result(const TCallContext& c, int64_t value);

template <class T>
T Argument(const TCallContext& c, size_t index, std::u16string& text)
{
    CheckParameterCode(c, index);
    const TScriptValue& value = c.Params[index];
    constexpr TNativeKind kind = KindOf<T>();
    if constexpr (kind == nkInteger)
        return IntegerArgument(value);
    else if constexpr (kind == nkWord)
        return uint16_t(IntegerArgument(value));
    else if constexpr (kind == nkDouble)
        return FloatArgument(value);
    else if constexpr (kind == nkExtended)
        return (long double)FloatArgument(value);
    else if constexpr (kind == nkBoolean)
        return BooleanArgument(value);
    else if constexpr (kind == nkChar)
        return char16_t(CharArgument(value));
    else if constexpr (kind == nkByte)
        return uint8_t(CharArgument(value));
    else if constexpr (kind == nkCardinal)
        return CardinalArgument(value);
    else if constexpr (kind == nkPChar) {
        text = TextArgument(value).toStdU16String();
        return text.c_str();
    } else if constexpr (kind == nkString)
        return TextArgument(value);
    else if constexpr (kind == nkObject) {
        TObjectBase* object = ObjectArgument(c, index);
        if (!object)
            return nullptr;
        T typed = dynamic_cast<T>(object);
        if (!typed)
            WrongObjectClass(c, index);
        return typed;
    } else
        static_assert(sizeof(T) == 0, "a native routine's parameter cannot be of this type");
}

template <class R>
TScriptValue Result(const TCallContext& c, R&& value)
{
    if (c.Func.ResultType == 0)
        return NoResult();
    CheckResultCode(c);
    constexpr TNativeKind kind = KindOf<R>();
    if constexpr (kind == nkInteger || kind == nkWord || kind == nkBoolean || kind == nkChar || kind == nkByte)
        return IntegerResult(c, int32_t(value));
    else if constexpr (kind == nkDouble || kind == nkExtended)
        return FloatResult(c, double(value));
    else if constexpr (kind == nkCardinal)
        return CardinalResult(value);
    else if constexpr (kind == nkString)
        return TextResult(value);
    else if constexpr (kind == nkPChar)
        return TextResult(value ? QString::fromUtf16(value) : QString());
    else if constexpr (kind == nkObject)
        return ObjectResult(c, value);
    else if constexpr (kind == nkOwnedObject)
        return OwnedObjectResult(c, std::move(value));
    else if constexpr (kind == nkInt64)
        return Int64Result(c, value);
    else
        static_assert(sizeof(R) == 0, "a native routine cannot give this type");
}

template <int Prefix, class F, class Bound>
class TNativeCall final : public TNativeRoutine
{
    using Traits = TCallable<std::remove_cvref_t<F>>;
    using Args = typename Traits::Args;
    using R = typename Traits::Result;
    static constexpr size_t Count = std::tuple_size_v<Args> - size_t(Prefix);

    template <size_t I>
    using Arg = std::remove_cvref_t<std::tuple_element_t<I + size_t(Prefix), Args>>;

public:
    TNativeCall(F routine, Bound* object) : fRoutine(std::move(routine)), fObject(object) {}

    static TNativeShape Shape()
    {
        TNativeShape shape;
        shape.Prefix = Prefix;
        shape.Result = KindOf<R>();
        AddKinds(shape, std::make_index_sequence<Count>());
        return shape;
    }

    TScriptValue Call(TParser& Parser, TParserFunc& Func, TVariantParams& Params) override
    {
        const TCallContext c{Parser, Func, Params, Name, Prefix};
        return Invoke(c, std::make_index_sequence<Count>());
    }

private:
    template <size_t... I>
    static void AddKinds(TNativeShape& shape, std::index_sequence<I...>)
    {
        (shape.Params.push_back(KindOf<Arg<I>>()), ...);
    }

    template <size_t... I>
    TScriptValue Invoke(const TCallContext& c, std::index_sequence<I...>)
    {
        // Each pchar argument's copy lives here until the routine returns. A braced list
        // converts the arguments in their order, so an unsupported parameter raises
        // only after the parameters before it converted.
        [[maybe_unused]] std::array<std::u16string, Count> texts;
        std::tuple<Arg<I>...> args{Argument<Arg<I>>(c, I, texts[I])...};
        auto call = [&]() -> R {
            if constexpr (Prefix == 0)
                return std::invoke(fRoutine, std::get<I>(std::move(args))...);
            else if constexpr (Prefix == 1)
                return std::invoke(fRoutine, fObject, std::get<I>(std::move(args))...);
            else
                return std::invoke(fRoutine, c.Func.ClassPtr, true, std::get<I>(std::move(args))...);
        };
        if constexpr (std::is_void_v<R>) {
            call();
            if (c.Func.ResultType == 0)
                return NoResult();
            CheckResultCode(c);
            return NoResult();
        } else {
            return Result(c, call());
        }
    }

    F fRoutine;
    Bound* fObject;
};

template <class F>
constexpr size_t ArgumentCount()
{
    return std::tuple_size_v<typename TCallable<std::remove_cvref_t<F>>::Args>;
}

template <class F, size_t I>
using NthArgument = std::tuple_element_t<I, typename TCallable<std::remove_cvref_t<F>>::Args>;

} // namespace native_detail

template <class F>
void TParser::RegisterFunc(const QString& Declaration, F Addr)
{
    using Call = native_detail::TNativeCall<0, F, void>;
    DeclareNative(Declaration, std::make_unique<Call>(std::move(Addr), nullptr), Call::Shape(), nullptr, QString());
}

template <class F, class T>
void TParser::RegisterFunc(const QString& Declaration, F Addr, T* AObject)
{
    static_assert(native_detail::ArgumentCount<F>() >= 1, "a bound routine takes its object first");
    static_assert(std::is_convertible_v<T*, native_detail::NthArgument<F, 0>>,
                  "a bound routine's first parameter takes its object");
    static_assert(native_detail::KindOf<typename native_detail::TCallable<std::remove_cvref_t<F>>::Result>()
                      != nkOwnedObject,
                  "only a constructor (RegisterClass) hands its object to the parser");
    using Call = native_detail::TNativeCall<1, F, T>;
    DeclareNative(Declaration, std::make_unique<Call>(std::move(Addr), AObject), Call::Shape(),
                  const_cast<void*>(static_cast<const void*>(AObject)), QString());
}

template <class F>
void TParser::RegisterClass(const QString& AConstructor, F ConstPtr, const QString& AClass)
{
    static_assert(native_detail::ArgumentCount<F>() >= 2, "a constructor takes its class and the allocate flag first");
    static_assert(std::is_same_v<std::remove_cvref_t<native_detail::NthArgument<F, 0>>, QString>,
                  "a constructor's first parameter takes the class name");
    static_assert(std::is_same_v<std::remove_cvref_t<native_detail::NthArgument<F, 1>>, bool>,
                  "a constructor's second parameter takes the allocate flag");
    static_assert(native_detail::KindOf<typename native_detail::TCallable<std::remove_cvref_t<F>>::Result>()
                      == nkOwnedObject,
                  "a constructor returns std::unique_ptr of its new object");
    using Call = native_detail::TNativeCall<2, F, void>;
    DeclareNative(AConstructor, std::make_unique<Call>(std::move(ConstPtr), nullptr), Call::Shape(), nullptr, AClass);
}

} // namespace framework
