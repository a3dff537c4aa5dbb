/*
 * Maps type names to type codes and keeps one process-wide pointer to the standard procedure list.
 * The pointer is null until SetStandardProcList is called, so that call has to come before a use
 * of the list. Neither accessor copies or frees the list, and setting a new one leaves the former
 * to whoever made it.
 */
#include "Libs/services/script_function.h"

#include "Libs/services/script_error.h"

#include <QHash>

namespace framework {

namespace {

TFastList* gStandardProcList = nullptr;

} // namespace

uint16_t TypeCode(const QString& name)
{
    // The lookup is exact, so a name must arrive in lower case. Object types share tcInteger
    // because object handles travel as integers, and "char" shares tcByte.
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
    gStandardProcList = list;
}

} // namespace framework
