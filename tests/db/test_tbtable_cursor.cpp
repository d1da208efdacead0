// Tests of the table component's cursor: index order with ties, ranges, filters,
// searches, master/detail links and record counts, on a small fixture store.
#include "tests/db/db_fixture.h"

#include "platform/db/db_errors.h"
#include "platform/db/engine_p.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtransaction.h"
#include "platform/db/tdatasource.h"

#include <functional>

using namespace dbtest;

namespace {

class CursorTest : public DbTest
{
protected:
    void SetUp() override
    {
        items = openTable("ITEMS");
        // Inserted out of code order; categories tie.
        addRows(*items, {"CODE", "DESC", "CAT", "PRICE"},
                {{"C3", "third", "B", 3.0},
                 {"A1", "first", "A", 1.0},
                 {"B2", "second", "B", 2.0},
                 {"D4", "fourth", "A", 4.0},
                 {"E5", "fifth", "B", 5.0}});
    }
    std::unique_ptr<TtbTable> items;
};

TEST_F(CursorTest, OrdersByCurrentIndexWithTiesInInsertionOrder)
{
    struct Case
    {
        const char* name;
        QString indexName;
        QString fieldNames;
        QStringList codes;
    };
    const QList<Case> cases = {
        {"no index: insertion order", "", "", {"C3", "A1", "B2", "D4", "E5"}},
        {"unique code index", "0 - CODE", "", {"A1", "B2", "C3", "D4", "E5"}},
        {"category ties keep insertion order", "CAT", "", {"A1", "D4", "C3", "B2", "E5"}},
        {"field list resolves to an index", "", "cat;code", {"A1", "D4", "B2", "C3", "E5"}},
        {"lower-case index name", "cat+code", "", {"A1", "D4", "B2", "C3", "E5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.fieldNames.isEmpty())
            items->setIndexFieldNames(c.fieldNames);
        else
            items->setIndexName(c.indexName);
        EXPECT_EQ(column(*items, "CODE"), c.codes);
        QStringList reversed(c.codes.rbegin(), c.codes.rend());
        EXPECT_EQ(columnBackwards(*items, "CODE"), reversed);
    }
}

TEST_F(CursorTest, EofAndBofFollowTheEnds)
{
    items->setIndexName("0 - CODE");
    items->First();
    EXPECT_TRUE(items->Bof());
    EXPECT_FALSE(items->Eof());
    items->Next();
    EXPECT_FALSE(items->Bof());
    items->Last();
    EXPECT_TRUE(items->Eof());
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "E5");
    items->Next(); // stays on the last row
    EXPECT_TRUE(items->Eof());
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "E5");
}

TEST_F(CursorTest, MovesSeeRowsWrittenMeanwhileByAnotherView)
{
    for (int i = 0; i < 20; ++i)
        addRows(*items, {"CODE"}, {{QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0'))}});
    items->setIndexName("0 - CODE");
    ASSERT_TRUE(items->FindKey({"M00"}));
    items->Next();
    items->Next(); // rows after this one may have been read ahead
    auto other = openTable("ITEMS", "0 - CODE");
    ASSERT_TRUE(other->FindKey({"M03"}));
    other->Delete();
    addRows(*other, {"CODE", "DESC"}, {{"M02X", "inserted"}});
    ASSERT_TRUE(other->FindKey({"M04"}));
    other->Edit();
    other->FieldByName("DESC").setAsString("edited");
    other->Post();
    items->Next();
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "M02X");
    items->Next();
    EXPECT_EQ(items->FieldByName("DESC").AsString(), "edited");
    items->Prior();
    items->Prior();
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "M02");
}

// Moves after a write re-read from the current key: ties keep rowid order on both
// kinds of index, a range bound never sends the cursor back to the range's
// start, and a delete lands on the neighbour in the same order.
TEST_F(CursorTest, MovesAfterWritesKeepTieOrderInARange)
{
    QStringList inB;
    for (int i = 0; i < 150; ++i) {
        const QString code = QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString cat = QStringList{"A", "B", "C"}[i % 3];
        addRows(*items, {"CODE", "CAT"}, {{code, cat}});
        if (cat == "B")
            inB << code;
    }
    const QStringList before{"C3", "B2", "E5"}; // fixture rows of B, inserted first
    auto counter = openTable("COUNTER");
    auto walk = [&](bool forward) {
        QStringList codes;
        for (forward ? items->First() : items->Last(); !(forward ? items->Eof() : items->Bof());
             forward ? items->Next() : items->Prior()) {
            codes << items->FieldByName("CODE").AsString();
            counter->Edit(); // a write between moves drops the rows read ahead
            counter->FieldByName("NEXT").setAsFloat(codes.size());
            counter->Post();
        }
        return codes;
    };
    for (const char* index : {"CAT", "CAT+CODE"}) {
        SCOPED_TRACE(index);
        items->setIndexName(index);
        items->SetRange({"B"}, {"B"});
        const QStringList expected
            = QString(index) == "CAT" ? before + inB : QStringList{"B2", "C3", "E5"} + inB;
        EXPECT_EQ(walk(true), expected);
        EXPECT_EQ(walk(false), QStringList(expected.rbegin(), expected.rend()));
    }

    items->setIndexName("CAT");
    items->SetRange({"B"}, {"B"});
    QStringList kept;
    items->First();
    for (int i = 0; !items->Eof(); ++i) {
        if (i % 2 == 0) {
            items->Delete();
        } else {
            kept << items->FieldByName("CODE").AsString();
            items->Next();
        }
    }
    QStringList expected;
    const QStringList all = before + inB;
    for (int i = 1; i < all.size(); i += 2)
        expected << all[i];
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(column(*items, "CODE"), expected);
    items->Last();
    items->Delete(); // the last row: the cursor goes to the one before
    EXPECT_EQ(items->FieldByName("CODE").AsString(), expected[expected.size() - 2]);
    EXPECT_TRUE(items->Eof());
}

TEST_F(CursorTest, FindKeyOnFullAndLeadingKeys)
{
    items->setIndexName("CAT+CODE");
    ASSERT_TRUE(items->FindKey({"B", "C3"}));
    EXPECT_EQ(items->FieldByName("DESC").AsString(), "third");
    ASSERT_TRUE(items->FindKey({"B"})); // first of the category in index order
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "B2");
    items->Next();
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "C3");
}

