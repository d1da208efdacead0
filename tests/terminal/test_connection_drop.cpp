// A store on a server whose server is restarted while the sale screen writes an
// item or a tender: the unit is rolled back whole, the cashier is told, and once
// the server is back the next item scanned is sold on a new connection. The
// write is caught in the middle of its unit by another terminal holding a row
// that the unit updates last; the server goes while the unit waits for it.
// These tests restart a server of their own (the run's shared one serves the
// other tests), so they run once, in the run of the embedded engine's tests.
#include "tests/terminal/sale_fixture.h"

#include "platform/db/engine_p.h"
#include "platform/vcl/keys.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/pg_server.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

using namespace saletest;
using tavro::test::PgServer;
using tavro::test::pressKey;

namespace {

// Made before the sale fixture's store, so that the store is on this server.
class OwnServer
{
protected:
    OwnServer()
    {
        if (server)
            stores.emplace(*server);
    }
    static std::unique_ptr<PgServer> server;
    std::optional<tavro::test::StoresOnServer> stores;
};

std::unique_ptr<PgServer> OwnServer::server;

class ConnectionDropTest : public OwnServer, public SaleTest
{
protected:
    static void SetUpTestSuite()
    {
        if (!tavro::test::testsOnServer())
            server = PgServer::start(QDir::temp().filePath(
                QStringLiteral("tavro-pg-drop-%1").arg(QCoreApplication::applicationPid())));
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        if (!server)
            GTEST_SKIP() << "runs once, on a server of its own";
        SaleTest::SetUp();
        fixture.store().execSql(
            QStringLiteral("UPDATE \"KRCSSTAT\" SET \"TN_CODE1\" = 'CS', \"TN_DESC1\" = 'Cash'"));
        start();
        Form1->show();
        QApplication::setActiveWindow(Form1);
        scan(QStringLiteral("COLA"));
        ASSERT_EQ(messages(), QStringList());
        ASSERT_TRUE(Form1->Context().SaleStarted());
    }
    void TearDown() override
    {
        if (server)
            server->startAgain(); // whatever a failed check left
        SaleTest::TearDown();
    }

    // What a scanner does: the code typed into the item box, then Enter.
    void scan(const QString& code)
    {
        Form1->eMain->SetFocus();
        tavro::test::typeText(Form1->eMain, code);
        pressKey(Form1->eMain, VK_RETURN);
    }
    // The cash key with the amount typed in the item box.
    void tender(const QString& amount)
    {
        Form1->eMain->SetFocus();
        Form1->eMain->setText(amount);
        pressKey(Form1->eMain, VK_F10, TShiftState());
    }

    // Every row of the tables a sale writes, as the store holds them.
    QList<QList<QVariantMap>> saleRows()
    {
        QList<QList<QVariantMap>> rows;
        for (const char* table :
             {"KRCSHEAD", "KRCSBODY", "KRINMAIN", "KRINSTOR", "KRCSZFIL", "KRMNINFO", "KRCSSERL"})
            rows << fixture.store().rows(QLatin1String(table));
        return rows;
    }

    // Runs `action` while another terminal holds, in an open transaction, the
    // row that `lockSql` selects: the server is stopped as soon as the action
    // waits for that row, and started again once the action is over.
    void restartWhileWaitingFor(const QString& lockSql, const std::function<void()>& action)
    {
        auto holder = tavro::db::engine::open(fixture.store().databaseFile(),
                                              tavro::db::engine::OpenMode::Existing);
        holder->exec(QStringLiteral("BEGIN; ") + lockSql + QStringLiteral(" FOR UPDATE"),
                     "Holding a row");
        std::atomic<bool> stopped{false};
        std::thread watcher([&] {
            try {
                auto watch = tavro::db::engine::open(fixture.store().databaseFile(),
                                                     tavro::db::engine::OpenMode::Existing);
                auto waiting = watch->prepare(
                    QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE "
                                   "wait_event_type = 'Lock' AND datname = current_database()"));
                QElapsedTimer timer;
                timer.start();
                while (timer.elapsed() < 4000) {
                    const bool blocked = waiting->step("Watching") && waiting->columnInt(0) > 0;
                    waiting->reset();
                    if (blocked) {
                        server->kill();
                        stopped = true;
                        return;
                    }
                    QThread::msleep(5);
                }
            } catch (const std::exception&) {
            }
        });
        action();
        watcher.join();
        ASSERT_TRUE(stopped) << "the write never waited for the held row";
        server->startAgain();
    }
};

TEST_F(ConnectionDropTest, AnItemWhoseUnitLosesTheServerIsNotAddedAndTheNextItemIs)
{
    const QList<QList<QVariantMap>> before = saleRows();
    const QStringList shown = receipt();

    // The stock row is the unit's last write, after the line and the header.
    restartWhileWaitingFor(QStringLiteral("SELECT * FROM \"KRINSTOR\" WHERE \"CODE\" = 'COLA'"),
                           [&] { scan(QStringLiteral("COLA")); });

    const QString told = messages().join(QLatin1Char('\n'));
    EXPECT_TRUE(told.contains(QStringLiteral("The item was NOT added to the sale")))
        << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("connection to the store's server")))
        << qPrintable(told);
    EXPECT_EQ(saleRows(), before) << "nothing of the item is stored";
    EXPECT_EQ(receipt(), shown);
    EXPECT_TRUE(Form1->Context().SaleStarted());

    scan(QStringLiteral("COLA"));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(fixture.store().rowCount(QStringLiteral("KRCSBODY")), 2);
    EXPECT_DOUBLE_EQ(header(1000)["HD_GROSS"].toDouble(), 2.50);
    EXPECT_DOUBLE_EQ(item("COLA")["ONHAND"].toDouble(), 8.0);
    EXPECT_DOUBLE_EQ(store("COLA")["ONHAND"].toDouble(), 8.0);
    EXPECT_EQ(receipt().count(QStringLiteral("Cola 12oz")), 2);
}

TEST_F(ConnectionDropTest, ATenderWhoseUnitLosesTheServerTakesNothingAndTheSaleGoesOn)
{
    const QList<QList<QVariantMap>> before = saleRows();

    // The shift totals are written after the tender line and the header.
    restartWhileWaitingFor(QStringLiteral("SELECT * FROM \"KRCSZFIL\" WHERE \"STN\" = 'S1'"),
                           [&] { tender(QStringLiteral("1.25")); });

    // The step whose write failed is named; the tender was not taken.
    EXPECT_EQ(messages(), QStringList{QCoreApplication::applicationName()
                                      + QStringLiteral(": Error saving KRCSZFIL")});
    EXPECT_EQ(saleRows(), before) << "nothing of the tender is stored";
    EXPECT_TRUE(Form1->Context().SaleStarted());

    scan(QStringLiteral("COLA"));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(fixture.store().rowCount(QStringLiteral("KRCSBODY")), 2);
    EXPECT_DOUBLE_EQ(header(1000)["HD_GROSS"].toDouble(), 2.50);

    // The sale closes on the new connection, on the invoice number it would have had.
    const double invoice
        = fixture.store().rows(QStringLiteral("KRMNINFO")).first()["NEXT_AR"].toDouble();
    tender(QStringLiteral("2.50"));
    EXPECT_FALSE(Form1->Context().SaleStarted());
    EXPECT_EQ(header(1000)["HD_TYPE"], "I");
    EXPECT_DOUBLE_EQ(header(1000)["HD_TEND"].toDouble(), 2.50);
    EXPECT_DOUBLE_EQ(header(1000)["HD_INVNUM"].toDouble(), invoice);
}

} // namespace
