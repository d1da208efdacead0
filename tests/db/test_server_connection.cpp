// A store on a PostgreSQL server whose connection goes: the server restarted in
// the middle of a unit leaves nothing of the unit, says so, and the next action
// connects again; a server that cannot be reached is a clear error that shows
// no password. These tests run their own server (the shared one must not be
// restarted under the other tests) and only in the server-engine run.
#include "tests/db/db_fixture.h"

#include "platform/db/db_errors.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtransaction.h"
#include "tests/support/pg_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace dbtest;

namespace {

class ServerConnection : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (tavro::test::testsOnServer())
            server = tavro::test::PgServer::start(QDir::temp().filePath(
                QStringLiteral("tavro-pg-restart-%1").arg(QCoreApplication::applicationPid())));
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        if (!server)
            GTEST_SKIP() << "a store on a server";
        store = std::make_unique<StoreFixture>(fixtureTables(), *server);
        counter = openTable("COUNTER", "NAME");
        addRows(*counter, {"NAME", "NEXT"}, {{"TRAN", 100.0}});
        head = openTable("HEAD", "0 - TRAN");
    }
    void TearDown() override
    {
        head.reset();
        counter.reset();
        store.reset();
    }

    static std::unique_ptr<tavro::test::PgServer> server;
    std::unique_ptr<StoreFixture> store;
    std::unique_ptr<TtbTable> counter, head;
};

std::unique_ptr<tavro::test::PgServer> ServerConnection::server;

QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

TEST_F(ServerConnection, ARestartInTheMiddleOfAUnitWritesNothingAndTheNextActionWorks)
{
    const QString message = errorOf([&] {
        TtbTransaction unit(TtbSession::defaultSession());
        ASSERT_TRUE(counter->FindKey({"TRAN"}));
        counter->Edit();
        counter->FieldByName("NEXT").setAsFloat(101);
        counter->Post();
        addRows(*head, {"TRAN", "NAME"}, {{100.0, "first"}});
        server->restart();
        addRows(*head, {"TRAN", "NAME"}, {{100.0, "second"}});
        unit.Commit();
    });
    EXPECT_TRUE(message.contains(QStringLiteral("connection to the store's server")))
        << qPrintable(message);
    EXPECT_TRUE(message.contains(QStringLiteral("Nothing of it was stored")))
        << qPrintable(message);
    head->Cancel();
    EXPECT_EQ(store->rowCount("HEAD"), 0);
    EXPECT_EQ(store->rows("COUNTER").value(0).value("NEXT").toDouble(), 100.0);

    // The next action connects again, and the record lock works as before.
    ASSERT_TRUE(counter->FindKey({"TRAN"}));
    counter->Edit();
    EXPECT_EQ(counter->FieldByName("NEXT").AsFloat(), 100.0);
    counter->FieldByName("NEXT").setAsFloat(101);
    counter->Post();
    EXPECT_EQ(store->rows("COUNTER").value(0).value("NEXT").toDouble(), 101.0);
}

// A record locked before the connection went lost its lock with it: once
// another action has connected again, its post is refused rather than written
// without the lock. A read between units, the first statement to meet the
// restarted server, connects again and reads at once.
TEST_F(ServerConnection, AnEditWhoseLockWentWithTheConnectionIsNotPosted)
{
    ASSERT_TRUE(counter->FindKey({"TRAN"}));
    counter->Edit();
    counter->FieldByName("NEXT").setAsFloat(500);
    server->restart();
    EXPECT_EQ(errorOf([&] { head->First(); }), QStringLiteral("<no error>"));
    const QString message = errorOf([&] { counter->Post(); });
    EXPECT_TRUE(message.contains(QStringLiteral("lock"))) << qPrintable(message);
    counter->Cancel();
    EXPECT_EQ(store->rows("COUNTER").value(0).value("NEXT").toDouble(), 100.0);
    ASSERT_TRUE(counter->FindKey({"TRAN"}));
    counter->Edit();
    counter->FieldByName("NEXT").setAsFloat(500);
    counter->Post();
    EXPECT_EQ(store->rows("COUNTER").value(0).value("NEXT").toDouble(), 500.0);
}

TEST_F(ServerConnection, AServerThatCannotBeReachedIsAClearErrorWithoutThePassword)
{
    const QString dir = store->tempPath(QStringLiteral("elsewhere"));
    QDir().mkpath(dir);
    QFile file(dir + QStringLiteral("/tavro.server"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("host=%1 port=1 dbname=tavro user=postgres password=sesame\n")
                   .arg(store->tempPath(QStringLiteral("no-socket-here")))
                   .toUtf8());
    file.close();
    TtbTable table;
    table.setDatabaseName(dir);
    table.setTableName("HEAD");
    const QString message = errorOf([&] { table.Open(); });
    EXPECT_TRUE(message.contains(QStringLiteral("Cannot reach the store's server")))
        << qPrintable(message);
    EXPECT_TRUE(message.contains(QStringLiteral("port=1"))) << qPrintable(message);
    EXPECT_FALSE(message.contains(QStringLiteral("sesame"))) << qPrintable(message);
}

} // namespace