TEST_F(CursorTest, FailedFindKeyLeavesTheCursor)
{
    items->setIndexName("0 - CODE");
    ASSERT_TRUE(items->FindKey({"C3"}));
    EXPECT_FALSE(items->FindKey({"ZZ"}));
    EXPECT_FALSE(items->FindKey({"C3 "})); // no trimming: a different key
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "C3");
    items->Next();
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "D4");
}

TEST_F(CursorTest, FindKeyConvertsTextToTheFieldType)
{
    auto head = openTable("HEAD", "0 - TRAN");
    addRows(*head, {"TRAN", "NAME"}, {{1051.0, "a"}, {1052.0, "b"}});
    EXPECT_TRUE(head->FindKey({"1052"}));
    EXPECT_EQ(head->FieldByName("NAME").AsString(), "b");
    EXPECT_THROW(head->FindKey({"10x2"}), EConvertError);
    EXPECT_EQ(head->FieldByName("NAME").AsString(), "b");
    EXPECT_THROW(head->FindKey({1, 2}), EDatabaseError); // more values than index fields
}

TEST_F(CursorTest, FindNearestGoesToTheFirstKeyNotBelow)
{
    items->setIndexName("0 - CODE");
    items->FindNearest({"B"});
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "B2");
    items->FindNearest({"C3"});
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "C3");
    items->FindNearest({"ZZZ"});
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "E5");
}

TEST_F(CursorTest, RangeOnLeadingFieldsOfTheIndex)
{
    items->setIndexName("0 - CODE");
    items->SetRange({"B"}, {"D4"});
    EXPECT_EQ(column(*items, "CODE"), QStringList({"B2", "C3", "D4"}));
    EXPECT_EQ(items->RecordCount(), 3);
    EXPECT_FALSE(items->FindKey({"A1"})); // outside the range
    items->CancelRange();
    EXPECT_EQ(items->RecordCount(), 5);
    items->setIndexName("CAT+CODE");
    items->SetRange({"B"}, {"B"});
    EXPECT_EQ(column(*items, "CODE"), QStringList({"B2", "C3", "E5"}));
}

