/*
 * Lets two database users work on one database through a running Firebird server, each with a
 * connection pool. The database is created first, then a private server is started by a script and
 * reports its port, which goes into the connection string. One user inserts and commits a row, the
 * other reads it, and a wrong password must be refused.
 */
#include "Libs/firebird/fb_connection.h"
#include "Libs/services/data/db_pool.h"
#include "support/firebird_database.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fb_server_test {

using namespace framework;

namespace {

// The private server of scripts/firebird-server, stopped with the object.
class TPrivateServer
{
public:
    // Passes the script a folder and the users as NAME:password, then waits up to 60 seconds. The
    // script prints the port on standard output. If it prints none, Port is empty and Error holds
    // what it wrote, so check Port before use.
    explicit TPrivateServer(const QStringList& Users)
    {
        QProcess start;
        start.start(QStringLiteral(HT_FIREBIRD_SERVER_SCRIPT), QStringList({QStringLiteral("start"), fFolder.path()}) + Users);
        start.waitForFinished(60000);
        Port = QString::fromLatin1(start.readAllStandardOutput()).trimmed();
        Error = QString::fromLocal8Bit(start.readAllStandardError());
    }
    // The folder is a member, so it still exists while this body runs, and execute waits for the
    // script to finish before the folder is removed.
    ~TPrivateServer()
    {
        QProcess::execute(QStringLiteral(HT_FIREBIRD_SERVER_SCRIPT), {QStringLiteral("stop"), fFolder.path()});
    }
    // A copy would stop the same server a second time.
    TPrivateServer(const TPrivateServer&) = delete;
    TPrivateServer& operator=(const TPrivateServer&) = delete;

    QString Port;
    QString Error;

private:
    QTemporaryDir fFolder;
};

// The default fills AUTHOR with the inserting user, which shows whose connection wrote the row.
// ALICE and BOB did not create the table and need the grants.
const QString Schema = QStringLiteral(R"(
create table NOTES (AUTHOR varchar(31) default current_user, TEXT varchar(40))^
grant all on NOTES to ALICE^
grant all on NOTES to BOB^
)");

// The database is made and dropped by the embedded engine, while no server has it open.
TEST(FBServer, TwoUsersShareADatabaseThroughTheServer)
{
    TTestDatabase db{Schema};
    TPrivateServer server({QStringLiteral("ALICE:alice-pw"), QStringLiteral("BOB:b'ob")});
    ASSERT_FALSE(server.Port.isEmpty()) << server.Error.toStdString();
    const QString database = QStringLiteral("127.0.0.1/") + server.Port + u':' + db.Path();

    TXConnectionPool alice, bob;
    for (auto [pool, user] : {std::pair{&alice, "user=ALICE;password=alice-pw"}, std::pair{&bob, "user=BOB;password=b'ob"}}) {
        pool->ConnectionString = database + u';' + QString::fromLatin1(user);
        pool->ConnectionClass = [](const QString& c, bool s) { return std::make_unique<TFBConnection>(c, s); };
    }
    TXConnection* a = AcquireConnection(alice, -1);
    a->QUpdate()->Insert(QStringLiteral("NOTES"), QStringLiteral("TEXT"), {QStringLiteral("hello")}, QString());
    // Without the commit the other user's connection would not see the row.
    a->Commit();
    ReleaseConnection(alice, a);

    TXConnection* b = AcquireConnection(bob, -1);
    EXPECT_EQ(b->Select(QStringLiteral("select AUTHOR || ':' || TEXT from NOTES")), QStringLiteral("ALICE:hello"));
    EXPECT_EQ(b->Select(QStringLiteral("select current_user from rdb$database")), QStringLiteral("BOB"));
    ReleaseConnection(bob, b);
    EXPECT_EQ(AcquireConnection(bob, -1), b); // reused, and still connected
    ReleaseConnection(bob, b);

    TFBConnection wrong(database + QStringLiteral(";user=BOB;password=nope"), false);
    EXPECT_THROW(wrong.CheckConnect(), EDatabaseError);
    // The pools go first, then the server, then the database.
}

} // namespace

} // namespace fb_server_test
