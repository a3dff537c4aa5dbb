// Registered routines of the program: their declaration and its check against the C++
// routine, and the conversions of arguments and results by type code.
#include "Libs/services/script_library/script_native.h"

#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_reader.h"
#include "platform/runtime/conversions.h"

#include <limits>

namespace framework {

namespace {

// The codes a routine can take, and those it can give.
bool ParameterCodeSupported(uint16_t code)
{
    // A code added here needs its own case in ParameterFits as well, because the default there
    // accepts a C++ parameter of any kind.
    switch (code) {
    case tcWord:
    case tcInteger:
    case tcDouble:
    case tcExtended:
    case tcDateTime:
    case tcPChar:
    case tcCardinal:
    case tcBoolean:
    case tcByte:
    case tcString:
        return true;
    default:
        return false;
    }
}

// The set differs from the parameter codes: an array code can be given but not taken, while pchar
// and byte can be taken but not given.
bool ResultCodeSupported(uint16_t code)
{
    switch (code) {
    case tcWord:
    case tcInteger:
    case tcDouble:
    case tcExtended:
    case tcDateTime:
    case tcCardinal:
    case tcBoolean:
    case tcString:
    case tcArray:
        return true;
    default:
        return false;
    }
}

// Whether a C++ parameter of this kind takes what the code passes. A code no routine
// can take fits anything: the call raises before the routine runs.
bool ParameterFits(uint16_t code, TNativeKind kind)
{
    // The match has to be strict because the later conversion is chosen by the C++ type, not by
    // the code. A double code paired with an int32_t parameter would go through IntegerArgument
    // and be converted as an integer.
    switch (code) {
    case tcWord:
        return kind == nkWord;
    case tcInteger:
        // Objects travel as integer handles, so an object pointer is declared with the integer
        // code.
        return kind == nkInteger || kind == nkObject;
    case tcDouble:
    case tcDateTime:
        return kind == nkDouble;
    case tcExtended:
        return kind == nkExtended;
    case tcPChar:
        return kind == nkPChar;
    case tcCardinal:
        return kind == nkCardinal;
    case tcBoolean:
        return kind == nkBoolean;
    case tcByte:
        return kind == nkChar || kind == nkByte;
    case tcString:
        return kind == nkString;
    default:
        return true;
    }
}

// Whether a C++ result of this kind gives what the declared result type takes. No
// result, and a result type no routine can give (the call raises after it ran), fit
// anything.
bool ResultFits(uint16_t code, TNativeKind kind)
{
    // Results are looser than parameters where the value converts on the way out: a word may come
    // from an int32_t, and an extended from a double, since FloatResult takes a double in either
    // case.
    switch (code) {
    case tcWord:
        return kind == nkWord || kind == nkInteger;
    case tcInteger:
        return kind == nkInteger || kind == nkObject || kind == nkOwnedObject || kind == nkInt64;
    case tcDouble:
    case tcDateTime:
        return kind == nkDouble;
    case tcExtended:
        return kind == nkExtended || kind == nkDouble;
    case tcCardinal:
        return kind == nkCardinal;
    case tcBoolean:
        return kind == nkBoolean || kind == nkInteger;
    case tcString:
        return kind == nkString;
    case tcArray:
        return kind == nkInteger;
    default:
        return true;
    }
}

void CheckShape(const TParserFunc& func, const TNativeShape& shape, const QString& name)
{
    // The shape leaves out the bound object, or the class name and flag. A constructor taking
    // (QString, bool, int32_t) therefore matches a declaration with one parameter. The counts must
    // agree before the loop below indexes both lists.
    if (int32_t(shape.Params.size()) != func.ParamCount)
        throw Exception(QStringLiteral("The routine registered as \"%1\" takes %2 declared parameters, but the "
                                       "declaration has %3")
                            .arg(name)
                            .arg(shape.Params.size())
                            .arg(func.ParamCount));
    for (int32_t k = 0; k < func.ParamCount; ++k)
        if (!ParameterFits(func.ParamTypes[size_t(k)], shape.Params[size_t(k)]))
            throw Exception(QStringLiteral("Parameter %1 (%2) of the routine registered as \"%3\" cannot take "
                                           "the declared type code %4")
                                .arg(k + 1)
                                .arg(func.ParamNames[size_t(k)], name)
                                .arg(func.ParamTypes[size_t(k)]));
    // ResultFits alone would let a constructor without a declared result pass, since code 0 falls
    // to its default case. The script needs the integer result to receive the handle.
    if (shape.Prefix == 2 && func.ResultType != tcInteger)
        throw Exception(QStringLiteral("The constructor registered as \"%1\" must declare an object result").arg(name));
    if (!ResultFits(func.ResultType, shape.Result))
        throw Exception(
            QStringLiteral("The routine registered as \"%1\" cannot give its declared result type").arg(name));
}

} // namespace

// Parses the declaration, checks it against the C++ shape and only then attaches the routine, so a
// failed registration destroys the routine together with its unique_ptr. The bound object is kept
// as a raw pointer and must stay alive as long as scripts can call the routine.
TParserFunc& TParser::DeclareNative(const QString& Declaration, std::unique_ptr<TNativeRoutine> Routine,
                                    const TNativeShape& Shape, void* AObject, const QString& AClass)
{
    QString text = Declaration + QLatin1Char(';');
    TScriptReader reader(text, 0, int32_t(text.size()));
    // Both counts are taken before parsing so that the rollback can tell whether this declaration
    // added an entry. If parsing fails before it adds one, an older entry of the same name stays.
    const int32_t procCount = ProcList.Count();
    const int32_t definitionCount = ProcDefinitions.Count();
    QString name;
    TParserFunc* func = nullptr;
    try {
        func = ParseDeclaration(reader, TokenCount() - 1, name);
        CheckShape(*func, Shape, name);
    } catch (...) {
        // A declaration that fails leaves nothing behind, so that the host may correct
        // it and register again.
        TakeBackDeclaration(name, procCount, text.left(reader.Start).trimmed(), definitionCount);
        throw;
    }
    func->IsExternal = true;
    Routine->Name = name;
    func->FuncPtr = std::move(Routine);
    func->ObjectPtr = AObject;
    func->ClassPtr = AClass;
    return *func;
}

// Undoes a partly made declaration. The two lists are tested separately because parsing can fail
// after adding to one and not the other.
void TParser::TakeBackDeclaration(const QString& name, int32_t procCount, const QString& header,
                                  int32_t definitionCount)
{
    if (ProcList.Count() > procCount && !name.isEmpty()) {
        const int32_t index = ProcList.IndexOf(name);
        if (index >= 0) {
            // The function object is freed while the index still leads to it. DeclareNative's own
            // pointer to it dangles from here on, which is why it only rethrows afterwards.
            delete ProcList.Objects(index);
            ProcList.Delete(index);
        }
    }
    if (ProcDefinitions.Count() > definitionCount) {
        const int32_t index = ProcDefinitions.IndexOf(header);
        if (index >= 0)
            ProcDefinitions.Delete(index);
    }
}

TScriptValue CallExternalFunction(TParser& Parser, TParserFunc& Func, TVariantParams& Params, int32_t)
{
    return Func.Run(Parser, Params);
}

namespace native_detail {

void CheckParameterCode(const TCallContext& c, size_t index)
{
    const uint16_t code = c.Func.ParamTypes[index];
    if (ParameterCodeSupported(code))
        return;
    // Which of the two messages depends on the word-sized arguments before this one:
    // the bound object, or the class and its flag, and every parameter that is not
    // floating.
    int32_t k = c.Prefix;
    // Floating parameters are not counted. With (double, integer, untyped) on a plain routine, the
    // third parameter gives k = 1 and the "(k<3)" message; a constructor with one integer before
    // the bad parameter starts at 2, reaches 3 and gets the other.
    for (size_t j = 0; j < index; ++j) {
        const uint16_t before = c.Func.ParamTypes[j];
        if (before != tcDouble && before != tcExtended && before != tcDateTime)
            ++k;
    }
    if (k < 3)
        throw Exception(QStringLiteral("Incorrect function parameter type (k<3)") + QString::number(code));
    throw Exception(QStringLiteral("Incorrect function parameter type ") + QString::number(code));
}

int32_t IntegerArgument(const TScriptValue& value)
{
    if (value.Kind() == vkBoolean)
        return value.AsBoolean() ? 1 : 0;
    return ValueToInteger(value);
}

// Extended parameters are served from here too, so they carry no more than double precision.
double FloatArgument(const TScriptValue& value)
{
    if (value.Kind() == vkDouble || value.Kind() == vkDate)
        return value.AsDouble();
    // The language's own conversion: numbers, and texts that read as numbers.
    return ApplyValues(value, soAdd, TScriptValue(0.0)).AsDouble();
}

bool BooleanArgument(const TScriptValue& value)
{
    return ValueToBoolean(value);
}

// Gives the full UTF-16 code, which the caller narrows to its own type: "Az" gives 65, while a
// character of code 1046 stays 1046 as char16_t but becomes 22 as uint8_t. An empty text gives 0.
int32_t CharArgument(const TScriptValue& value)
{
    if (const QString* text = value.IfString())
        return text->isEmpty() ? 0 : int32_t(text->at(0).unicode());
    return IntegerArgument(value);
}

// Going through text and 64 bits lets values above 2147483647 arrive intact. Only the low 32 bits
// are kept, so -1 becomes 4294967295 and 4294967297 becomes 1.
uint32_t CardinalArgument(const TScriptValue& value)
{
    return uint32_t(uint64_t(StrToInt64(ValueToText(value))));
}

QString TextArgument(const TScriptValue& value)
{
    return ValueToText(value);
}

TObjectBase* ObjectArgument(const TCallContext& c, size_t index)
{
    return c.Parser.ObjectOf(c.Params[index]);
}

// Reached when the cast to the parameter's class failed, so the object is not null here; a null
// object is passed on to the routine without a cast.
void WrongObjectClass(const TCallContext& c, size_t index)
{
    TObjectBase* object = ObjectArgument(c, index);
    throw Exception(QStringLiteral("Parameter %1 of \"%2\" takes no object of class %3")
                        .arg(index + 1)
                        .arg(c.Name, c.Parser.Objects.ClassNameOf(object)));
}

// Code 0 is not among the supported ones and would raise here, so callers must deal with a missing
// result first.
void CheckResultCode(const TCallContext& c)
{
    if (!ResultCodeSupported(c.Func.ResultType))
        throw Exception(QStringLiteral("Incorrect function result type"));
}

TScriptValue NoResult()
{
    return TScriptValue(int32_t(0));
}

// For a Boolean result -1 gives 1, but 2 gives 0. Words, characters and bytes also come through
// here, already widened, so a word of 65535 stays positive.
TScriptValue IntegerResult(const TCallContext& c, int32_t value)
{
    // A Boolean result keeps its lowest bit: 1 or 0, not True or False.
    if (c.Func.ResultType == tcBoolean)
        return TScriptValue(int32_t(value & 1));
    return TScriptValue(value);
}

// The C++ side returns a plain double for both types, so only the declared result type can mark
// the value as a date.
TScriptValue FloatResult(const TCallContext& c, double value)
{
    return c.Func.ResultType == tcDateTime ? TScriptValue::Date(value) : TScriptValue(value);
}

TScriptValue TextResult(const QString& value)
{
    return TScriptValue(value);
}

// Given as text because a script integer has 32 signed bits, where 4294967295 would turn into -1.
// CardinalArgument reads the text back unchanged.
TScriptValue CardinalResult(uint32_t value)
{
    return TScriptValue(QString::number(value));
}

TScriptValue ObjectResult(const TCallContext& c, TObjectBase* object)
{
    return TScriptValue(c.Parser.Objects.Borrow(object));
}

// Ownership moves into the parser's object table, unlike ObjectResult, which passes a raw pointer.
// The class name is the one stored at registration, which a constructor also receives as its first
// argument.
TScriptValue OwnedObjectResult(const TCallContext& c, std::unique_ptr<TObjectBase> object)
{
    return TScriptValue(c.Parser.Objects.Own(std::move(object), ooParser, c.Func.ClassPtr));
}

TScriptValue Int64Result(const TCallContext& c, int64_t value)
{
    // Both limits are included: 2147483647 stays an integer, and 2147483648 is the first positive
    // value to become floating.
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        return IntegerResult(c, int32_t(value));
    return TScriptValue(double(value));
}

} // namespace native_detail

} // namespace framework
