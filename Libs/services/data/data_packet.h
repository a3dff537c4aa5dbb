#pragma once

#include "Libs/services/script/script_function.h"
#include "Libs/services/script/script_value.h"
#include "platform/data/data_set.h"

#include <QString>
#include <cstdint>
#include <memory>

class TDataSet;
class TXMLNode;

namespace framework {

class TParser;
class TXQuery;

// DATAPACKET, the framework's XML form of a row set: METADATA/FIELDS with a FIELD per
// column, then ROWDATA with an R per row whose attributes are the row's non-empty
// values. Every writer answers a new tree that the caller owns; when the data set or
// the driver fails part-way, the error passes through and the partial tree is freed.

// The SQL type of a field type: "varchar(<Size>)", "integer", "double precision",
// "BIGINT", "date", "time", "timestamp", "BLOB" or "unknown_type".
QString FieldTypeToSQLType(TFieldType FieldType, int32_t Size);

// DATAPACKET Version="1.0" describing the visible fields (name, caption, fieldtype,
// sqltype, width) with the rows of DataSetToXMLRows.
std::unique_ptr<TXMLNode> DataSetToXMLPacket(TDataSet& DataSet, int32_t Limit = 0);
// ROWDATA from the current record to the end, or Limit records when Limit is positive;
// the data set is left on the record after the last one written.
std::unique_ptr<TXMLNode> DataSetToXMLRows(TDataSet& DataSet, int32_t Limit = 0);

// ROWDATA of every column from the query's current row on, Limit rows when positive;
// the attribute names are the column names as the driver reports them.
std::unique_ptr<TXMLNode> QueryToXMLRows(TXQuery& Query, int32_t Limit);
// A bare DATAPACKET describing every column (name, sqltype, origin, expression) with
// the rows of QueryToXMLRows.
std::unique_ptr<TXMLNode> QueryToXMLPacket(TXQuery& Query, int32_t Limit);

// Script functions "datasettorowset" and "datasettorowdata": the data set named by the
// argument written as a packet or as its rows; the new node's handle is the result, and
// the script frees it. Other names leave Result Null.
void DataSetScriptFunctions(TParser& Parser, const QString& Name, TVariantParams* Params, int32_t ParamCount,
                            TScriptValue& Result);

} // namespace framework
