// Tests of bookmarks, second views of a table (CloneCursor) and the filter's
// prefix option: what the grids read rows with.
#include "db_fixture.h"

#include "platform/db/tdatasource.h"

using namespace dbtest;

namespace {

class ViewsTest : public DbTest
{
protected:
    void SetUp() override
    {
        items = openTable("ITEMS", "0 - CODE");
        addRows(*items, {"CODE", "DESC", "CAT"},
                {{"A1", "Apple", "F"},
                 {"B1", "Bread", "B"},
                 {"C1", "Cola", "D"},
                 {"C2", "Coffee", "D"},
                 {"D1", "Donut", "B"}});
        items->First();
    }
    std::unique_ptr<TtbTable> items;
};

TEST_F(ViewsTest, BookmarksReturnToTheirRowAndRefuseRowsOutsideTheView)
{
    ASSERT_TRUE(items->FindKey({"C1"}));
    const TBookmark cola = items->GetBookmark();
    EXPECT_NE(cola, 0);
    items->First();
    EXPECT_TRUE(items->GotoBookmark(cola));
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "C1");
    EXPECT_FALSE(items->Eof());

    // Outside the range the bookmark is refused and the cursor stays.
    items->SetRange({"D"}, {"E"});
    EXPECT_FALSE(items->GotoBookmark(cola));
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "D1");
    items->CancelRange();

    // A deleted row's bookmark is refused too.
    ASSERT_TRUE(items->GotoBookmark(cola));
    items->Delete();
    EXPECT_FALSE(items->GotoBookmark(cola));
    EXPECT_FALSE(items->GotoBookmark(0));

    items->Append();
    EXPECT_EQ(items->GetBookmark(), 0); // a new row has none until it is posted
    items->Cancel();
}

TEST_F(ViewsTest, ACloneShowsTheSourcesViewAndMovesOnItsOwn)
{
    items->setIndexName("CAT+CODE");
    items->SetRange({"D"}, {"D"});
    ASSERT_TRUE(items->FindKey({"D", "C2"}));
    TDataSource source;
    source.setDataSet(items.get());
    int notified = 0;
    QObject::connect(&source, &TDataSource::dataChanged, [&] { ++notified; });

    TtbTable clone;
    clone.CloneCursor(*items);
    EXPECT_EQ(clone.FieldByName("CODE").AsString(), "C2");
    EXPECT_EQ(column(clone, "CODE"), (QStringList{"C1", "C2"}));
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "C2");
    EXPECT_EQ(notified, 0);

    // Cloned again, it follows the source's new order alone, and its range and filter.
    items->setIndexName("0 - CODE");
    clone.CloneCursor(*items);
    EXPECT_EQ(column(clone, "CODE"), (QStringList{"A1", "B1", "C1", "C2", "D1"}));
    items->setIndexName("CAT+CODE");
    clone.CloneCursor(*items);
    EXPECT_EQ(column(clone, "CODE"), (QStringList{"B1", "D1", "C1", "C2", "A1"}));
    // From a unique order to one whose keys repeat: a step from a row finds the
    // next row of the same key.
    items->setIndexName("0 - CODE");
    ASSERT_TRUE(items->FindKey({"B1"}));
    TtbTable second;
    second.CloneCursor(*items);
    items->setIndexName("CAT");
    second.CloneCursor(*items);
    ASSERT_EQ(second.FieldByName("CODE").AsString(), "B1");
    second.Next();
    EXPECT_EQ(second.FieldByName("CODE").AsString(), "D1");
    items->CancelRange();
    items->setIndexName("0 - CODE");
    items->setFilter("CAT <> 'D'");
    items->setFiltered(true);
    clone.CloneCursor(*items);
    EXPECT_EQ(column(clone, "CODE"), (QStringList{"A1", "B1", "D1"}));
}

TEST_F(ViewsTest, ACloneOfADetailShowsTheRowsOfTheMastersCurrentRow)
{
    auto head = openTable("HEAD", "0 - TRAN");
    addRows(*head, {"TRAN"}, {{1.0}, {2.0}});
    auto body = openTable("BODY", "0 - TRAN+REF");
    addRows(*body, {"TRAN", "REF", "ITEM"}, {{1.0, 5.0, "X"}, {2.0, 5.0, "Y"}, {2.0, 10.0, "Z"}});
    TDataSource headSource;
    headSource.setDataSet(head.get());
    body->setMasterSource(&headSource);
    body->setMasterFields("TRAN");
    ASSERT_TRUE(head->FindKey({2.0}));

    TtbTable clone;
    clone.CloneCursor(*body);
    EXPECT_EQ(column(clone, "ITEM"), (QStringList{"Y", "Z"}));
    head->First();
    clone.CloneCursor(*body);
    EXPECT_EQ(column(clone, "ITEM"), (QStringList{"X"}));
}

TEST_F(ViewsTest, PrefixFilterOptionMatchesTheStartOfTypedValues)
{
    items->setFilter("DESC = 'Co*'");
    items->setFiltered(true);
    EXPECT_TRUE(items->IsEmpty()); // a star is an ordinary character by default
    items->setFilterOptions({.prefixWildcard = true});
    EXPECT_EQ(column(*items, "CODE"), (QStringList{"C1", "C2"}));
}

} // namespace
