/*
 * Runs a declared function and holds the lookups that the compiler shares. A call goes to the
 * library when the declaration names one or has no registered routine, and to the routine
 * otherwise. Type names become numeric codes through a fixed table, and the list of standard
 * functions is a single pointer shared by all parsers.
 */
#include "Libs/services/script/script_function.h"

#include "Libs/services/script/script_error.h"
#include "Libs/services/script_library/script_native.h"

#include <QHash>

namespace framework {

namespace {

TFastList* gStandardProcList = nullptr;

} // namespace

TParserFunc::TParserFunc() = default;

TParserFunc::~TParserFunc()
{
    UnloadLibrary();
}

TScriptValue TParserFunc::Run(TParser& Parser, TVariantParams& Params)
{
    // An "external" declaration always names its library; one without a name and
    // without a routine is a library that cannot be loaded.
    if (!DllName.isEmpty() || !FuncPtr)
        return RunLibrary(Params);
    return FuncPtr->Call(Parser, *this, Params);
}

uint16_t TypeCode(const QString& name)
{
    // Built on the first call and shared afterwards. Several names map to one code, so "tobject"
    // and "integer" both give 3; the match is exact, so "Integer" with a capital raises the error.
    static const QHash<QString, uint16_t> codes = {
        {QStringLiteral("integer"), tcInteger},   {QStringLiteral("tobject"), tcInteger},
        {QStringLiteral("txmlnode"), tcInteger},  {QStringLiteral("tstringlist"), tcInteger},
        {QStringLiteral("tdataset"), tcInteger},  {QStringLiteral("string"), tcString},
        {QStringLiteral("word"), tcWord},         {QStringLiteral("pchar"), tcPChar},
        {QStringLiteral("boolean"), tcBoolean},   {QStringLiteral("tdatetime"), tcDateTime},
        {QStringLiteral("double"), tcDouble},     {QStringLiteral("extended"), tcExtended},
        {QStringLiteral("cardinal"), tcCardinal}, {QStringLiteral("array"), tcArray},
        {QStringLiteral("byte"), tcByte},         {QStringLiteral("char"), tcByte},
    };
    const auto found = codes.constFind(name);
    if (found == codes.constEnd())
        throw EParserError(QStringLiteral("Unknown type '") + name + QLatin1Char('\''));
    return *found;
}

TFastList* StandardProcList()
{
    return gStandardProcList;
}

void SetStandardProcList(TFastList* list)
{
    // Replaces the pointer only; a list set before is not deleted here.
    gStandardProcList = list;
}

} // namespace framework
