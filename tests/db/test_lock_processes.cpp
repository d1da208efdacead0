// Record locks between processes: the test binary re-runs itself as a worker
// terminal (chosen by TAVRO_DB_WORKER before main) that holds a row or takes
// numbers from a counter row with the terminal's retry loop.
#include "tests/db/db_fixture.h"

#include "platform/db/db_errors.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtransaction.h"

#include "tests/support/worker_process.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace dbtest;

namespace {

constexpr char workerVariable[] = "TAVRO_DB_WORKER";

void editWithRetry(TtbTable& table)
{
    for (;;) {
        try {
            table.Edit();
            return;
        } catch (const ERecordLocked&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

// "hold-tx": edits the row, then posts it inside a transaction and waits;
// "commit" or "rollback" on stdin ends the transaction.
// "take:N": takes N numbers, retrying a locked row every 10 ms.
// "take-before:N", "take-inside:N": the same with the post inside a
// transaction, the row locked before it begins (as a sale takes its number)
// or inside it, and another write after the post before the commit.
int runWorker(const std::string& mode)
{
    TtbTable counter;
    counter.setTableName("COUNTER");
    counter.setIndexName("NAME");
    counter.Open();
    if (!counter.FindKey({"TRAN"}))
        return 2;
    if (mode == "hold-tx") {
        counter.Edit();
        TtbTransaction transaction(TtbSession::defaultSession());
        counter.FieldByName("NEXT").setAsFloat(counter.FieldByName("NEXT").AsFloat() + 1);
        counter.Post();
        tavro::test::say("posted");
        std::string line;
        if (std::getline(std::cin, line) && line == "commit")
            transaction.Commit();
        else
            transaction.Rollback();
        tavro::test::say("ended");
        std::getline(std::cin, line);
        return 0;
    }
    const auto colon = mode.find(':');
    const std::string kind = mode.substr(0, colon);
    if (colon != std::string::npos
        && (kind == "take" || kind == "take-before" || kind == "take-inside")) {
        const int count = std::stoi(mode.substr(colon + 1));
        TtbTable log;
        log.setTableName("HEAD");
        log.Open();
        for (int i = 0; i < count; ++i) {
            std::optional<TtbTransaction> transaction;
            if (kind == "take-before")
                editWithRetry(counter);
            if (kind != "take")
                transaction.emplace(TtbSession::defaultSession());
            if (kind != "take-before")
                editWithRetry(counter);
            const double number = counter.FieldByName("NEXT").AsFloat();
            counter.FieldByName("NEXT").setAsFloat(number + 1);
            counter.Post();
            if (transaction) {
                log.Append();
                log.FieldByName("TRAN").setAsFloat(number);
                log.Post();
                transaction->Commit();
            }
            std::printf("%.0f\n", number);
        }
        std::fflush(stdout);
        return 0;
    }
    return 4;
}

[[maybe_unused]] const bool workerDone
    = tavro::test::runAsGuardedWorkerWhenAsked(workerVariable, runWorker);

// The numbers the workers took, each printed on a line of its own.
std::optional<std::vector<long>> takenNumbers(const QStringList& modes)
{
    const auto printed = tavro::test::runWorkers(workerVariable, modes, 60000);
    if (!printed)
        return std::nullopt;
    std::vector<long> numbers;
    for (const QStringList& lines : *printed) {
        for (const QString& line : lines)
            numbers.push_back(line.toLong());
    }
    return numbers;
}

class LockProcessTest : public DbTest
{
protected:
    void SetUp() override
    {
        counter = openTable("COUNTER", "NAME");
        addRows(*counter, {"NAME", "NEXT"}, {{"TRAN", 100.0}});
        ASSERT_TRUE(counter->FindKey({"TRAN"}));
    }
    static std::unique_ptr<QProcess> startWorker(const QString& mode)
    {
        return tavro::test::startWorker(workerVariable, mode);
    }
    // Another process editing the counter row, and adding one to it when posting.
    static inline const QString holdCounter = QStringLiteral("COUNTER:NAME:TRAN:NEXT");
    // Edit must fail at once, without waiting for the holder.
    void expectLockedAtOnce()
    {
        QElapsedTimer timer;
        timer.start();
        EXPECT_THROW(counter->Edit(), ERecordLocked);
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_EQ(counter->State(), dsBrowse);
    }
    std::unique_ptr<TtbTable> counter;
};

TEST_F(LockProcessTest, EditFailsAtOnceWhileAnotherProcessHoldsTheRow)
{
    tavro::test::RowHolder holder(holdCounter);
    ASSERT_TRUE(holder.locked()) << holder.errors().constData();
    expectLockedAtOnce();
    ASSERT_TRUE(holder.post());
    ASSERT_TRUE(holder.process().waitForFinished(10000));
    counter->Edit(); // re-read under the lock: the holder's post is seen
    EXPECT_EQ(counter->FieldByName("NEXT").AsFloat(), 101.0);
    counter->Cancel();
}

TEST_F(LockProcessTest, KilledHolderReleasesItsLock)
{
    tavro::test::RowHolder holder(holdCounter);
    ASSERT_TRUE(holder.locked()) << holder.errors().constData();
    expectLockedAtOnce();
    holder.process().kill();
    ASSERT_TRUE(holder.process().waitForFinished(10000));
    // A server ends the dead terminal's session, and its locks with it, once it
    // sees the connection closed: soon, but under load not at once.
    QElapsedTimer released;
    released.start();
    for (;;) {
        try {
            counter->Edit();
            break;
        } catch (const ERecordLocked&) {
            ASSERT_LT(released.elapsed(), 10000) << "the lock outlived its holder";
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_EQ(counter->FieldByName("NEXT").AsFloat(), 100.0);
    counter->Cancel();
}

// A row posted inside a transaction stays locked until the transaction ends, so
// no other terminal reads its old committed value in between.
TEST_F(LockProcessTest, PostInsideATransactionKeepsTheLockUntilTheTransactionEnds)
{
    for (const char* end : {"commit", "rollback"}) {
        SCOPED_TRACE(end);
        ASSERT_TRUE(counter->FindKey({"TRAN"}));
        const double before = counter->FieldByName("NEXT").AsFloat();
        auto holder = startWorker("hold-tx");
        ASSERT_TRUE(tavro::test::waitForLine(*holder, "posted"))
            << holder->readAllStandardError().constData();
        expectLockedAtOnce();
        holder->write(QByteArray(end) + "\n");
        ASSERT_TRUE(tavro::test::waitForLine(*holder, "ended"));
        counter->Edit(); // re-read under the lock: the latest committed row
        EXPECT_EQ(counter->FieldByName("NEXT").AsFloat(),
                  QByteArray(end) == "commit" ? before + 1 : before);
        counter->Cancel();
        holder->write("\n");
        ASSERT_TRUE(holder->waitForFinished(10000));
    }
}

// Lock taken in a transaction, or before it as a sale does, with another write
// between the post and the commit: the numbers stay distinct and contiguous.
TEST_F(LockProcessTest, NumbersTakenInTransactionsStayDistinct)
{
    for (const char* kind : {"take-before", "take-inside"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(counter->FindKey({"TRAN"}));
        const long first = long(counter->FieldByName("NEXT").AsFloat());
        auto log = openTable("HEAD", "0 - TRAN");
        const int logged = log->RecordCount();
        constexpr int processes = 6, each = 60;
        QStringList modes;
        for (int i = 0; i < processes; ++i)
            modes << QStringLiteral("%1:%2").arg(kind).arg(each);
        const auto taken = takenNumbers(modes);
        ASSERT_TRUE(taken);
        std::vector<long> numbers = *taken;
        ASSERT_EQ(numbers.size(), size_t(processes * each));
        std::sort(numbers.begin(), numbers.end());
        for (size_t i = 0; i < numbers.size(); ++i)
            ASSERT_EQ(numbers[i], first + long(i)) << "numbers are distinct and contiguous";
        EXPECT_EQ(log->RecordCount(), logged + int(numbers.size()));
    }
}

TEST_F(LockProcessTest, EightProcessesTakeDistinctContiguousNumbers)
{
    constexpr int processes = 8, each = 500;
    QStringList modes;
    for (int i = 0; i < processes; ++i)
        modes << QStringLiteral("take:%1").arg(each);
    const auto taken = takenNumbers(modes);
    ASSERT_TRUE(taken);
    std::vector<long> numbers = *taken;
    ASSERT_EQ(numbers.size(), size_t(processes * each));
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], long(100 + i)) << "numbers are distinct and contiguous";
    counter->Refresh();
    EXPECT_EQ(counter->FieldByName("NEXT").AsFloat(), 100.0 + processes * each);
}

} // namespace
