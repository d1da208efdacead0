// Tests of the table layer's record locks: counting inside one process, and
// exclusion between processes (forked children), including a holder that is killed.
#include "platform/db/record_locks.h"

#include "platform/db/db_errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace tavro::db;

namespace {

class RecordLockFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_databasePath = m_dir.filePath("tavro.db");
        m_locks = RecordLockFile::forDatabase(m_databasePath);
    }

    // Runs `body` in a forked child and returns its exit status (0..255).
    static int inChild(const std::function<int()>& body)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int status = 99;
            try {
                status = body();
            } catch (...) {
                status = 98;
            }
            ::_exit(status);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // 1 when another process can lock the row now, 0 when it cannot.
    int otherProcessCanLock(const QString& table, qint64 rowId) const
    {
        const QString path = m_databasePath;
        return inChild([&] {
            auto locks = RecordLockFile::forDatabase(path);
            return locks->tryLock(table, rowId) ? 1 : 0;
        });
    }

    QTemporaryDir m_dir;
    QString m_databasePath;
    std::shared_ptr<RecordLockFile> m_locks;
};

TEST_F(RecordLockFileTest, SameDatabaseGivesSameInstance)
{
    EXPECT_EQ(RecordLockFile::forDatabase(m_dir.path() + "/./tavro.db"), m_locks);
    const QString link = m_dir.filePath("link");
    ASSERT_TRUE(QFile::link(m_dir.path(), link));
    EXPECT_EQ(RecordLockFile::forDatabase(link + "/tavro.db"), m_locks);
    EXPECT_NE(RecordLockFile::forDatabase(m_dir.filePath("other.db")), m_locks);
    EXPECT_TRUE(QFile::exists(m_databasePath + "-locks"));
}

TEST_F(RecordLockFileTest, OtherProcessIsKeptOutUntilUnlock)
{
    ASSERT_TRUE(m_locks->tryLock("KRCSHEAD", 7));
    EXPECT_EQ(otherProcessCanLock("KRCSHEAD", 7), 0);
    m_locks->unlock("KRCSHEAD", 7);
    EXPECT_EQ(otherProcessCanLock("KRCSHEAD", 7), 1);
}

TEST_F(RecordLockFileTest, SecondViewInProcessSharesTheLockAndCounts)
{
    ASSERT_TRUE(m_locks->tryLock("KRCSHEAD", 7));
    EXPECT_TRUE(m_locks->tryLock("krcshead", 7));
    EXPECT_TRUE(RecordLockFile::forDatabase(m_databasePath)->tryLock("KRCSHEAD.B", 7));

    m_locks->unlock("KRCSHEAD", 7);
    m_locks->unlock("KRCSHEAD", 7);
    EXPECT_EQ(otherProcessCanLock("KRCSHEAD", 7), 0) << "released before the last unlock";
    m_locks->unlock("KRCSHEAD", 7);
    EXPECT_EQ(otherProcessCanLock("KRCSHEAD", 7), 1);
}

TEST_F(RecordLockFileTest, LocksAreOnePerTableAndRow)
{
    ASSERT_TRUE(m_locks->tryLock("KRCSHEAD", 7));
    const struct
    {
        const char* table;
        qint64 rowId;
        int expected;
    } probes[] = {
        {"KRCSHEAD", 7, 0}, {"krcshead.b", 7, 0},
        {"KRCSHEAD", 6, 1}, {"KRCSHEAD", 8, 1},
        {"KRCSBODY", 7, 1}, {"KRCSHHST.B", 7, 1},
        {"KRCSHEAD", 0, 1}, {"KRCSHEAD", (qint64(1) << 31) - 1, 1},
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(std::string(probe.table) + " " + std::to_string(probe.rowId));
        EXPECT_EQ(otherProcessCanLock(probe.table, probe.rowId), probe.expected);
    }
    m_locks->unlock("KRCSHEAD", 7);
}

TEST_F(RecordLockFileTest, KilledHolderReleasesItsLocks)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const QString path = m_databasePath;
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(ready[0]);
        const bool locked = RecordLockFile::forDatabase(path)->tryLock("KRCSBODY", 42);
        const char answer = locked ? 'y' : 'n';
        [[maybe_unused]] const auto written = ::write(ready[1], &answer, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(answer, 'y');

    EXPECT_FALSE(m_locks->tryLock("KRCSBODY", 42));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(m_locks->tryLock("KRCSBODY", 42));
    m_locks->unlock("KRCSBODY", 42);
}

TEST_F(RecordLockFileTest, ReplacedLockFileIsReopenedWhenNothingIsHeld)
{
    ASSERT_TRUE(QFile::remove(m_databasePath + "-locks"));
    auto again = RecordLockFile::forDatabase(m_databasePath);
    ASSERT_TRUE(QFile::exists(m_databasePath + "-locks"));
    ASSERT_TRUE(again->tryLock("KRCSHEAD", 3));
    EXPECT_EQ(otherProcessCanLock("KRCSHEAD", 3), 0);
    again->unlock("KRCSHEAD", 3);
}

TEST_F(RecordLockFileTest, UnlockOfARowNotHeldIsHarmless)
{
    EXPECT_NO_THROW(m_locks->unlock("KRCSHEAD", 5));
    ASSERT_TRUE(m_locks->tryLock("KRCSHEAD", 5));
    m_locks->unlock("KRCSHEAD", 5);
    m_locks->unlock("KRCSHEAD", 5);
    EXPECT_EQ(otherProcessCanLock("KRCSHEAD", 5), 1);
}

TEST_F(RecordLockFileTest, RejectsRowsOutsideTheLockRangeAndNamelessTables)
{
    EXPECT_THROW(m_locks->tryLock("KRCSHEAD", -1), EDatabaseError);
    EXPECT_THROW(m_locks->tryLock("KRCSHEAD", qint64(1) << 31), EDatabaseError);
    EXPECT_THROW(m_locks->tryLock("  ", 1), EDatabaseError);
    EXPECT_THROW(m_locks->unlock("KRCSHEAD", -1), EDatabaseError);
}

TEST(RecordLockFileOpen, MissingDirectoryIsADatabaseError)
{
    EXPECT_THROW(RecordLockFile::forDatabase("/nonexistent-tavro-dir/sub/tavro.db"),
                 EDatabaseError);
    EXPECT_THROW(RecordLockFile::forDatabase(""), EDatabaseError);
}

} // namespace
