// Tests of the incremental search box and the "Sort By" index selector: each
// keystroke moves the table to the first row whose current sort field starts
// with the text, on whichever index the selector chose.
#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/vcl/incremental_search.h"
#include "platform/vcl/key_combo.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/store_fixture.h"

#include <gtest/gtest.h>

namespace {

using tavro::db::FieldType;

tavro::db::TableDef itemsTable()
{
    return {QStringLiteral("ITEMS"),
            {{QStringLiteral("CODE"), FieldType::String, 10},
             {QStringLiteral("DESC"), FieldType::String, 20},
             {QStringLiteral("TRAN"), FieldType::Float, 0}},
            {{QStringLiteral("CODE"), {QStringLiteral("CODE")}, true},
             {QStringLiteral("0 - CODE"), {QStringLiteral("CODE")}, true},
             {QStringLiteral("DESC"), {QStringLiteral("DESC")}, false},
             {QStringLiteral("TRAN"), {QStringLiteral("TRAN")}, false}}};
}

class SearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.setTableName(QStringLiteral("ITEMS"));
        table.setIndexName(QStringLiteral("CODE"));
        table.Open();
        const QList<std::tuple<QString, QString, double>> rows{
            {"100", "Milk", 12}, {"200", "Cola", 7}, {"210", "Coffee", 30}, {"300", "Cocoa", 5}};
        for (const auto& [code, desc, tran] : rows) {
            table.Append();
            table.FieldByName(QStringLiteral("CODE")).setAsString(code);
            table.FieldByName(QStringLiteral("DESC")).setAsString(desc);
            table.FieldByName(QStringLiteral("TRAN")).setAsFloat(tran);
            table.Post();
        }
        table.First();
        source.setDataSet(&table);
        search.setDataSource(&source);
        combo.setDataSource(&source);
    }
    QString field(const char* name) const { return table.FieldByName(name).AsString(); }

    StoreFixture store{{itemsTable()}};
    TtbTable table;
    TDataSource source;
    TwwIncrementalSearch search{nullptr, QStringLiteral("wwIncrementalSearch1")};
    TwwKeyCombo combo{nullptr, QStringLiteral("wwKeyCombo1")};
};

TEST_F(SearchTest, EachKeystrokeGoesToTheFirstRowStartingWithTheText)
{
    struct Step
    {
        const char* typed;
        const char* code;
    };
    for (const Step& step : {Step{"2", "200"}, Step{"1", "210"}, Step{"9", "300"}}) {
        SCOPED_TRACE(step.typed);
        tavro::test::typeText(&search, QString::fromLatin1(step.typed));
        EXPECT_EQ(field("CODE"), step.code);
    }
    EXPECT_EQ(search.Text(), "219");
}

TEST_F(SearchTest, TheSelectorListsIndexesOnceAndTheSearchFollowsTheChosenOrder)
{
    QStringList names;
    for (int i = 0; i < combo.count(); ++i)
        names << combo.itemText(i);
    EXPECT_EQ(names, (QStringList{"CODE", "DESC", "TRAN"})); // "0 - CODE" orders as CODE
    EXPECT_EQ(combo.Text(), "CODE");

    ASSERT_TRUE(table.FindKey({"100"}));
    combo.selectIndex(QStringLiteral("DESC"));
    EXPECT_EQ(table.currentIndexFields(), QStringList{"DESC"});
    EXPECT_EQ(field("CODE"), "100"); // the current row is kept
    EXPECT_EQ(search.SortField(), "DESC");

    tavro::test::typeText(&search, QStringLiteral("Co"));
    EXPECT_EQ(field("DESC"), "Cocoa");
    tavro::test::typeText(&search, QStringLiteral("f"));
    EXPECT_EQ(field("DESC"), "Coffee");

    // A caller's index change shows in the selector.
    table.setIndexFieldNames(QStringLiteral("TRAN"));
    EXPECT_EQ(combo.Text(), "TRAN");
}

TEST_F(SearchTest, TextTheSortFieldCannotHoldLeavesTheTableAndSettingTextDoesNotSearch)
{
    table.setIndexName(QStringLiteral("TRAN"));
    ASSERT_TRUE(table.FindKey({12.0}));
    tavro::test::typeText(&search, QStringLiteral("x"));
    EXPECT_EQ(field("CODE"), "100");
    search.setText(QStringLiteral("7"));
    EXPECT_EQ(field("CODE"), "100");
    search.FindValue();
    EXPECT_EQ(field("CODE"), "200");
    search.setText(QString());
    search.FindValue();
    EXPECT_EQ(field("TRAN"), "5");
}

} // namespace
