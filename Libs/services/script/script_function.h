#pragma once

#include "Libs/services/script/script_value.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <array>
#include <memory>
#include <cstdint>
#include <vector>

template <class T>
class THtPropertyTable;

class TXMLNode;

namespace framework {

class TFastList;
class TNativeRoutine;
class TParser;

// A declaration has at most this many parameters.
constexpr int32_t MaxParams = 15;

using TTypeArray = std::array<uint16_t, MaxParams>;
using TNameArray = std::array<QString, MaxParams>;

// The parameter frame of a call: at least MaxParams values, more when a call passes more
// arguments; the slot after the parameters holds a procedure's "result".
using TVariantParams = std::vector<TScriptValue>;

// A script procedure, a native or library routine declared for scripts, or a standard
// function: its declaration as the compiler read it.
class TParserFunc : public TObjectBase
{
public:
    TParserFunc();
    // Unloads the library an "external" declaration loaded.
    ~TParserFunc() override;
    TParserFunc(const TParserFunc&) = delete;
    TParserFunc& operator=(const TParserFunc&) = delete;

    // Index of the declaration's ttProc token in the script that declared it.
    int32_t TokenIndex = -1;
    // Native or library code rather than script code.
    bool IsExternal = false;
    int32_t ParamCount = 0;
    uint16_t ResultType = 0; // a type code, 0 for none
    TTypeArray ParamTypes{};  // 0 for untyped
    TNameArray ParamNames;
    std::array<TScriptValue, MaxParams> ParamDefaults; // empty when there is none
    // Where native and library calls find their code: the library an "external"
    // declaration loaded on its first call and the function's address in it; the routine
    // of the program that a host registered, the object a registered method is bound to
    // and the class (by the name scripts see) a registered constructor builds.
    void* DllInstance = nullptr;
    void* DllProc = nullptr;
    std::unique_ptr<TNativeRoutine> FuncPtr;
    QString ClassPtr;
    void* ObjectPtr = nullptr;
    // The library and the function in it that an "external" declaration names.
    QString DllName;
    QString FunName;

    // Calls the library function when the declaration names a library, else the
    // registered routine; Params holds the arguments (at least ParamCount of them).
    TScriptValue Run(TParser& Parser, TVariantParams& Params);

    // Its declared fields as one XML element named Tag.
    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TParserFunc>& PropertyTable();

private:
    // The library function's call (script_library.cpp) and the library's release.
    TScriptValue RunLibrary(TVariantParams& Params);
    void UnloadLibrary();
};

// Type codes of the declared types, as native and library calls pass values.
enum : uint16_t {
    tcWord = 2,
    tcInteger = 3,
    tcDouble = 5,
    tcExtended = 6,
    tcDateTime = 7,
    tcPChar = 8,
    tcCardinal = 10,
    tcBoolean = 11,
    tcByte = 17,
    tcString = 256,
    tcArray = 8192
};

// The code of a lower-cased type name; any other name raises EParserError
// "Unknown type '<name>'".
uint16_t TypeCode(const QString& name);

// The functions every parser knows without declaring them. The interpreter's module
// fills one list at start-up; until then there is none and this gives null.
TFastList* StandardProcList();
void SetStandardProcList(TFastList* list);

} // namespace framework