TEST_F(CursorTest, FilterLimitsEveryMoveAndCount)
{
    items->setIndexName("0 - CODE");
    items->setFilter("CAT = 'B' AND PRICE > 2");
    EXPECT_EQ(items->RecordCount(), 5); // not filtered yet
    items->setFiltered(true);
    EXPECT_EQ(column(*items, "CODE"), QStringList({"C3", "E5"}));
    EXPECT_EQ(items->RecordCount(), 2);
    EXPECT_FALSE(items->FindKey({"B2"}));
    items->setFilter("DESC <> 'first'");
    EXPECT_EQ(items->RecordCount(), 4);
    items->setFiltered(false);
    EXPECT_EQ(items->RecordCount(), 5);
}

TEST_F(CursorTest, FilterTextNeverBecomesSql)
{
    items->setFiltered(true);
    items->setFilter("DESC = 'x'' OR ''1''=''1'");
    EXPECT_EQ(items->RecordCount(), 0);
    EXPECT_THROW(items->setFilter("NOSUCH = 'A'"), EDatabaseError);
    EXPECT_EQ(items->Filter(), "DESC = 'x'' OR ''1''=''1'"); // a refused filter changes nothing
    EXPECT_EQ(items->RecordCount(), 0);
}

TEST_F(CursorTest, UnknownNamesAreClearErrors)
{
    try {
        items->FieldByName("NOPE");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("ITEMS"));
        EXPECT_TRUE(e.Message().contains("NOPE"));
    }
    EXPECT_EQ(items->FindField("nope"), nullptr);
    EXPECT_EQ(&items->FieldByName("desc"), &items->FieldByName("DESC"));
    EXPECT_THROW(items->setIndexName("9 - NONE"), EDatabaseError);
    EXPECT_THROW(items->setIndexFieldNames("DESC"), EDatabaseError);
    EXPECT_EQ(items->currentIndexFields(), QStringList()); // unchanged

    TtbTable missing;
    missing.setTableName("NOTABLE");
    try {
        missing.Open();
        FAIL() << "opened a missing table";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("NOTABLE"));
    }
    EXPECT_FALSE(missing.Active());
}

TEST_F(CursorTest, TableAndDatabaseNameSwitchWhileClosed)
{
    auto head = openTable("HEAD", "0 - TRAN");
    addRows(*head, {"TRAN", "NAME"}, {{1.0, "live"}});
    auto hist = openTable("HHIST.B");
    addRows(*hist, {"TRAN", "NAME"}, {{1.0, "history"}});
    hist->Close();

    TField& name = head->FieldByName("NAME");
    EXPECT_THROW(head->setTableName("HHIST"), EDatabaseError);
    head->Close();
    head->setTableName("HHIST.B");
    head->Open();
    EXPECT_EQ(head->TableName(), "HHIST");
    EXPECT_EQ(name.AsString(), "history"); // the field object survives the switch
    head->Close();
    head->setTableName("HEAD.B");
    head->setDatabaseName(store.dir()); // a directory path works as a DatabaseName
    head->Open();
    EXPECT_EQ(name.AsString(), "live");
    head->Close();
    EXPECT_THROW(name.AsString(), EDatabaseError);
    head->setDatabaseName("NoSuchAlias");
    EXPECT_THROW(head->Open(), EDatabaseError);
}

