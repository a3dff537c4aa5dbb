/*
 * Leaves the parsing to SqlParameterNames and keeps the names List already holds.
 */
#include "html/reports/adapters/sql_param_names.h"

#include "platform/data/sql_parameters.h"

void ExtractSQLParamNames(const QString& SQL, QStringList& List)
{
    List += SqlParameterNames(SQL);
}
