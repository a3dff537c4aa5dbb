// Functions of shared libraries that scripts declare with "external": the library is
// loaded on the first call (when the host policy allows it), and the arguments go by the
// platform's C calling convention through libffi.
#include "Libs/services/script/script_function.h"

#include "Libs/services/script/script_error.h"
#include "Libs/services/script_library/script_host_policy.h"
#include "Libs/services/script/script_operators.h"

#include <array>
#include <dlfcn.h>
#include <ffi.h>
#include <string>

namespace framework {

namespace {

// The argument of a library function by its code: 32-bit ordinals, a 16-bit word, or a
// zero-terminated UTF-16 copy of the text.
struct TLibraryArgs
{
    std::array<ffi_type*, MaxParams> Types{};
    std::array<void*, MaxParams> Values{};
    std::array<int32_t, MaxParams> Ordinals{};
    std::array<uint16_t, MaxParams> Words{};
    std::array<std::u16string, MaxParams> Texts;
    std::array<const char16_t*, MaxParams> Pointers{};
};

int32_t Ordinal(uint16_t code, const TScriptValue& value)
{
    if (code == tcBoolean)
        return ValueToBoolean(value) ? 1 : 0;
    if (code == tcByte) {
        if (const QString* text = value.IfString())
            return text->isEmpty() ? 0 : int32_t(text->at(0).unicode());
    }
    if (value.Kind() == vkBoolean)
        return value.AsBoolean() ? 1 : 0;
    return ValueToInteger(value);
}

ffi_type* ResultFfiType(uint16_t code)
{
    switch (code) {
    case 0:
        return &ffi_type_void;
    case tcWord:
        return &ffi_type_uint16;
    case tcInteger:
        return &ffi_type_sint32;
    case tcBoolean:
        return &ffi_type_uint8;
    default:
        return nullptr;
    }
}

} // namespace

void TParserFunc::UnloadLibrary()
{
    if (DllInstance)
        dlclose(DllInstance);
    DllInstance = nullptr;
    DllProc = nullptr;
}

TScriptValue TParserFunc::RunLibrary(TVariantParams& Params)
{
    // Asked at every call, so that a host that withdraws a library stops its use too.
    RequireLibrary(DllName);
    if (!DllInstance) {
        DllInstance = dlopen(DllName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!DllInstance)
            throw EParserException(QStringLiteral("Can't load library '") + DllName + QLatin1Char('\''));
    }
    if (!DllProc) {
        DllProc = dlsym(DllInstance, FunName.toLocal8Bit().constData());
        if (!DllProc)
            throw Exception(QStringLiteral("Function '") + FunName + QStringLiteral("' not found in module '") + DllName
                            + QLatin1Char('\''));
    }
    ffi_type* resultType = ResultFfiType(ResultType);
    if (!resultType)
        throw Exception(QStringLiteral("Incorrect external function result type"));

    const int32_t count = std::min(ParamCount, MaxParams);
    TLibraryArgs args;
    for (int32_t k = 0; k < count; ++k) {
        const size_t i = size_t(k);
        const uint16_t code = ParamTypes[i];
        const TScriptValue empty;
        const TScriptValue& value = i < Params.size() ? Params[i] : empty;
        switch (code) {
        case tcInteger:
        case tcBoolean:
        case tcByte:
            args.Ordinals[i] = Ordinal(code, value);
            args.Types[i] = &ffi_type_sint32;
            args.Values[i] = &args.Ordinals[i];
            break;
        case tcWord:
            args.Words[i] = uint16_t(Ordinal(code, value));
            args.Types[i] = &ffi_type_uint16;
            args.Values[i] = &args.Words[i];
            break;
        case tcPChar:
            args.Texts[i] = ValueToText(value).toStdU16String();
            args.Pointers[i] = args.Texts[i].c_str();
            args.Types[i] = &ffi_type_pointer;
            args.Values[i] = &args.Pointers[i];
            break;
        default:
            // Text reaches libraries only as "pchar".
            throw Exception(QStringLiteral("Incorrect external function parameter type"));
        }
    }

    ffi_cif cif;
    if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, unsigned(count), resultType, args.Types.data()) != FFI_OK)
        throw Exception(QStringLiteral("The call of function '%1' in module '%2' cannot be prepared")
                            .arg(FunName, DllName));
    ffi_arg result = 0;
    ffi_call(&cif, FFI_FN(DllProc), &result, args.Values.data());
    switch (ResultType) {
    case tcWord:
        return TScriptValue(int32_t(uint16_t(result)));
    case tcInteger:
        return TScriptValue(int32_t(result));
    case tcBoolean:
        return TScriptValue(int32_t(uint8_t(result)));
    default:
        return TScriptValue(int32_t(0));
    }
}

} // namespace framework