class MasterDetailTest : public DbTest
{
protected:
    void SetUp() override
    {
        head = openTable("HEAD", "0 - TRAN");
        body = std::make_unique<TtbTable>();
        body->setTableName("BODY");
        body->setIndexName("0 - TRAN+REF");
        body->Open();
        addRows(*head, {"TRAN", "NAME"}, {{1.0, "one"}, {2.0, "two"}, {3.0, "empty"}});
        addRows(*body, {"TRAN", "REF", "ITEM"},
                {{1.0, 10.0, "A"},
                 {2.0, 5.0, "B"},
                 {1.0, 5.0, "C"},
                 {2.0, 10.0, "D"},
                 {1.0, 15.0, "E"}});
        source.setDataSet(head.get());
        body->setMasterSource(&source);
        body->setMasterFields("TRAN");
    }
    std::unique_ptr<TtbTable> head, body;
    TDataSource source;
};

TEST_F(MasterDetailTest, DetailShowsAndFollowsTheMastersRow)
{
    ASSERT_TRUE(head->FindKey({1}));
    EXPECT_EQ(column(*body, "ITEM"), QStringList({"C", "A", "E"}));
    head->Next();
    EXPECT_EQ(column(*body, "ITEM"), QStringList({"B", "D"}));
    EXPECT_EQ(body->RecordCount(), 2);
    head->Next();
    EXPECT_TRUE(body->IsEmpty());
    EXPECT_TRUE(body->Eof());
    EXPECT_EQ(body->RecordCount(), 0);
}

// A sale's lines walked, each posted as it goes, then deleted from the first as
// the reset does: every line is seen once with what was posted, a line another
// view adds meanwhile is deleted too, and the other sale keeps its lines.
TEST_F(MasterDetailTest, LinesPostedAndDeletedFromTheFirstAreEachSeenOnce)
{
    auto other = openTable("BODY", "0 - TRAN+REF");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(head->FindKey({1}));
        QStringList walked;
        for (body->First(); !body->Eof(); body->Next()) {
            walked << body->FieldByName("ITEM").AsString();
            body->Edit();
            body->FieldByName("ITEM").setAsString(walked.last() + "*");
            body->Post();
        }
        EXPECT_EQ(walked,
                  round == 0 ? QStringList({"C", "A", "E"}) : QStringList({"C*", "A*", "E*"}));
        if (round == 0)
            continue;
        QStringList deleted;
        body->First();
        while (!body->Eof()) {
            deleted << body->FieldByName("ITEM").AsString();
            if (deleted.size() == 1)
                addRows(*other, {"TRAN", "REF", "ITEM"}, {{1.0, 12.0, "late"}});
            body->Delete();
        }
        EXPECT_EQ(deleted, QStringList({"C**", "A**", "late", "E**"}));
        EXPECT_TRUE(body->IsEmpty());
    }
    head->Next();
    EXPECT_EQ(column(*body, "ITEM"), QStringList({"B", "D"}));
}

TEST_F(MasterDetailTest, AppendedDetailTakesTheMastersLinkValue)
{
    ASSERT_TRUE(head->FindKey({3}));
    body->Append();
    EXPECT_EQ(body->FieldByName("TRAN").AsFloat(), 3.0);
    body->FieldByName("REF").setAsFloat(5);
    body->FieldByName("ITEM").setAsString("N");
    body->Post();
    EXPECT_EQ(column(*body, "ITEM"), QStringList({"N"}));
}

TEST_F(MasterDetailTest, MasterPostKeepsTheDetailRowButMasterMovePostsItsEdit)
{
    ASSERT_TRUE(head->FindKey({1}));
    body->First();
    body->Next(); // ref 10, item A
    head->Edit();
    head->FieldByName("NAME").setAsString("renamed");
    head->Post();
    EXPECT_EQ(body->FieldByName("ITEM").AsString(), "A");

    body->Edit();
    body->FieldByName("ITEM").setAsString("Z");
    head->Next(); // the detail's pending edit is posted first
    EXPECT_EQ(body->State(), dsBrowse);
    head->Prior();
    EXPECT_EQ(column(*body, "ITEM"), QStringList({"C", "Z", "E"}));
}

TEST_F(MasterDetailTest, RecordCountCombinesRangeFilterAndLink)
{
    ASSERT_TRUE(head->FindKey({1}));
    body->SetRange({1, 10}, {1, 20});
    EXPECT_EQ(body->RecordCount(), 2);
    body->setFilter("ITEM <> 'E'");
    body->setFiltered(true);
    EXPECT_EQ(body->RecordCount(), 1);
    EXPECT_EQ(column(*body, "ITEM"), QStringList({"A"}));
}

