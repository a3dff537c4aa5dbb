#include "Libs/firebird/fb_connection.h"

#include "Libs/firebird/fb_api.h"
#include "Libs/firebird/fb_query.h"
#include "Libs/firebird/fb_table.h"
#include "Libs/services/data/sql_builders.h"

#include <algorithm>
#include <utility>

namespace framework {

namespace {

using Firebird::IXpbBuilder;

// The parameter block of an attachment: user, password and UTF-8 texts.
IXpbBuilder* AttachmentParams(TFBStatus& status, const QString& Connection)
{
    IXpbBuilder* dpb = Util()->getXpbBuilder(status.Wrapper(), IXpbBuilder::DPB, nullptr, 0);
    status.Check();
    QString user = ConnectionOption(Connection, QStringLiteral("user"));
    if (user.isEmpty())
        user = QStringLiteral("SYSDBA");
    dpb->insertString(status.Wrapper(), isc_dpb_user_name, user.toUtf8().constData());
    const QString password = ConnectionOption(Connection, QStringLiteral("password"));
    if (!password.isEmpty())
        dpb->insertString(status.Wrapper(), isc_dpb_password, password.toUtf8().constData());
    dpb->insertString(status.Wrapper(), isc_dpb_lc_ctype, "UTF8");
    status.Check();
    return dpb;
}

} // namespace

TFBConnection::TFBConnection(const QString& AConnection, bool Snapshot)
    : TXConnection(AConnection, Snapshot), fSnapshot(Snapshot)
{
}

TFBConnection::~TFBConnection()
{
    FreeObjects();
    Detach();
    // What is left belongs to others now (queries handed out by ReleaseObject, tables
    // and their queries made outside the connection's objects): they may be freed later,
    // and must not reach back into this connection then.
    for (TFBQuery* query : std::exchange(fQueries, {}))
        query->ConnectionFreed();
    for (TFBTable* table : std::exchange(fTables, {}))
        table->ConnectionFreed();
    fGenerator = nullptr;
}

void TFBConnection::SetConnected(bool Value)
{
    if (Value)
        Attachment();
    else
        Detach();
}

Firebird::IAttachment* TFBConnection::Attachment()
{
    if (!fAttachment)
        Attach();
    return fAttachment;
}

// A database file (a name without a host part) goes to the embedded engine directly, as
// the dispatcher would send it there too. When the engine cannot attach it, the
// dispatcher does the whole attach as before: it tries the configured providers in turn
// (a local server among them) and gives the failure its usual text.
void TFBConnection::Attach()
{
    TFBStatus status;
    const QByteArray database = ConnectionDatabase(Connection).toUtf8();
    if (Firebird::IProvider* engine = database.contains(':') ? nullptr : EngineProvider()) {
        IXpbBuilder* engineDpb = AttachmentParams(status, Connection);
        // The dispatcher says so for the engine: the name is UTF-8 already.
        engineDpb->insertTag(status.Wrapper(), isc_dpb_utf8_filename);
        fAttachment = engine->attachDatabase(status.Wrapper(), database.constData(),
                                             engineDpb->getBufferLength(status.Wrapper()),
                                             engineDpb->getBuffer(status.Wrapper()));
        engineDpb->dispose();
        if (status.Failed())
            fAttachment = nullptr;
        status.Clear();
    }
    if (!fAttachment) {
        IXpbBuilder* dpb = AttachmentParams(status, Connection);
        Firebird::IProvider* provider = Master()->getDispatcher();
        fAttachment = provider->attachDatabase(status.Wrapper(), database.constData(),
                                               dpb->getBufferLength(status.Wrapper()), dpb->getBuffer(status.Wrapper()));
        dpb->dispose();
        provider->release();
        if (status.Failed())
            fAttachment = nullptr;
    }
    Check(status);
}

// The queries give back their transactions and statements first, since the engine keeps
// an attachment with open transactions.
void TFBConnection::Detach()
{
    for (TFBQuery* query : fQueries)
        query->Release();
    if (!fAttachment)
        return;
    TFBStatus status;
    fAttachment->detach(status.Wrapper());
    if (status.Failed())
        fAttachment->release();
    fAttachment = nullptr;
}

void TFBConnection::Check(TFBStatus& Status)
{
    if (!Status.Failed())
        return;
    QString text = Status.Text();
    Status.Clear();
    if (OnGetException())
        text = OnGetException()(text);
    throw EDatabaseError(text);
}

void TFBConnection::RemoveTable(TFBTable* Table)
{
    fTables.erase(std::remove(fTables.begin(), fTables.end(), Table), fTables.end());
}

void TFBConnection::RemoveQuery(TFBQuery* Query)
{
    fQueries.erase(std::remove(fQueries.begin(), fQueries.end(), Query), fQueries.end());
    if (Query == fGenerator)
        fGenerator = nullptr;
}

TXQuery* TFBConnection::CreateQuery(bool ForUpdate)
{
    return Own(std::make_unique<TFBQuery>(*this, ForUpdate));
}

TXQuery* TFBConnection::CreateDataset(bool Unidirectional, bool ForUpdate)
{
    return Own(std::make_unique<TFBDataSetQuery>(*this, ForUpdate, Unidirectional));
}

TXTable* TFBConnection::CreateTable(const QString& ATableName)
{
    return Own(std::make_unique<TFBTable>(ATableName, *this));
}

// On a query of its own, so that the read and write queries keep their results.
QString TFBConnection::GenID(const QString& Sequence, int32_t Addent)
{
    if (!IsSQLIdentifier(Sequence))
        throw EDatabaseError(QStringLiteral("\"%1\" is not a sequence name").arg(Sequence));
    if (!fGenerator)
        fGenerator = static_cast<TFBQuery*>(CreateQuery(true));
    const QString value = fGenerator->Select(QStringLiteral("select gen_id(%1, %2) from rdb$database").arg(Sequence).arg(Addent));
    fGenerator->Commit();
    return value;
}

void TFBConnection::CheckConnect()
{
    if (!fAttachment) {
        Attach();
        return;
    }
    TFBStatus status;
    fAttachment->ping(status.Wrapper());
    Check(status);
}

void TFBConnection::CloseStatements()
{
    for (TFBQuery* query : fQueries)
        query->Close();
}

void CreateFBDatabase(const QString& Connection, bool ForcedWrites)
{
    TFBStatus status;
    IXpbBuilder* dpb = AttachmentParams(status, Connection);
    dpb->insertInt(status.Wrapper(), isc_dpb_force_write, ForcedWrites ? 1 : 0);
    dpb->insertString(status.Wrapper(), isc_dpb_set_db_charset, "UTF8");
    dpb->insertInt(status.Wrapper(), isc_dpb_sql_dialect, 3);
    Firebird::IProvider* provider = Master()->getDispatcher();
    Firebird::IAttachment* attachment =
        provider->createDatabase(status.Wrapper(), ConnectionDatabase(Connection).toUtf8().constData(),
                                 dpb->getBufferLength(status.Wrapper()), dpb->getBuffer(status.Wrapper()));
    dpb->dispose();
    provider->release();
    status.Check();
    attachment->detach(status.Wrapper());
    status.Check();
}

void DropFBDatabase(const QString& Connection)
{
    TFBStatus status;
    IXpbBuilder* dpb = AttachmentParams(status, Connection);
    Firebird::IProvider* provider = Master()->getDispatcher();
    Firebird::IAttachment* attachment =
        provider->attachDatabase(status.Wrapper(), ConnectionDatabase(Connection).toUtf8().constData(),
                                 dpb->getBufferLength(status.Wrapper()), dpb->getBuffer(status.Wrapper()));
    dpb->dispose();
    provider->release();
    status.Check();
    attachment->dropDatabase(status.Wrapper());
    if (status.Failed()) {
        const QString text = status.Text();
        status.Clear();
        attachment->detach(status.Wrapper());
        throw EDatabaseError(text);
    }
}

} // namespace framework
