// Tests of session transactions and of fault injection at the engine seam: a
// failed write leaves the store exactly as before, a committed one exactly as after.
#include "tests/db/db_fixture.h"

#include "platform/db/db_errors.h"
#include "platform/db/fault_injector.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/moment.h"

#include <sqlite3.h>

using namespace dbtest;
using tavro::db::FaultInjector;

namespace {

class TransactionTest : public DbTest
{
protected:
    void SetUp() override
    {
        head = openTable("HEAD", "0 - TRAN");
        body = openTable("BODY", "0 - TRAN+REF");
        counter = openTable("COUNTER", "NAME");
        addRows(*counter, {"NAME", "NEXT"}, {{"TRAN", 100.0}});
    }
    void TearDown() override { FaultInjector::reset(); }

    // One sale: a head, two lines and the counter taken, in one transaction.
    void writeSale()
    {
        TtbTransaction tx(TtbSession::defaultSession());
        ASSERT_TRUE(counter->FindKey({"TRAN"}));
        counter->Edit();
        const double tran = counter->FieldByName("NEXT").AsFloat();
        counter->FieldByName("NEXT").setAsFloat(tran + 1);
        counter->Post();
        addRows(*head, {"TRAN", "NAME"}, {{tran, "sale"}});
        addRows(*body, {"TRAN", "REF", "ITEM"}, {{tran, 5.0, "A"}, {tran, 10.0, "B"}});
        tx.Commit();
    }
    // Counter value, heads, lines, as a fresh view sees them.
    QString snapshot()
    {
        auto c = openTable("COUNTER", "NAME");
        c->FindKey({"TRAN"});
        auto h = openTable("HEAD");
        auto b = openTable("BODY");
        return QStringLiteral("%1/%2/%3")
            .arg(c->FieldByName("NEXT").AsString())
            .arg(h->RecordCount())
            .arg(b->RecordCount());
    }
    void cancelAll()
    {
        for (TtbTable* t : {head.get(), body.get(), counter.get()})
            t->Cancel();
    }
    std::unique_ptr<TtbTable> head, body, counter;
};

TEST_F(TransactionTest, CommitKeepsAndDestructorRollsBackEveryTable)
{
    {
        TtbTransaction tx(TtbSession::defaultSession());
        addRows(*head, {"TRAN", "NAME"}, {{1.0, "gone"}});
        addRows(*body, {"TRAN", "REF"}, {{1.0, 5.0}});
    }
    EXPECT_EQ(snapshot(), "100/0/0");
    writeSale();
    EXPECT_EQ(snapshot(), "101/1/2");
    EXPECT_FALSE(TtbSession::defaultSession().InTransaction());
}

TEST_F(TransactionTest, NestedTransactionRollsBackOnlyItsOwnWrites)
{
    TtbTransaction outer(TtbSession::defaultSession());
    addRows(*head, {"TRAN", "NAME"}, {{1.0, "kept"}});
    {
        TtbTransaction inner(TtbSession::defaultSession());
        addRows(*head, {"TRAN", "NAME"}, {{2.0, "undone"}});
        EXPECT_EQ(TtbSession::defaultSession().TransactionDepth(), 2);
    }
    {
        TtbTransaction inner(TtbSession::defaultSession());
        addRows(*body, {"TRAN", "REF"}, {{1.0, 5.0}});
        inner.Commit();
    }
    outer.Commit();
    EXPECT_EQ(snapshot(), "100/1/1");
    auto kept = openTable("HEAD", "0 - TRAN");
    EXPECT_TRUE(kept->FindKey({1}));
    EXPECT_FALSE(kept->FindKey({2}));
    EXPECT_THROW(outer.Commit(), EDatabaseError) << "commit twice";
}

TEST_F(TransactionTest, EveryFailingWriteLeavesTheStoreBeforeOrAfter)
{
    const QString before = snapshot();
    for (int n = 0;; ++n) {
        SCOPED_TRACE(n);
        FaultInjector::setFailAfter(n);
        bool failed = false;
        try {
            writeSale();
        } catch (const EDatabaseError&) {
            failed = true;
            cancelAll();
        }
        EXPECT_EQ(failed, FaultInjector::fired());
        FaultInjector::reset();
        if (!failed) {
            EXPECT_EQ(snapshot(), "101/1/2");
            EXPECT_EQ(n, 4) << "four writes in a sale";
            break;
        }
        EXPECT_EQ(snapshot(), before);
        // The counter's lock went with Cancel: another edit succeeds at once.
        ASSERT_TRUE(counter->FindKey({"TRAN"}));
        counter->Edit();
        counter->Cancel();
    }
}

TEST_F(TransactionTest, FailedPostWritesNothingAndKeepsTheEdit)
{
    ASSERT_TRUE(counter->FindKey({"TRAN"}));
    counter->Edit();
    counter->FieldByName("NEXT").setAsFloat(500);
    FaultInjector::setFailAfter(0);
    EXPECT_THROW(counter->Post(), EDatabaseError);
    EXPECT_EQ(counter->State(), dsEdit);
    EXPECT_EQ(snapshot(), "100/0/0");
    counter->Post();
    EXPECT_EQ(snapshot(), "500/0/0");
}

// Edit reads the row afresh unless nothing can have changed it since it was
// read: a rollback of what another view wrote, and another connection's commit,
// are both seen.
TEST_F(TransactionTest, EditSeesTheRowAsStoredAfterARollbackOrAnotherCommit)
{
    auto other = openTable("COUNTER", "NAME");
    {
        TtbTransaction tx(TtbSession::defaultSession());
        ASSERT_TRUE(other->FindKey({"TRAN"}));
        other->Edit();
        other->FieldByName("NEXT").setAsFloat(555);
        other->Post();
        ASSERT_TRUE(counter->FindKey({"TRAN"}));
        EXPECT_EQ(counter->FieldByName("NEXT").AsFloat(), 555.0);
    }
    counter->Edit();
    EXPECT_EQ(counter->FieldByName("NEXT").AsFloat(), 100.0);
    counter->Cancel();

    ViewElsewhere another("COUNTER", "NAME");
    TtbTable& elsewhere = another.table;
    ASSERT_TRUE(elsewhere.FindKey({"TRAN"}));
    elsewhere.Edit();
    elsewhere.FieldByName("NEXT").setAsFloat(200);
    elsewhere.Post();
    counter->Edit();
    EXPECT_EQ(counter->FieldByName("NEXT").AsFloat(), 200.0);
    counter->Cancel();
}

// A commit of this connection's own leaves the rows read before it standing,
// but a commit of another connection after it still makes Edit read the row
// again.
TEST_F(TransactionTest, AfterAnOwnCommitEditStillSeesWhatElseChangedTheRow)
{
    ViewElsewhere other("COUNTER", "NAME");
    TtbTable& elsewhere = other.table;
    const auto setElsewhere = [&](double next) {
        ASSERT_TRUE(elsewhere.FindKey({"TRAN"}));
        elsewhere.Edit();
        elsewhere.FieldByName("NEXT").setAsFloat(next);
        elsewhere.Post();
    };
    const auto ownCommit = [&](const QString& name) {
        TtbTransaction tx(TtbSession::defaultSession());
        addRows(*head, {"TRAN", "NAME"}, {{1.0, name}});
        tx.Commit();
    };
    const auto editedValue = [&] {
        counter->Edit();
        const double value = counter->FieldByName("NEXT").AsFloat();
        counter->Cancel();
        return value;
    };

    ASSERT_TRUE(counter->FindKey({"TRAN"}));
    ownCommit("first");
    EXPECT_EQ(editedValue(), 100.0);
    ownCommit("second");
    setElsewhere(200);
    ownCommit("third");
    EXPECT_EQ(editedValue(), 200.0) << "another connection committed between our commits";
}

// A moment reads the store as of its first read, in one snapshot; a question
// asked in it, or its end, lets go of the snapshot, so that what others
// committed is seen after it and the log can be checkpointed.
TEST_F(TransactionTest, AMomentReadsOneSnapshotAndHoldsNoneAfterAQuestionOrItsEnd)
{
    if (store.onServer())
        GTEST_SKIP() << "snapshots of the embedded engine";
    ViewElsewhere other("COUNTER", "NAME");
    const auto setElsewhere = [&](double next) {
        ASSERT_TRUE(other.table.FindKey({"TRAN"}));
        other.table.Edit();
        other.table.FieldByName("NEXT").setAsFloat(next);
        other.table.Post();
    };
    const auto checkpointBlocked = [&] {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(store.databaseFile().toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        int log = 0, done = 0;
        const int rc
            = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &log, &done);
        sqlite3_close(db);
        return rc == SQLITE_BUSY;
    };
    const auto next = [&] {
        EXPECT_TRUE(counter->FindKey({"TRAN"}));
        return counter->FieldByName("NEXT").AsFloat();
    };
    {
        const tavro::rtl::Moment moment;
        EXPECT_EQ(next(), 100.0);
        setElsewhere(200);
        EXPECT_EQ(next(), 100.0) << "the moment's snapshot";
        EXPECT_TRUE(checkpointBlocked()) << "the snapshot is held within the moment";
        tavro::rtl::interruptMoment();
        EXPECT_EQ(next(), 200.0) << "after a question";
        setElsewhere(300);
    }
    EXPECT_FALSE(checkpointBlocked()) << "no snapshot held after the moment";
    EXPECT_EQ(next(), 300.0);
}

// A field set to the value it has is no change: the post writes nothing.
TEST_F(TransactionTest, APostThatChangesNothingWritesNothing)
{
    ASSERT_TRUE(counter->FindKey({"TRAN"}));
    counter->Edit();
    counter->FieldByName("NEXT").setAsFloat(100);
    FaultInjector::setFailAfter(0);
    EXPECT_NO_THROW(counter->Post());
    EXPECT_EQ(FaultInjector::writesSeen(), 0);
    counter->Edit();
    counter->FieldByName("NEXT").setAsFloat(101);
    EXPECT_THROW(counter->Post(), EDatabaseError) << "a real change is written";
    counter->Cancel();
}

} // namespace