// Setting the index the view already has, or going back to one it had, keeps
// the statements prepared; so does a view opened after another one closed.
TEST_F(CursorTest, StatementsAreKeptAcrossIndexChangesAndViews)
{
    auto walk = [](TtbTable& view) {
        view.FindNearest({"B"});
        for (view.First(); !view.Eof(); view.Next()) {
        }
        for (view.Last(); !view.Bof(); view.Prior()) {
        }
    };
    items->setIndexName("0 - CODE");
    walk(*items);
    items->setIndexName("CAT");
    walk(*items);
    items->setIndexName("0 - CODE");
    const quint64 before = tavro::db::engine::preparedCount();
    items->setIndexFieldNames("CODE");
    walk(*items);
    items->setIndexName("CAT");
    walk(*items);
    items->setIndexName("0 - CODE");
    walk(*items);
    items->Close();
    auto other = openTable("ITEMS", "0 - CODE");
    walk(*other);
    EXPECT_EQ(tavro::db::engine::preparedCount(), before);
}

} // namespace

namespace {

// First gives the first row again without reading it while nothing can have
// changed it; every kind of change in between is seen.
TEST_F(CursorTest, FirstSeesEveryChangeSinceTheFirstRowWasRead)
{
    ViewElsewhere another("ITEMS", "0 - CODE");
    TtbTable& elsewhere = another.table;
    auto other = openTable("ITEMS", "0 - CODE");
    const auto setDesc = [](TtbTable& view, const char* code, const char* desc) {
        ASSERT_TRUE(view.FindKey({code}));
        view.Edit();
        view.FieldByName("DESC").setAsString(desc);
        view.Post();
    };
    struct Case
    {
        const char* change;
        std::function<void()> make;
        const char* code;
        const char* desc;
    };
    std::unique_ptr<TtbTransaction> open;
    const Case cases[] = {
        {"nothing", [] {}, "A1", "first"},
        {"another connection posts it", [&] { setDesc(elsewhere, "A1", "theirs"); }, "A1",
         "theirs"},
        {"another view posts it", [&] { setDesc(*other, "A1", "other view"); }, "A1", "other view"},
        {"this view posts it and moves on",
         [&] {
             TtbTransaction tx(TtbSession::defaultSession());
             setDesc(*items, "A1", "own");
             ASSERT_TRUE(items->FindKey({"C3"}));
             tx.Commit();
         },
         "A1", "own"},
        {"this view posts another row",
         [&] {
             TtbTransaction tx(TtbSession::defaultSession());
             setDesc(*items, "C3", "own third");
             tx.Commit();
         },
         "A1", "own"},
        {"another connection adds a row before it",
         [&] {
             addRows(elsewhere, {"CODE", "DESC"}, {{"0Z", "new first"}});
         },
         "0Z", "new first"},
        {"a range starts after it", [&] { items->SetRange({"B"}, {"Z"}); }, "B2", "second"},
        {"the range goes", [&] { items->CancelRange(); }, "0Z", "new first"},
        {"a change read inside a transaction",
         [&] {
             open = std::make_unique<TtbTransaction>(TtbSession::defaultSession());
             setDesc(*other, "0Z", "undone");
             items->First();
             ASSERT_EQ(items->FieldByName("DESC").AsString(), "undone");
         },
         "0Z", "undone"},
        {"that transaction rolled back", [&] { open->Rollback(); }, "0Z", "new first"},
    };
    items->setIndexName("0 - CODE");
    items->First();
    for (const Case& c : cases) {
        c.make();
        items->First();
        EXPECT_EQ(items->FieldByName("CODE").AsString(), c.code) << c.change;
        EXPECT_EQ(items->FieldByName("DESC").AsString(), c.desc) << c.change;
        EXPECT_TRUE(items->Bof()) << c.change;
    }
    items->Next();
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "A1") << "the row after the first";
}

} // namespace
