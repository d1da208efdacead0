// The tests' own PostgreSQL server as one ctest run after another uses it in the
// same directory: a run that starts while the watchdog of the last one is still
// alive keeps its server, and stopping a server ends its watchdog. A process of
// the test's own stands in for each ctest run.
#include "tests/support/pg_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

using tavro::test::PgServer;

std::unique_ptr<QProcess> standInRun()
{
    auto run = std::make_unique<QProcess>();
    run->start(QStringLiteral("sleep"), {QStringLiteral("120")});
    run->waitForStarted();
    return run;
}

bool processGone(qint64 pid)
{
    // A watchdog is detached: once ended it may linger as a zombie, whose
    // command line is empty.
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return !commandLine.open(QIODevice::ReadOnly) || commandLine.readAll().isEmpty();
}

bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QThread::msleep(20);
    }
    return true;
}

class PgServerRuns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (tavro::test::testsOnServer())
            GTEST_SKIP() << "runs once, beside the embedded engine's tests";
        ASSERT_TRUE(temp.isValid());
        // The server's own user (postgres, when the tests run as root) goes through it.
        QFile::setPermissions(temp.path(),
                              QFile::permissions(temp.path()) | QFile::ExeGroup | QFile::ExeOther);
    }
    QString dir() const { return temp.filePath(QStringLiteral("server")); }
    qint64 watchdogOfState() const
    {
        return QSettings(QDir(dir()).filePath(QStringLiteral("server.ini")), QSettings::IniFormat)
            .value(QStringLiteral("watchdog"))
            .toLongLong();
    }
    // What tavro_pgserver start does for a ctest run.
    std::unique_ptr<PgServer> startFor(const QProcess& run)
    {
        auto server = PgServer::start(dir(), run.processId());
        server->release();
        return server;
    }
    QTemporaryDir temp;
};

// The earlier run ended with its server stopped (server.stop ran), or without
// (a ctest killed): its watchdog acts within a second of its end, while the next
// run is still making its server.
TEST_F(PgServerRuns, TheNextRunKeepsItsServerWhateverTheLastRunsWatchdogDoes)
{
    for (const bool stoppedFirst : {true, false}) {
        SCOPED_TRACE(stoppedFirst ? "stopped, then ended" : "ended without a stop");
        auto firstRun = standInRun();
        const auto first = startFor(*firstRun);
        const QString firstFiles = QFileInfo(first->socketDir()).path();
        const qint64 firstWatchdog = watchdogOfState();
        ASSERT_FALSE(processGone(firstWatchdog));
        if (stoppedFirst) {
            auto attached = PgServer::attach(dir());
            ASSERT_TRUE(attached);
            attached->stop();
            EXPECT_TRUE(waitFor([&] { return processGone(firstWatchdog); }, 5000))
                << "stopping the server ends its watchdog";
            EXPECT_FALSE(QFileInfo::exists(firstFiles));
            EXPECT_FALSE(QFileInfo::exists(QDir(dir()).filePath(QStringLiteral("server.ini"))));
        }
        firstRun->kill();
        firstRun->waitForFinished();

        auto secondRun = standInRun();
        const auto second = startFor(*secondRun);
        EXPECT_NE(QFileInfo(second->socketDir()).path(), firstFiles);
        // The first watchdog has done whatever it does: the first server's files
        // are gone, the second server answers.
        EXPECT_TRUE(waitFor([&] { return processGone(firstWatchdog); }, 10000));
        EXPECT_FALSE(QFileInfo::exists(firstFiles));
        auto attached = PgServer::attach(dir());
        ASSERT_TRUE(attached) << "the second run's server was stopped";
        EXPECT_EQ(attached->port(), second->port());
        EXPECT_NO_THROW(attached->exec(QStringLiteral("CREATE TABLE t (n int)")));

        const qint64 secondWatchdog = watchdogOfState();
        attached->stop();
        EXPECT_TRUE(waitFor([&] { return processGone(secondWatchdog); }, 5000));
        EXPECT_FALSE(QFileInfo::exists(second->socketDir()));
        secondRun->kill();
        secondRun->waitForFinished();
    }
}

// A benchmark's kept files: used again by the next start, even one that comes
// before the last owner's watchdog stopped its server; never taken from an
// owner that still runs.
TEST_F(PgServerRuns, KeptFilesServeTheNextStartButNotTwoAtOnce)
{
    auto firstRun = standInRun();
    auto first = PgServer::start(dir(), firstRun->processId(), PgServer::Files::Kept);
    first->release();
    first->exec(QStringLiteral("CREATE TABLE kept (n int)"));
    EXPECT_THROW(PgServer::start(dir(), 0, PgServer::Files::Kept), tavro::test::PgServerError);
    EXPECT_NO_THROW(first->exec(QStringLiteral("SELECT 1"))) << "the owner's server runs on";

    firstRun->kill();
    firstRun->waitForFinished();
    auto second = PgServer::start(dir(), 0, PgServer::Files::Kept);
    EXPECT_NO_THROW(second->exec(QStringLiteral("SELECT count(*) FROM kept")));
    QThread::msleep(1500); // a second for the first watchdog to act, were it alive
    EXPECT_NO_THROW(second->exec(QStringLiteral("SELECT 1")));
    second.reset();
    EXPECT_TRUE(QFileInfo::exists(QDir(dir()).filePath(QStringLiteral("data/PG_VERSION"))));
    EXPECT_FALSE(PgServer::attach(dir()));
}

} // namespace
