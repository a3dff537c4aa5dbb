/*
 * Gives a query its base behaviour. The operations that need a database raise EAbstractError until
 * a driver overrides them, while SelectWP and AsRowdata are built on top of the others. Since
 * SelectWP works through virtual calls, a driver that supplies SetSQL, ExecWP, Empty and
 * FieldValues gets it without further code.
 */
#include "Libs/services/data/db_query.h"

#include "Libs/services/data/data_packet.h"
#include "Libs/services/xml/xml_node.h"

namespace framework {

// The operations a driver must supply.
void TXQuery::SetSQL(const QString&) { throw EAbstractError(); }
QString TXQuery::GetSQL() { throw EAbstractError(); }
QString TXQuery::Select(const QString&) { throw EAbstractError(); }
void TXQuery::SetParam(const QString&, const QVariant&) { throw EAbstractError(); }
void TXQuery::SetParamNum(int32_t, const QVariant&) { throw EAbstractError(); }
int32_t TXQuery::ParamCount() { throw EAbstractError(); }
int32_t TXQuery::ParamType(int32_t) { throw EAbstractError(); }
QString TXQuery::ParambyName(const QString&) { throw EAbstractError(); }
void TXQuery::Commit() { throw EAbstractError(); }
void TXQuery::Rollback() { throw EAbstractError(); }
void TXQuery::ExecSQL() { throw EAbstractError(); }
void TXQuery::ExecWP(const QList<QVariant>&) { throw EAbstractError(); }
TDataSet* TXQuery::Dataset() { throw EAbstractError(); }
int32_t TXQuery::FieldCount() { throw EAbstractError(); }
QString TXQuery::FieldValues(int32_t) { throw EAbstractError(); }
TDateTime TXQuery::AsDateTime(int32_t) { throw EAbstractError(); }
double TXQuery::AsFloat(int32_t) { throw EAbstractError(); }
int32_t TXQuery::AsInteger(int32_t) { throw EAbstractError(); }
bool TXQuery::Empty() { throw EAbstractError(); }
bool TXQuery::Bof() { throw EAbstractError(); }
bool TXQuery::Eof() { throw EAbstractError(); }
bool TXQuery::Next() { throw EAbstractError(); }
QString TXQuery::FieldByName(const QString&) { throw EAbstractError(); }
QString TXQuery::FieldNames(int32_t) { throw EAbstractError(); }
int32_t TXQuery::FieldSize(int32_t) { throw EAbstractError(); }
int32_t TXQuery::FieldIndex(const QString&) { throw EAbstractError(); }
TFieldType TXQuery::FieldTypes(int32_t) { throw EAbstractError(); }
QString TXQuery::FieldOrigin(int32_t) { throw EAbstractError(); }

// The value is read without a call to Next, so ExecWP must leave the query on the first row. Empty
// is asked first so that no column is read when there is no row.
QString TXQuery::SelectWP(const QString& sql, const QList<QVariant>& Params)
{
    SetSQL(sql);
    ExecWP(Params);
    return Empty() ? QString() : FieldValues(0);
}

// Successive calls continue where the previous one stopped: over 25 rows, three calls with Limit
// 10 write 10, 10 and 5.
std::unique_ptr<TXMLNode> TXQuery::AsRowdata(int32_t Limit)
{
    return QueryToXMLRows(*this, Limit);
}

} // namespace framework
