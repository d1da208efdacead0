// Tests of the filter and search dialogs through the scripted modal host: typed
// values filter by the start of a field and never reach SQL as text; the search
// dialog moves the table by the field chosen, OK keeps the row and Cancel goes
// back, and the table's own order comes back either way.
#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/vcl/combo_box.h"
#include "platform/vcl/filter_dialog.h"
#include "platform/vcl/incremental_search.h"
#include "platform/vcl/search_dialog.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/gui/scripted_modal_host.h"
#include "tests/support/store_fixture.h"

#include <gtest/gtest.h>

namespace {

using tavro::db::FieldType;
using tavro::test::ScriptedModalHost;

tavro::db::TableDef customers()
{
    return {QStringLiteral("CUST"),
            {{QStringLiteral("CODE"), FieldType::String, 10},
             {QStringLiteral("NAME"), FieldType::String, 30},
             {QStringLiteral("CITY"), FieldType::String, 20},
             {QStringLiteral("LEVEL"), FieldType::SmallInt, 0}},
            {{QStringLiteral("0 - CODE"), {QStringLiteral("CODE")}, true},
             {QStringLiteral("NAME"), {QStringLiteral("NAME")}, false}}};
}

class DialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.setTableName(QStringLiteral("CUST"));
        table.setIndexName(QStringLiteral("0 - CODE"));
        table.Open();
        const QList<std::tuple<QString, QString, QString, int>> rows{
            {"ADAMS", "Adams Deli", "Salem", 1},
            {"OBRIEN", "O'Brien Bakery", "Salem", 2},
            {"SMITH", "Smith Farm", "Sale", 1},
            {"ZED", "Zed's", "Dover", 2}};
        for (const auto& [code, name, city, level] : rows) {
            table.Append();
            table.FieldByName(QStringLiteral("CODE")).setAsString(code);
            table.FieldByName(QStringLiteral("NAME")).setAsString(name);
            table.FieldByName(QStringLiteral("CITY")).setAsString(city);
            table.FieldByName(QStringLiteral("LEVEL")).setAsInteger(level);
            table.Post();
        }
        table.First();
        source.setDataSet(&table);
    }
    QStringList codes()
    {
        QStringList shown;
        for (table.First(); !table.Eof(); table.Next())
            shown << table.FieldByName(QStringLiteral("CODE")).AsString();
        return shown;
    }

    StoreFixture store{{customers()}};
    ScriptedModalHost host;
    TtbTable table;
    TDataSource source;
};

TEST_F(DialogsTest, FilterMatchesTheStartOfEachValueGiven)
{
    TwwFilterDialog filter;
    filter.setDataSource(&source);
    struct Case
    {
        const char* name;
        QMap<QString, QString> values;
        QStringList codes;
    };
    const QList<Case> cases{
        {"prefix of a string", {{"CITY", "Sale"}}, {"ADAMS", "OBRIEN", "SMITH"}},
        {"two fields", {{"CITY", "Salem"}, {"LEVEL", "2"}}, {"OBRIEN"}},
        // Quotes and filter syntax in a value are only text to match.
        {"a quote", {{"NAME", "O'Brien"}}, {"OBRIEN"}},
        {"filter syntax", {{"NAME", "x' OR CODE <> '"}}, {}},
        {"none", {}, {"ADAMS", "OBRIEN", "SMITH", "ZED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.expectForm(QStringLiteral("wwFilterDialog"), [&](TForm& form) {
            auto& dialog = static_cast<TwwFilterDialog&>(form);
            tavro::test::clickButton(form, QStringLiteral("bClear"));
            for (auto it = c.values.begin(); it != c.values.end(); ++it)
                dialog.setValue(it.key(), it.value());
            tavro::test::clickButton(form, QStringLiteral("bOk"));
        });
        EXPECT_TRUE(filter.Execute());
        host.verify();
        EXPECT_EQ(codes(), c.codes);
        EXPECT_EQ(table.Filtered(), !c.values.isEmpty());
    }
}

TEST_F(DialogsTest, FilterRefusesAValueItsFieldCannotHoldAndCancelChangesNothing)
{
    TwwFilterDialog filter;
    filter.setDataSource(&source);
    host.expectForm(QStringLiteral("wwFilterDialog"), [&](TForm& form) {
        static_cast<TwwFilterDialog&>(form).setValue(QStringLiteral("level"),
                                                     QStringLiteral("two"));
        tavro::test::clickButton(form, QStringLiteral("bOk"));
        EXPECT_FALSE(form.ModalCloseAccepted());
        tavro::test::clickButton(form, QStringLiteral("bCancel"));
    });
    host.expectMessage(QStringLiteral("'two' is not a number for LEVEL"));
    EXPECT_FALSE(filter.Execute());
    host.verify();
    EXPECT_FALSE(table.Filtered());
    EXPECT_EQ(codes().size(), 4);
}

TEST_F(DialogsTest, SearchMovesByTheChosenFieldAndRestoresTheOrder)
{
    TwwSearchDialog search;
    search.setDataSource(&source);
    EXPECT_EQ(search.searchFields(), (QStringList{"CODE", "NAME"}));
    ASSERT_TRUE(table.FindKey({"ZED"}));

    host.expectForm(QStringLiteral("wwSearchDialog"), [&](TForm& form) {
        auto& dialog = static_cast<TwwSearchDialog&>(form);
        EXPECT_EQ(dialog.cbField->Text(), "CODE");
        dialog.selectField(QStringLiteral("NAME"));
        tavro::test::typeText(dialog.eSearch, QStringLiteral("Sm"));
        EXPECT_EQ(table.FieldByName("CODE").AsString(), "SMITH");
        tavro::test::clickButton(form, QStringLiteral("bOk"));
    });
    EXPECT_TRUE(search.Execute());
    EXPECT_EQ(table.FieldByName("CODE").AsString(), "SMITH");
    EXPECT_EQ(table.IndexName(), "0 - CODE");

    host.expectForm(QStringLiteral("wwSearchDialog"), [&](TForm& form) {
        auto& dialog = static_cast<TwwSearchDialog&>(form);
        tavro::test::typeText(dialog.eSearch, QStringLiteral("A"));
        EXPECT_EQ(table.FieldByName("CODE").AsString(), "ADAMS");
        tavro::test::clickButton(form, QStringLiteral("bCancel"));
    });
    EXPECT_FALSE(search.Execute());
    EXPECT_EQ(table.FieldByName("CODE").AsString(), "SMITH");
    host.verify();
}

} // namespace
