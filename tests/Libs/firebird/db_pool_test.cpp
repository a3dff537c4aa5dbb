/*
 * Exercises a connection pool with fake connections instead of real ones. The fixture gives the
 * pool a factory that builds the fake, and the tests then take connections out and hand them back,
 * checking the idle list and the count in between. The fakes record the rollbacks, commits and
 * application users the pool asks for, and their Fail and Broken switches make them raise when a
 * test wants it.
 */
#include "Libs/services/data/db_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace framework;

namespace {

// A query that only counts how the pool ends its transaction.
class TCountingQuery : public TXQuery
{
public:
    int Rollbacks = 0;
    int Commits = 0;
    bool Fail = false;
    void Rollback() override
    {
        // Counted before the throw, so a failed rollback still shows as one attempt.
        ++Rollbacks;
        if (Fail)
            throw EDatabaseError(QStringLiteral("gone"));
    }
    void Commit() override
    {
        ++Commits;
        if (Fail)
            throw EDatabaseError(QStringLiteral("gone"));
    }
};

class TFakeConnection : public TXConnection
{
public:
    using TXConnection::TXConnection;

    // Ignores the flag and always makes the counting query, which is what makes the cast in
    // Update() valid.
    TXQuery* CreateQuery(bool) override { return Own(std::make_unique<TCountingQuery>()); }
    void CheckConnect() override
    {
        if (Broken)
            throw EDatabaseError(QStringLiteral("connection lost"));
    }
    void SetAppUser(int32_t AppUserID) override { AppUsers.push_back(AppUserID); }

    TCountingQuery& Update() { return static_cast<TCountingQuery&>(*QUpdate()); }

    bool Broken = false;
    std::vector<int32_t> AppUsers;
    std::atomic<bool> InUse{false};
};

class DBPoolTest : public ::testing::Test
{
protected:
    DBPoolTest()
    {
        pool.ConnectionString = QStringLiteral("db");
        pool.ConnectionClass = [](const QString& c, bool s) { return std::make_unique<TFakeConnection>(c, s); };
    }

    TFakeConnection* Acquire(int32_t AppUserID = -1)
    {
        // The cast holds because the fixture's factory makes nothing but TFakeConnection.
        return static_cast<TFakeConnection*>(AcquireConnection(pool, AppUserID));
    }

    TXConnectionPool pool;
};

TEST_F(DBPoolTest, AReturnedConnectionIsHandedOutAgainLastInFirstOut)
{
    TFakeConnection* a = Acquire();
    EXPECT_EQ(pool.Count, 1);
    EXPECT_EQ(a->Connection, QStringLiteral("db"));
    TFakeConnection* b = Acquire();
    EXPECT_EQ(pool.Count, 2);
    ReleaseConnection(pool, a);
    ReleaseConnection(pool, b);
    EXPECT_GT(a->LastUse, 0);
    // b went back last, so it comes out first; Count stays 2 because it covers idle and held
    // connections alike.
    EXPECT_EQ(Acquire(), b);
    EXPECT_EQ(Acquire(), a);
    EXPECT_EQ(pool.Count, 2);
}

TEST_F(DBPoolTest, ReleaseRollsBackTheWriteQueryAndSwallowsItsErrors)
{
    TFakeConnection* a = Acquire();
    a->Update().Fail = true;
    ReleaseConnection(pool, a);
    EXPECT_EQ(a->Update().Rollbacks, 1);
    EXPECT_EQ(a->Update().Commits, 0);
    EXPECT_EQ(pool.Idle.size(), 1u);
}

TEST_F(DBPoolTest, ABrokenConnectionGoesBackToTheFrontAndTheErrorReachesTheCaller)
{
    TFakeConnection* a = Acquire();
    TFakeConnection* b = Acquire();
    ReleaseConnection(pool, a);
    ReleaseConnection(pool, b);
    b->Broken = true;
    try {
        Acquire();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("connection lost"));
    }
    EXPECT_EQ(pool.Count, 2);
    ASSERT_EQ(pool.Idle.size(), 2u);
    // b was released last and so was tried first; moved to the front, it leaves a as the next one
    // handed out.
    EXPECT_EQ(pool.Idle.front(), b);
    EXPECT_EQ(Acquire(), a);
}

TEST_F(DBPoolTest, TheApplicationUserComesFromTheCallerOrTheDefault)
{
    TFakeConnection* a = Acquire(-1);
    EXPECT_TRUE(a->AppUsers.empty());
    ReleaseConnection(pool, a);
    pool.DefaultAppUser = 3;
    EXPECT_EQ(Acquire(7)->AppUsers, std::vector<int32_t>({7}));
    ReleaseConnection(pool, a);
    // The same connection is reused, so its list grows: 7 from the caller, then 3 from the
    // default, as -1 names no user.
    EXPECT_EQ(Acquire(-1)->AppUsers, std::vector<int32_t>({7, 3}));
}

TEST_F(DBPoolTest, TwoThreadsNeverHoldTheSameConnection)
{
    std::atomic<int> doubles{0};
    const auto work = [&] {
        for (int i = 0; i < 1000; ++i) {
            TFakeConnection* c = Acquire();
            // exchange returns the old value, so true means the other thread still holds this
            // connection.
            if (c->InUse.exchange(true))
                ++doubles;
            // Cleared before the release: afterwards the other thread may already have the
            // connection, and its mark would be wiped.
            c->InUse = false;
            ReleaseConnection(pool, c);
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(doubles, 0);
    // Each thread holds one connection at a time, so two are enough, and after the joins all are
    // idle.
    EXPECT_LE(pool.Count, 2);
    EXPECT_EQ(pool.Idle.size(), size_t(pool.Count));
}

} // namespace
