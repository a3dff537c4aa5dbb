/*
 * Runs SQL statements on a Firebird attachment and gives their rows as text, variants or typed
 * values. SetSQL rewrites the named parameters, Prepare makes the statement and describes its
 * columns, and Execute packs the values into a message, opens a cursor or runs the statement, and
 * calls Executed with the first row in place. Fetch then fills one row buffer, fRow, from the
 * cursor, a read-ahead reader or rows held in memory, and the reading methods decode that buffer
 * by the offsets in fColumns. TFBDataSetQuery passes the result on to a data set.
 */
#include "Libs/firebird/fb_query.h"

#include "Libs/firebird/fb_api.h"
#include "Libs/firebird/fb_connection.h"
#include "Libs/firebird/fb_data_set.h"
#include "Libs/firebird/fb_read_ahead.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/conversions.h"
#include "platform/data/sql_parameters.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cstring>
#include <system_error>

namespace framework {

namespace {

using Firebird::IStatus;

constexpr unsigned CharSetOctets = 1;
constexpr unsigned CharSetUtf8 = 4;
// The longest text the engine takes in a parameter that is not a blob.
constexpr qsizetype MaxTextParam = 32765;
// Julian day number of 17 November 1858, the engine's day 0.
constexpr qint64 JulianDayShift = 2400001;
// Rows a cursor's reader takes one fetch at a time before the rest is fetched ahead: most
// results end before, and pay no thread for it.
constexpr int32_t ReadAheadAfter = 512;

// Data definitions and execute blocks take no parameters of ours: their bodies name
// their own variables with ":".
bool HasBody(const QString& code)
{
    // Anchored at the start, so a select that mentions create further on keeps its parameters.
    static const QRegularExpression body(QStringLiteral("^\\s*(create|alter|recreate|execute\\s+block)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return body.match(code).hasMatch();
}

// The statement as the engine takes it: every ":name" outside literals, quoted names and
// comments becomes "?"; Names receives the names in order.
QString EngineSQL(const QString& sql, QStringList& Names)
{
    // With a body Names stays empty, so fParams is empty too and a ":name" reaches the engine as
    // written.
    if (HasBody(SqlCodeOnly(sql)))
        return sql;
    Names += SqlParameterNames(sql);
    return ReplaceSqlParameters(sql);
}

// Copies the bytes instead of casting the pointer, so the value's place in the byte buffer needs
// no alignment. T must be the type the message holds, as its size decides how much is read.
template <class T>
T Read(const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T>
void Write(unsigned char* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

// A scaled integer as exact decimal text without trailing zeros: 1250 at scale -2 is "12.5".
QString ScaledText(int64_t value, int scale)
{
    if (scale >= 0) {
        // Unscaled, the common case, is the number itself, with no copy made of it.
        QString text = QString::number(value);
        if (scale > 0 && value != 0)
            text += QString(scale, u'0');
        return text;
    }
    const bool negative = value < 0;
    // The magnitude is taken unsigned, since the lowest int64_t has no positive counterpart.
    QString digits = QString::number(negative ? -(unsigned long long)(value) : (unsigned long long)(value));
    // Pads so that at least one digit stands before the point: -5 at scale -2 becomes 005, then
    // 0.05, and the sign makes it -0.05.
    digits = digits.rightJustified(-scale + 1, u'0');
    QString text = digits.left(digits.size() + scale) + u'.' + digits.right(-scale);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return negative && text != QLatin1String("0") ? u'-' + text : text;
}

// Applies the scale by repeated multiplying or dividing by ten, so 1250 at scale -2 gives 12.5.
// The result is a double with its limited precision, where ScaledText keeps all digits.
double Scaled(int64_t value, int scale)
{
    double result = double(value);
    for (int i = 0; i < scale; ++i)
        result *= 10;
    for (int i = 0; i > scale; --i)
        result /= 10;
    return result;
}

QString TwoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

// Adding the shift turns the engine's day into a Julian day: day 15018 is 2415019, shown as
// 30.12.1899.
QString DateText(ISC_DATE date)
{
    const QDate d = QDate::fromJulianDay(qint64(date) + JulianDayShift);
    return TwoDigits(d.day()) + u'.' + TwoDigits(d.month()) + u'.' + QString::number(d.year()).rightJustified(4, u'0');
}

// Gives whole seconds only; the ten-thousandths are cut, not rounded, so 06:00:59.9999 is shown as
// 06:00:59.
QString TimeText(ISC_TIME time)
{
    const unsigned seconds = time / 10000;
    return TwoDigits(int(seconds / 3600)) + u':' + TwoDigits(int(seconds / 60 % 60)) + u':' + TwoDigits(int(seconds % 60));
}

QTime TimeOf(ISC_TIME time)
{
    return QTime::fromMSecsSinceStartOfDay(int(time / 10));
}

// Expects the type code without its null bit, as Prepare stores it. An integer with a negative
// scale has decimals and therefore becomes a float field; blob subtype 1 is text and becomes a
// memo.
TFieldType FieldTypeOf(unsigned type, int scale, int subType)
{
    switch (type) {
    case SQL_SHORT:
        return scale < 0 ? ftFloat : ftSmallint;
    case SQL_LONG:
        return scale < 0 ? ftFloat : ftInteger;
    case SQL_INT64:
        return scale < 0 ? ftFloat : ftLargeint;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return ftFloat;
    case SQL_TIMESTAMP:
        return ftDateTime;
    case SQL_TYPE_DATE:
        return ftDate;
    case SQL_TYPE_TIME:
        return ftTime;
    case SQL_TEXT:
    case SQL_VARYING:
        return ftString;
    case SQL_BLOB:
        return subType == 1 ? ftMemo : ftBlob;
    case SQL_BOOLEAN:
        return ftBoolean;
    default:
        return ftUnknown;
    }
}

} // namespace

// TFBConnectionLink

Firebird::IAttachment* TFBConnectionLink::Attachment() const
{
    // After ConnectionFreed has cut the link there is no connection left to ask. With one, the
    // call may attach first, as the connection attaches on first use.
    if (!fConnection)
        throw EDatabaseError(QStringLiteral("The query's connection was freed"));
    return fConnection->Attachment();
}

// A live connection passes the text through its own filter before raising; without one the
// engine's text is raised as it stands. Both ways clear the status first, so it can serve another
// call.
void TFBConnectionLink::Check(TFBStatus& Status) const
{
    if (fConnection) {
        fConnection->Check(Status);
        return;
    }
    if (!Status.Failed())
        return;
    const QString text = Status.Text();
    Status.Clear();
    throw EDatabaseError(text);
}

// TFBQuery

TFBQuery::TFBQuery(TFBConnection& AConnection, bool) : fConnection(AConnection)
{
    Connection = &AConnection;
    AConnection.AddQuery(this);
}

// The handles go back first, then the connection forgets this pointer, which would otherwise
// dangle in its list. After ConnectionFreed there is no list to leave.
TFBQuery::~TFBQuery()
{
    Release();
    if (TFBConnection* connection = fConnection.Get())
        connection->RemoveQuery(this);
}

void TFBQuery::ConnectionFreed()
{
    Release();
    fConnection.Cut();
    Connection = nullptr;
}

// The same text with a live statement keeps the statement, its columns and the parameter values
// set before, so repeated runs are not prepared again. A new text drops them all, and its
// statement is made later by Prepare.
void TFBQuery::SetSQL(const QString& sql)
{
    Close();
    if (sql == fSQL && fStatement)
        return;
    if (fStatement) {
        TFBStatus status;
        fStatement->free(status.Wrapper());
        // A free that succeeds gives up the interface as well, so release is called only after a
        // failure. CloseCursor and Release follow the same pattern.
        if (status.Failed())
            fStatement->release();
        fStatement = nullptr;
    }
    if (fOutput) {
        fOutput->release();
        fOutput = nullptr;
    }
    fColumns.clear();
    fSQL = sql;
    fParamNames.clear();
    fEngineSQL = EngineSQL(sql, fParamNames);
    fParams = QList<QVariant>(fParamNames.size());
}

// Returns the first column of the first row, or an empty string when there is no row. The
// transaction stays open afterwards; TFBConnection::GenID, for one, commits after reading.
QString TFBQuery::Select(const QString& sql)
{
    SetSQL(sql);
    ExecWP({});
    return Empty() ? QString() : FieldValues(0);
}

// A name can stand at several places in the statement, and the loop has no break so that all of
// them get the value: for "a = :x or b = :x" both slots are filled. Only the searched name is
// lowered, so fParamNames must hold lower-case names.
void TFBQuery::SetParam(const QString& Name, const QVariant& Value)
{
    const QString name = Name.toLower();
    bool found = false;
    for (qsizetype i = 0; i < fParamNames.size(); ++i)
        if (fParamNames[i] == name) {
            fParams[i] = Value;
            found = true;
        }
    if (!found)
        throw EDatabaseError(QStringLiteral("Parameter %1 not found").arg(Name));
}

void TFBQuery::SetParamNum(int32_t Index, const QVariant& Value)
{
    if (Index < 0 || Index >= fParams.size())
        throw EDatabaseError(QStringLiteral("Parameter index %1 out of range").arg(Index));
    fParams[Index] = Value;
}

// Prepares the statement if needed, which can also start a transaction. The lowest bit of an
// engine type says that the value may be null and is masked off; an index outside the parameters
// gives 0.
int32_t TFBQuery::ParamType(int32_t Index)
{
    Prepare();
    TFBStatus status;
    Firebird::IMessageMetadata* input = fStatement->getInputMetadata(status.Wrapper());
    fConnection.Check(status);
    const unsigned count = input->getCount(status.Wrapper());
    const int32_t type = Index >= 0 && unsigned(Index) < count ? int32_t(input->getType(status.Wrapper(), unsigned(Index)) & ~1u) : 0;
    input->release();
    fConnection.Check(status);
    return type;
}

QString TFBQuery::ParambyName(const QString& param)
{
    const qsizetype index = fParamNames.indexOf(param.toLower());
    if (index < 0)
        throw EDatabaseError(QStringLiteral("Parameter %1 not found").arg(param));
    return fParams[index].toString();
}

// Started on first need and then shared by prepare, execution and blob access until Commit,
// Rollback or Release ends it.
Firebird::ITransaction* TFBQuery::Transaction()
{
    if (fTransaction)
        return fTransaction;
    // Raises before anything is made when the connection is gone.
    Firebird::IAttachment* attachment = fConnection.Attachment();
    TFBStatus status;
    Firebird::IXpbBuilder* tpb = Util()->getXpbBuilder(status.Wrapper(), Firebird::IXpbBuilder::TPB, nullptr, 0);
    fConnection.Check(status);
    tpb->insertTag(status.Wrapper(), isc_tpb_write);
    if (fConnection.Get()->Snapshot()) {
        // Every statement of the transaction sees the database as it was when it began.
        tpb->insertTag(status.Wrapper(), isc_tpb_concurrency);
    } else {
        tpb->insertTag(status.Wrapper(), isc_tpb_read_committed);
        tpb->insertTag(status.Wrapper(), isc_tpb_rec_version);
    }
    tpb->insertTag(status.Wrapper(), isc_tpb_wait);
    // On a conflicting change the engine waits up to ten seconds for the other transaction before
    // the statement fails.
    tpb->insertInt(status.Wrapper(), isc_tpb_lock_timeout, 10);
    fTransaction = attachment->startTransaction(status.Wrapper(), tpb->getBufferLength(status.Wrapper()),
                                                tpb->getBuffer(status.Wrapper()));
    tpb->dispose();
    if (status.Failed())
        fTransaction = nullptr;
    fConnection.Check(status);
    return fTransaction;
}

void TFBQuery::EndTransaction(bool Commit)
{
    // The cursor lives in the transaction, so it goes first, and held rows go with it. The
    // statement stays prepared, and the next Execute starts a new transaction for it.
    Close();
    if (!fTransaction)
        return;
    TFBStatus status;
    if (Commit) {
        fTransaction->commit(status.Wrapper());
        // A commit that fails leaves the transaction to be rolled back.
        fConnection.Check(status);
    } else {
        fTransaction->rollback(status.Wrapper());
        if (status.Failed())
            fTransaction->release();
    }
    fTransaction = nullptr;
    fConnection.Check(status);
}

void TFBQuery::Commit()
{
    EndTransaction(true);
}

void TFBQuery::Rollback()
{
    EndTransaction(false);
}

// Does nothing while a statement exists. Release leaves the text in fSQL, so a run after it
// prepares the statement again, on a new attachment if the connection was detached.
void TFBQuery::Prepare()
{
    if (fStatement)
        return;
    if (fSQL.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("No SQL statement"));
    Firebird::ITransaction* transaction = Transaction();
    TFBStatus status;
    fStatement = fConnection.Attachment()->prepare(status.Wrapper(), transaction, 0, fEngineSQL.toUtf8().constData(),
                                                   SQL_DIALECT_V6, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    if (status.Failed())
        fStatement = nullptr;
    fConnection.Check(status);
    fOutput = fStatement->getOutputMetadata(status.Wrapper());
    fConnection.Check(status);
    const unsigned count = fOutput->getCount(status.Wrapper());
    fColumns.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        TColumn& column = fColumns[i];
        column.Name = QString::fromUtf8(fOutput->getAlias(status.Wrapper(), i));
        column.Relation = QString::fromUtf8(fOutput->getRelation(status.Wrapper(), i));
        column.Field = QString::fromUtf8(fOutput->getField(status.Wrapper(), i));
        // The null bit is dropped here so that the type switches elsewhere compare plain codes;
        // whether a value is null is read at NullOffset.
        column.Type = fOutput->getType(status.Wrapper(), i) & ~1u;
        column.Scale = fOutput->getScale(status.Wrapper(), i);
        column.SubType = fOutput->getSubType(status.Wrapper(), i);
        column.CharSet = fOutput->getCharSet(status.Wrapper(), i);
        column.Length = fOutput->getLength(status.Wrapper(), i);
        column.Offset = fOutput->getOffset(status.Wrapper(), i);
        column.NullOffset = fOutput->getNullOffset(status.Wrapper(), i);
    }
    // Holds one message, the size the engine writes on a fetch. FetchAllRows and Fetch count held
    // rows in this unit, so the size must not change while rows are held.
    fRow.assign(fOutput->getMessageLength(status.Wrapper()), 0);
    fConnection.Check(status);
}

void TFBQuery::ExecSQL()
{
    Execute(fParams);
}

void TFBQuery::ExecWP(const QList<QVariant>& Params)
{
    Execute(Params);
}

// Ends the earlier result and resets the row state before preparing, so that a statement that
// raises leaves no old row to read. The order of the steps matters: prepare, describe the input,
// declare the types, write the values at the offsets that follow from those types, run, and for a
// select fetch the first row before Executed.
void TFBQuery::Execute(const QList<QVariant>& Values)
{
    Close();
    fLastValues = Values;
    fOnRow = false;
    fEmpty = true;
    fRowNumber = 0;
    fRowsAffected = -1;
    Prepare();
    Firebird::ITransaction* transaction = Transaction();
    TFBStatus status;

    // The input message: each value travels in a type of its own, which the engine
    // converts to the parameter's; texts go as UTF-8, and texts for blobs as new blobs.
    Firebird::IMessageMetadata* input = fStatement->getInputMetadata(status.Wrapper());
    fConnection.Check(status);
    const unsigned count = input->getCount(status.Wrapper());
    // Too many values are refused, while missing ones at the end are sent as null: two values for
    // three parameters leave the third null.
    if (unsigned(Values.size()) > count) {
        input->release();
        throw EDatabaseError(QStringLiteral("%1 values for %2 parameters").arg(Values.size()).arg(count));
    }
    std::vector<QByteArray> texts(count);
    std::vector<unsigned> targetTypes(count);
    Firebird::IMetadataBuilder* builder = input->getBuilder(status.Wrapper());
    fConnection.Check(status);
    for (unsigned i = 0; i < count; ++i) {
        targetTypes[i] = input->getType(status.Wrapper(), i) & ~1u;
        const QVariant value = i < unsigned(Values.size()) ? Values[i] : QVariant();
        // A null keeps the parameter's own type from the input description; only its indicator,
        // written in the second loop, matters.
        if (!value.isValid() || value.isNull())
            continue;
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            // The added 1 is the null bit. Integers and booleans travel as 64 bits, so a single
            // write serves them, and the scale is set to 0 because the parameter's own may differ.
            builder->setType(status.Wrapper(), i, SQL_INT64 + 1);
            builder->setLength(status.Wrapper(), i, sizeof(ISC_INT64));
            builder->setScale(status.Wrapper(), i, 0);
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            builder->setType(status.Wrapper(), i, SQL_DOUBLE + 1);
            builder->setLength(status.Wrapper(), i, sizeof(double));
            builder->setScale(status.Wrapper(), i, 0);
            break;
        case QMetaType::QDateTime:
            builder->setType(status.Wrapper(), i, SQL_TIMESTAMP + 1);
            builder->setLength(status.Wrapper(), i, sizeof(ISC_TIMESTAMP));
            break;
        case QMetaType::QDate:
            builder->setType(status.Wrapper(), i, SQL_TYPE_DATE + 1);
            builder->setLength(status.Wrapper(), i, sizeof(ISC_DATE));
            break;
        // Text is the fallback for other types; a QTime, for instance, goes as its string. For a
        // blob parameter the declared type is left alone, because the second loop writes a blob id
        // there and not the text.
        default:
            texts[i] = value.toString().toUtf8();
            if (targetTypes[i] == SQL_BLOB)
                break;
            // The limit is on UTF-8 bytes, not characters: 20000 Cyrillic letters take 40000 bytes
            // and are refused.
            if (texts[i].size() > MaxTextParam) {
                builder->release();
                input->release();
                throw EDatabaseError(QStringLiteral("Parameter %1 holds %2 bytes of text, more than %3")
                                         .arg(i)
                                         .arg(texts[i].size())
                                         .arg(MaxTextParam));
            }
            builder->setType(status.Wrapper(), i, SQL_VARYING + 1);
            // An empty text still declares one byte of room; the length written before it says 0.
            builder->setLength(status.Wrapper(), i, unsigned(std::max<qsizetype>(texts[i].size(), 1)));
            builder->setCharSet(status.Wrapper(), i, CharSetUtf8);
            break;
        }
    }
    // The offsets depend on the types just declared, so the buffer is sized and filled only now,
    // in a second loop whose type cases must match those of the first.
    Firebird::IMessageMetadata* message = builder->getMetadata(status.Wrapper());
    builder->release();
    input->release();
    fConnection.Check(status);
    std::vector<unsigned char> buffer(message->getMessageLength(status.Wrapper()), 0);
    for (unsigned i = 0; i < count && !status.Failed(); ++i) {
        unsigned char* at = buffer.data() + message->getOffset(status.Wrapper(), i);
        const QVariant value = i < unsigned(Values.size()) ? Values[i] : QVariant();
        const bool null = !value.isValid() || value.isNull();
        // The indicator is a short: -1 marks a null, 0 a value. For a null the bytes at the
        // value's offset stay zero.
        Write<short>(buffer.data() + message->getNullOffset(status.Wrapper(), i), null ? -1 : 0);
        if (null)
            continue;
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            Write<ISC_INT64>(at, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            Write<double>(at, value.toDouble());
            break;
        case QMetaType::QDateTime: {
            const QDateTime when = value.toDateTime();
            ISC_TIMESTAMP stamp;
            stamp.timestamp_date = ISC_DATE(when.date().toJulianDay() - JulianDayShift);
            // Milliseconds times ten give the engine's ten-thousandths: 06:00 is 21600000 ms and
            // 216000000 ticks.
            stamp.timestamp_time = ISC_TIME(when.time().msecsSinceStartOfDay()) * 10;
            Write<ISC_TIMESTAMP>(at, stamp);
            break;
        }
        case QMetaType::QDate:
            Write<ISC_DATE>(at, ISC_DATE(value.toDate().toJulianDay() - JulianDayShift));
            break;
        default:
            if (targetTypes[i] == SQL_BLOB) {
                ISC_QUAD id{};
                // A blob parameter carries only an id, so the text is first written to a new blob
                // in the same transaction. A failure stops the segment loop and, through its
                // condition, the loop over the parameters.
                Firebird::IBlob* blob = fConnection.Attachment()->createBlob(status.Wrapper(), transaction, &id, 0, nullptr);
                if (status.Failed())
                    break;
                // Segments are at most 64 KB.
                for (qsizetype from = 0; from < texts[i].size() && !status.Failed(); from += 32768)
                    blob->putSegment(status.Wrapper(), unsigned(std::min<qsizetype>(32768, texts[i].size() - from)),
                                     texts[i].constData() + from);
                if (status.Failed()) {
                    blob->release();
                    break;
                }
                blob->close(status.Wrapper());
                Write<ISC_QUAD>(at, id);
            } else {
                // A varying text is a two-byte length followed by the bytes, without a terminator.
                Write<unsigned short>(at, (unsigned short)texts[i].size());
                std::memcpy(at + sizeof(unsigned short), texts[i].constData(), size_t(texts[i].size()));
            }
            break;
        }
    }
    if (status.Failed()) {
        message->release();
        fConnection.Check(status);
    }

    const unsigned type = fStatement->getType(status.Wrapper());
    if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd) {
        fCursor = fStatement->openCursor(status.Wrapper(), transaction, message, buffer.data(), nullptr, 0);
        message->release();
        if (status.Failed())
            fCursor = nullptr;
        fConnection.Check(status);
        // A held result is read whole before its first row is taken. Either way one row is fetched
        // here, so fEmpty is known as soon as Execute returns.
        if (fFetchAll)
            FetchAllRows();
        Fetch();
        fEmpty = !fOnRow;
    } else {
        // A statement with output columns that is not a select, such as a single-row insert with
        // returning, puts its row straight into fRow. There is no cursor, so Next leaves that row
        // and ends.
        const bool returns = !fColumns.empty();
        fStatement->execute(status.Wrapper(), transaction, message, buffer.data(), returns ? fOutput : nullptr,
                            returns ? fRow.data() : nullptr);
        message->release();
        fConnection.Check(status);
        fOnRow = returns;
        fEmpty = !returns;
        fRowNumber = returns ? 1 : 0;
        fRowsAffected = int32_t(fStatement->getAffectedRecords(status.Wrapper()));
        // The statement has already run, so a count that could not be read raises nothing.
        status.Clear();
    }
    // TFBDataSetQuery fills its data set in this call, which relies on the first row and fColumns
    // being in place.
    Executed();
}

// Runs the last select with the values it was run with, not with parameters set since. Without
// Snapshot the second run can bring other rows, as it sees what was committed meanwhile. Other
// statements are refused, because running them again would repeat their changes.
void TFBQuery::RunAgain()
{
    if (!fStatement)
        throw EDatabaseError(QStringLiteral("No SQL statement"));
    TFBStatus status;
    const unsigned type = fStatement->getType(status.Wrapper());
    fConnection.Check(status);
    if (type != isc_info_sql_stmt_select && type != isc_info_sql_stmt_select_for_upd)
        throw EDatabaseError(QStringLiteral("Only a select runs again to go back to its first row"));
    Execute(QList<QVariant>(fLastValues));
}

// Reads the whole result into fHeldRows and ends the cursor.
void TFBQuery::FetchAllRows()
{
    TFBStatus status;
    for (;;) {
        const int result = fCursor->fetchNext(status.Wrapper(), fRow.data());
        if (status.Failed()) {
            fHeldRows = {};
            fHeldCount = 0;
            fConnection.Check(status);
        }
        if (result != IStatus::RESULT_OK)
            break;
        // Rows lie one after another as raw messages, so row n, counted from 0, starts at n *
        // fRow.size(). Blob columns hold only their ids; the contents are still read later through
        // the transaction.
        fHeldRows.insert(fHeldRows.end(), fRow.begin(), fRow.end());
        ++fHeldCount;
    }
    CloseCursor();
    // Set after the loop, which a failed fetch leaves by raising, so a partial result is not
    // offered as a whole one.
    fHoldsRows = true;
    fHeldNext = 0;
}

// Puts the next row in fRow and sets fOnRow, from one of three sources: held rows, the read-ahead
// reader or a direct fetch. fRowNumber grows only when a row came, so at the end it stays at the
// last row's number.
void TFBQuery::Fetch()
{
    if (fHoldsRows) {
        fOnRow = fHeldNext < fHeldCount;
        if (fOnRow) {
            std::memcpy(fRow.data(), fHeldRows.data() + fHeldNext * fRow.size(), fRow.size());
            ++fHeldNext;
            ++fRowNumber;
        }
        return;
    }
    if (!fCursor) {
        fOnRow = false;
        return;
    }
    // A reader that went this far is reading a long result: the rest is fetched ahead.
    if (fReadAheadWanted && !fReadAhead && fRowNumber >= ReadAheadAfter)
        StartReadAhead();
    if (fReadAhead) {
        fOnRow = fReadAhead->Next(fRow.data());
        // The end and a failure both come back as false; the reader's status tells them apart.
        if (!fOnRow) {
            fConnection.Check(fReadAhead->Status());
            return;
        }
        ++fRowNumber;
        return;
    }
    // One status is kept for direct fetches, which saves making one per row.
    if (!fFetchStatus)
        fFetchStatus = std::make_unique<TFBStatus>();
    TFBStatus& status = *fFetchStatus;
    const int result = fCursor->fetchNext(status.Wrapper(), fRow.data());
    fConnection.Check(status);
    fOnRow = result == IStatus::RESULT_OK;
    if (fOnRow)
        ++fRowNumber;
}

void TFBQuery::StartReadAhead()
{
    try {
        fReadAhead = std::make_unique<TFBReadAhead>(*fCursor, fRow.size());
    } catch (const std::system_error&) {
        // No thread to spare: the rows keep coming one fetch at a time.
        fReadAheadWanted = false;
    }
}

// Moves only from a row: once past the end, further calls stay there and do not ask the engine
// again.
bool TFBQuery::Next()
{
    if ((fCursor || fHoldsRows) && fOnRow)
        Fetch();
    else
        fOnRow = false;
    return fOnRow;
}

void TFBQuery::CloseCursor()
{
    if (!fCursor)
        return;
    // The reader was built on this cursor, so it must be gone before the cursor is closed.
    fReadAhead.reset();
    TFBStatus status;
    fCursor->close(status.Wrapper());
    if (status.Failed())
        fCursor->release();
    fCursor = nullptr;
}

// Ends the result but keeps the statement and the transaction. Held rows are dropped first, since
// their cursor is closed already and the early return below would skip them. A single row from a
// statement without a cursor is neither, so it stays readable, even after Commit.
void TFBQuery::Close()
{
    if (fHoldsRows) {
        fHoldsRows = false;
        fHeldRows = {};
        fHeldCount = 0;
        fHeldNext = 0;
        fOnRow = false;
    }
    if (!fCursor)
        return;
    CloseCursor();
    fOnRow = false;
}

// Gives back the cursor first, then the transaction, the statement and its output description.
// Failures are not raised, since this runs in destructors and while the connection detaches. The
// SQL text and the parameters stay, so the query can run again if its connection still exists.
void TFBQuery::Release()
{
    Close();
    TFBStatus status;
    if (fTransaction) {
        fTransaction->rollback(status.Wrapper());
        if (status.Failed())
            fTransaction->release();
        fTransaction = nullptr;
        status.Clear();
    }
    if (fStatement) {
        fStatement->free(status.Wrapper());
        if (status.Failed())
            fStatement->release();
        fStatement = nullptr;
    }
    if (fOutput) {
        fOutput->release();
        fOutput = nullptr;
    }
}

void TFBQuery::CheckColumn(int32_t index) const
{
    if (index < 0 || size_t(index) >= fColumns.size())
        throw EDatabaseError(QStringLiteral("Column index %1 out of range").arg(index));
}

// Without a current row this is true, because fRow may still hold the bytes of an earlier one.
// That is why the readers give empty values after the end instead of stale ones.
bool TFBQuery::IsNull(const TColumn& column) const
{
    return !fOnRow || Read<short>(fRow.data() + column.NullOffset) != 0;
}

QString TFBQuery::BlobText(const TColumn& column)
{
    ISC_QUAD id = Read<ISC_QUAD>(fRow.data() + column.Offset);
    TFBStatus status;
    Firebird::IBlob* blob = fConnection.Attachment()->openBlob(status.Wrapper(), Transaction(), &id, 0, nullptr);
    fConnection.Check(status);
    QByteArray bytes;
    char segment[32768];
    for (;;) {
        unsigned length = 0;
        const int result = blob->getSegment(status.Wrapper(), sizeof segment, segment, &length);
        // RESULT_SEGMENT means that the segment was longer than the buffer: this part counts, and
        // the next call brings more of it. Other results are the end or a failure, told apart by
        // the status after the loop.
        if (result == IStatus::RESULT_OK || result == IStatus::RESULT_SEGMENT)
            bytes.append(segment, qsizetype(length));
        else
            break;
    }
    if (status.Failed()) {
        blob->release();
        fConnection.Check(status);
    }
    blob->close(status.Wrapper());
    // Subtype 1 is text in UTF-8; the bytes of other blobs map one to one to Latin-1 characters,
    // so the caller can get them back.
    return column.SubType == 1 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// Null and an empty text both come out as an empty string here; a caller that must tell them apart
// needs Value, which gives an invalid variant for null.
QString TFBQuery::Text(const TColumn& column)
{
    if (IsNull(column))
        return QString();
    const unsigned char* at = fRow.data() + column.Offset;
    switch (column.Type) {
    case SQL_VARYING: {
        const unsigned short length = Read<unsigned short>(at);
        const char* bytes = reinterpret_cast<const char*>(at + sizeof(unsigned short));
        return column.CharSet == CharSetOctets ? QString::fromLatin1(bytes, length) : QString::fromUtf8(bytes, length);
    }
    case SQL_TEXT: {
        qsizetype length = column.Length;
        const char* bytes = reinterpret_cast<const char*>(at);
        // Fixed-length texts come padded with blanks.
        while (length > 0 && bytes[length - 1] == ' ')
            --length;
        return column.CharSet == CharSetOctets ? QString::fromLatin1(bytes, length) : QString::fromUtf8(bytes, length);
    }
    case SQL_SHORT:
        return ScaledText(Read<short>(at), column.Scale);
    case SQL_LONG:
        return ScaledText(Read<ISC_LONG>(at), column.Scale);
    case SQL_INT64:
        return ScaledText(Read<ISC_INT64>(at), column.Scale);
    case SQL_FLOAT:
        return FloatToStr(Read<float>(at));
    case SQL_DOUBLE:
        return FloatToStr(Read<double>(at));
    case SQL_TIMESTAMP: {
        const auto stamp = Read<ISC_TIMESTAMP>(at);
        return DateText(stamp.timestamp_date) + u' ' + TimeText(stamp.timestamp_time);
    }
    case SQL_TYPE_DATE:
        return DateText(Read<ISC_DATE>(at));
    case SQL_TYPE_TIME:
        return TimeText(Read<ISC_TIME>(at));
    case SQL_BOOLEAN:
        return Read<unsigned char>(at) ? QStringLiteral("True") : QStringLiteral("False");
    case SQL_BLOB:
        return BlobText(column);
    default:
        return QString();
    }
}

// Unscaled 16- and 32-bit integers become int and 64-bit ones qlonglong; a scaled one becomes a
// double, so 1250 at scale -2 is 12.5. Kinds without a case of their own, texts and blobs among
// them, are given as Text makes them.
QVariant TFBQuery::Value(int32_t index)
{
    CheckColumn(index);
    const TColumn& column = fColumns[size_t(index)];
    if (IsNull(column))
        return QVariant();
    const unsigned char* at = fRow.data() + column.Offset;
    switch (column.Type) {
    case SQL_SHORT:
        return column.Scale ? QVariant(Scaled(Read<short>(at), column.Scale)) : QVariant(int(Read<short>(at)));
    case SQL_LONG:
        return column.Scale ? QVariant(Scaled(Read<ISC_LONG>(at), column.Scale)) : QVariant(int(Read<ISC_LONG>(at)));
    case SQL_INT64:
        return column.Scale ? QVariant(Scaled(Read<ISC_INT64>(at), column.Scale))
                            : QVariant(qlonglong(Read<ISC_INT64>(at)));
    case SQL_FLOAT:
        return QVariant(double(Read<float>(at)));
    case SQL_DOUBLE:
        return QVariant(Read<double>(at));
    case SQL_TIMESTAMP: {
        const auto stamp = Read<ISC_TIMESTAMP>(at);
        return QVariant(QDateTime(QDate::fromJulianDay(qint64(stamp.timestamp_date) + JulianDayShift),
                                  TimeOf(stamp.timestamp_time)));
    }
    case SQL_TYPE_DATE:
        return QVariant(QDate::fromJulianDay(qint64(Read<ISC_DATE>(at)) + JulianDayShift));
    case SQL_TYPE_TIME:
        return QVariant(TimeOf(Read<ISC_TIME>(at)));
    case SQL_BOOLEAN:
        return QVariant(Read<unsigned char>(at) != 0);
    default:
        return QVariant(Text(column));
    }
}

// What the typed reads share: false for a column that is not there, the type's empty
// value for a null, and otherwise what Convert(column, at, Result) makes of the value at
// `at`, which says whether the column's kind converts at all.
template <class T, class Convert>
bool TFBQuery::ReadTyped(int32_t index, T& Result, Convert&& convert)
{
    if (index < 0 || size_t(index) >= fColumns.size())
        return false;
    const TColumn& column = fColumns[size_t(index)];
    if (IsNull(column)) {
        Result = T();
        return true;
    }
    return convert(column, fRow.data() + column.Offset, Result);
}

// Scaled numbers go through double here, as in Value, and not through ScaledText. Dates, times and
// booleans that are not null return false with Result untouched, which leaves their format to the
// caller.
bool TFBQuery::ReadString(int32_t index, QString& Result)
{
    return ReadTyped(index, Result, [this](const TColumn& column, const unsigned char* at, QString& Out) {
        switch (column.Type) {
        case SQL_SHORT:
            Out = column.Scale ? FloatToStr(Scaled(Read<short>(at), column.Scale))
                                : QString::number(Read<short>(at));
            return true;
        case SQL_LONG:
            Out = column.Scale ? FloatToStr(Scaled(Read<ISC_LONG>(at), column.Scale))
                                : QString::number(Read<ISC_LONG>(at));
            return true;
        case SQL_INT64:
            Out = column.Scale ? FloatToStr(Scaled(Read<ISC_INT64>(at), column.Scale))
                                : QString::number(qlonglong(Read<ISC_INT64>(at)));
            return true;
        case SQL_FLOAT:
            Out = FloatToStr(double(Read<float>(at)));
            return true;
        case SQL_DOUBLE:
            Out = FloatToStr(Read<double>(at));
            return true;
        case SQL_TEXT:
        case SQL_VARYING:
        case SQL_BLOB:
            Out = Text(column);
            return true;
        default:
            return false;
        }
    });
}

// Scaled returns the plain number at scale 0, so integers need no separate case for it. Text
// columns go through StrToFloat, while dates and booleans that are not null return false.
bool TFBQuery::ReadFloat(int32_t index, double& Result)
{
    return ReadTyped(index, Result, [this](const TColumn& column, const unsigned char* at, double& Out) {
        switch (column.Type) {
        case SQL_SHORT:
            Out = Scaled(Read<short>(at), column.Scale);
            return true;
        case SQL_LONG:
            Out = Scaled(Read<ISC_LONG>(at), column.Scale);
            return true;
        case SQL_INT64:
            Out = Scaled(Read<ISC_INT64>(at), column.Scale);
            return true;
        case SQL_FLOAT:
            Out = double(Read<float>(at));
            return true;
        case SQL_DOUBLE:
            Out = Read<double>(at);
            return true;
        case SQL_TEXT:
        case SQL_VARYING:
        case SQL_BLOB:
            Out = StrToFloat(Text(column));
            return true;
        default:
            return false;
        }
    });
}

bool TFBQuery::ReadInteger(int32_t index, int32_t& Result)
{
    return ReadTyped(index, Result, [this](const TColumn& column, const unsigned char* at, int32_t& Out) {
        switch (column.Type) {
        // Scaled and 64-bit values take the variant's own conversion.
        case SQL_SHORT:
            if (column.Scale)
                return false;
            Out = Read<short>(at);
            return true;
        case SQL_LONG:
            if (column.Scale)
                return false;
            Out = Read<ISC_LONG>(at);
            return true;
        case SQL_TEXT:
        case SQL_VARYING:
        case SQL_BLOB:
            Out = StrToInt(Text(column));
            return true;
        default:
            return false;
        }
    });
}

// Asks for read-ahead while the rows are written out. The TDone object withdraws the wish on
// return and on an exception alike; a reader already started stays until the cursor closes.
std::unique_ptr<TXMLNode> TFBQuery::AsRowdata(int32_t Limit)
{
    fReadAheadWanted = true;
    struct TDone
    {
        bool& Wanted;
        ~TDone() { Wanted = false; }
    } done{fReadAheadWanted};
    return TXQuery::AsRowdata(Limit);
}

int32_t TFBQuery::FieldCount()
{
    return int32_t(fColumns.size());
}

QString TFBQuery::FieldValues(int32_t index)
{
    CheckColumn(index);
    return Text(fColumns[size_t(index)]);
}

// A date gives whole platform days, a time alone the fraction of a day: 06:00 is 0.25. Null gives
// 0, which is also what 30.12.1899 gives.
TDateTime TFBQuery::AsDateTime(int32_t index)
{
    CheckColumn(index);
    const TColumn& column = fColumns[size_t(index)];
    if (IsNull(column))
        return 0;
    const unsigned char* at = fRow.data() + column.Offset;
    switch (column.Type) {
    case SQL_TIMESTAMP: {
        const auto stamp = Read<ISC_TIMESTAMP>(at);
        return DecodeFBTimestamp(stamp.timestamp_date, stamp.timestamp_time);
    }
    case SQL_TYPE_DATE:
        return DecodeFBDate(Read<ISC_DATE>(at));
    case SQL_TYPE_TIME:
        return DecodeFBTime(Read<ISC_TIME>(at));
    default:
        return AsFloat(index);
    }
}

// Null gives 0, but a text that is not a number raises EConvertError instead of passing for 0.
double TFBQuery::AsFloat(int32_t index)
{
    const QVariant value = Value(index);
    if (!value.isValid())
        return 0;
    bool ok = false;
    const double result = value.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(value.toString()));
    return result;
}

int32_t TFBQuery::AsInteger(int32_t index)
{
    const QVariant value = Value(index);
    if (!value.isValid())
        return 0;
    bool ok = false;
    const qlonglong result = value.toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(value.toString()));
    return int32_t(result);
}

QString TFBQuery::FieldByName(const QString& f)
{
    const int32_t index = FieldIndex(f);
    if (index < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(f));
    return FieldValues(index);
}

QString TFBQuery::FieldNames(int32_t Index)
{
    CheckColumn(Index);
    return fColumns[size_t(Index)].Name;
}

// The engine counts text lengths in bytes, four to a UTF-8 character, so a varchar(20) has 80 and
// gives 20 here. Other columns give their length in bytes.
int32_t TFBQuery::FieldSize(int32_t Index)
{
    CheckColumn(Index);
    const TColumn& column = fColumns[size_t(Index)];
    if ((column.Type == SQL_TEXT || column.Type == SQL_VARYING) && column.CharSet == CharSetUtf8)
        return int32_t(column.Length / 4);
    return int32_t(column.Length);
}

// Ignores case and returns the first match, so of two columns with the same alias the second is
// reached only by its index. The result is -1 when no column matches.
int32_t TFBQuery::FieldIndex(const QString& FieldName)
{
    for (size_t i = 0; i < fColumns.size(); ++i)
        if (fColumns[i].Name.compare(FieldName, Qt::CaseInsensitive) == 0)
            return int32_t(i);
    return -1;
}

TFieldType TFBQuery::FieldTypes(int32_t i)
{
    CheckColumn(i);
    const TColumn& column = fColumns[size_t(i)];
    return FieldTypeOf(column.Type, column.Scale, column.SubType);
}

// A calculated column has no table or field behind it and gives its alias instead.
QString TFBQuery::FieldOrigin(int32_t Index)
{
    CheckColumn(Index);
    const TColumn& column = fColumns[size_t(Index)];
    if (column.Relation.isEmpty() || column.Field.isEmpty())
        return column.Name;
    return column.Relation + u'.' + column.Field;
}

// TFBDataSetQuery

TFBDataSetQuery::TFBDataSetQuery(TFBConnection& AConnection, bool ForUpdate, bool Unidirectional)
    : TFBQuery(AConnection, ForUpdate)
{
    // One of the two data sets is made, and Dataset and Executed choose by whether fForward is
    // set.
    if (Unidirectional)
        fForward = std::make_unique<TFBForwardDataSet>(*this);
    else
        fDataSet = std::make_unique<TFBDataSet>();
}

TFBDataSetQuery::~TFBDataSetQuery() = default;

TDataSet* TFBDataSetQuery::Dataset()
{
    if (fForward)
        return fForward.get();
    return fDataSet.get();
}

// A select has its first row fetched by now. The forward data set binds to it and reads on later;
// the other is filled from that row to the end, so the query itself stands past its last row
// afterwards. A statement without output columns gives a data set without fields.
void TFBDataSetQuery::Executed()
{
    std::vector<TFBDataSet::TColumn> columns;
    const int32_t count = FieldCount();
    for (int32_t i = 0; i < count; ++i)
        columns.push_back({FieldNames(i), FieldTypes(i), FieldSize(i)});
    if (fForward) {
        fForward->Bind(columns);
        return;
    }
    QList<QList<QVariant>> rows;
    while (!Eof()) {
        QList<QVariant> row;
        row.reserve(count);
        for (int32_t i = 0; i < count; ++i)
            row.append(Value(i));
        rows.append(row);
        Next();
    }
    fDataSet->Load(columns, std::move(rows));
}

} // namespace framework
