// Tests of the data-bound edits, pick lists, the record buttons and the data
// inspector: they show the current row, put the table into edit mode when the
// operator changes a value, write what was typed before the table posts, and
// report a value the field cannot take without losing it.
#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/vcl/button.h"
#include "platform/vcl/data_link.h"
#include "platform/vcl/db_combo_box.h"
#include "platform/vcl/db_edit.h"
#include "platform/vcl/db_inspector.h"
#include "platform/vcl/db_lookup_combo.h"
#include "platform/vcl/db_navigator.h"
#include "platform/vcl/db_spin_edit.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/gui/scripted_modal_host.h"
#include "tests/support/store_fixture.h"

#include <gtest/gtest.h>

namespace {

using tavro::db::FieldType;

tavro::db::TableDef customers()
{
    return {QStringLiteral("CUST"),
            {{QStringLiteral("CODE"), FieldType::String, 10},
             {QStringLiteral("NAME"), FieldType::String, 30},
             {QStringLiteral("CREDIT"), FieldType::Float, 0},
             {QStringLiteral("LEVEL"), FieldType::SmallInt, 0},
             {QStringLiteral("START_DATE"), FieldType::Date, 0},
             {QStringLiteral("TXBL"), FieldType::String, 1},
             {QStringLiteral("CLASS"), FieldType::String, 5},
             {QStringLiteral("QUESTION"), FieldType::String, 30}},
            {{QStringLiteral("CODE"), {QStringLiteral("CODE")}, true}}};
}

tavro::db::TableDef classes()
{
    return {QStringLiteral("CLASSES"),
            {{QStringLiteral("CODE"), FieldType::String, 5},
             {QStringLiteral("DESC"), FieldType::String, 30}},
            {{QStringLiteral("CODE"), {QStringLiteral("CODE")}, true}}};
}

class ControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.setTableName(QStringLiteral("CUST"));
        table.setIndexName(QStringLiteral("CODE"));
        table.Open();
        for (const char* code : {"A", "B"}) {
            table.Append();
            table.FieldByName(QStringLiteral("CODE")).setAsString(QString::fromLatin1(code));
            table.FieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("Name ") + code);
            table.FieldByName(QStringLiteral("CREDIT")).setAsFloat(100);
            table.FieldByName(QStringLiteral("QUESTION")).setAsString(QStringLiteral("Pets?"));
            table.Post();
        }
        table.First();
        source.setDataSet(&table);
    }
    QString stored(const char* field) const { return table.FieldByName(field).AsString(); }

    StoreFixture store{{customers(), classes()}};
    tavro::test::ScriptedModalHost host;
    TtbTable table;
    TDataSource source;
};

TEST_F(ControlsTest, EditShowsTheRowAndWritesTypedTextAsTheOperatorTypes)
{
    TDBEdit name(nullptr, QStringLiteral("eName"));
    name.setDataSource(&source);
    name.setDataField(QStringLiteral("NAME"));
    EXPECT_EQ(name.Text(), "Name A");
    EXPECT_EQ(name.MaxLength(), 30);
    table.Next();
    EXPECT_EQ(name.Text(), "Name B");

    name.selectAll();
    tavro::test::typeText(&name, QStringLiteral("Zed"));
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(stored("NAME"), "Zed");
    table.Post();
    table.First();
    table.Last();
    EXPECT_EQ(name.Text(), "Zed");

    name.setReadOnly(true);
    tavro::test::typeText(&name, QStringLiteral("x"));
    EXPECT_EQ(table.State(), dsBrowse);
}

TEST_F(ControlsTest, NumberEditWritesWhenLeftAndKeepsAValueTheFieldCannotTake)
{
    TDBEdit credit(nullptr, QStringLiteral("eCredit"));
    credit.setDataSource(&source);
    credit.setDataField(QStringLiteral("CREDIT"));
    credit.setDisplayFormat(QStringLiteral("%.2f"));
    EXPECT_EQ(credit.Text(), "100.00");

    credit.selectAll();
    tavro::test::typeText(&credit, QStringLiteral("250.5"));
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(table.FieldByName("CREDIT").AsFloat(), 100); // not written until left
    credit.UpdateRecord();
    EXPECT_EQ(table.FieldByName("CREDIT").AsFloat(), 250.5);

    credit.selectAll();
    tavro::test::typeText(&credit, QStringLiteral("12x"));
    host.expectMessage({});
    tavro::test::leaveFocus(&credit);
    host.verify();
    EXPECT_EQ(credit.Text(), "12x");
    EXPECT_TRUE(credit.dataLink()->Modified());
    EXPECT_EQ(table.FieldByName("CREDIT").AsFloat(), 250.5);
    table.Cancel();
    EXPECT_EQ(credit.Text(), "100.00");
}

TEST_F(ControlsTest, ListsAndSpinBoxWriteTheValueChosen)
{
    TDBComboBox taxable(nullptr, QStringLiteral("cbTxbl"));
    taxable.setValues({QStringLiteral("Y"), QStringLiteral("N")});
    taxable.setDataSource(&source);
    taxable.setDataField(QStringLiteral("TXBL"));
    EXPECT_EQ(taxable.currentIndex(), -1); // a blank value is none of the list
    taxable.chooseValue(QStringLiteral("N"));
    EXPECT_EQ(stored("TXBL"), "N");
    EXPECT_EQ(taxable.Text(), "N");

    TDBSpinEdit level(nullptr, QStringLiteral("seLevel"));
    level.setDataSource(&source);
    level.setDataField(QStringLiteral("LEVEL"));
    level.enterValue(3);
    EXPECT_EQ(table.FieldByName("LEVEL").AsInteger(), 3);
    table.Post();

    TtbTable classTable;
    classTable.setTableName(QStringLiteral("CLASSES"));
    classTable.setIndexName(QStringLiteral("CODE"));
    classTable.Open();
    for (const char* code : {"RET", "WHL"}) {
        classTable.Append();
        classTable.FieldByName(QStringLiteral("CODE")).setAsString(QString::fromLatin1(code));
        classTable.FieldByName(QStringLiteral("DESC")).setAsString(QStringLiteral("Class"));
        classTable.Post();
    }
    classTable.First();
    TDataSource classSource;
    classSource.setDataSet(&classTable);
    TDBLookupComboBox pick(nullptr, QStringLiteral("lcClass"));
    pick.setDataSource(&source);
    pick.setDataField(QStringLiteral("CLASS"));
    pick.setListSource(&classSource);
    pick.setLookupField(QStringLiteral("CODE"));
    pick.addListColumn(QStringLiteral("CODE"), QStringLiteral("Code"));
    pick.addListColumn(QStringLiteral("DESC"), QStringLiteral("Description"));
    EXPECT_EQ(pick.listKeys(), (QStringList{"RET", "WHL"}));
    pick.chooseKey(QStringLiteral("WHL"));
    EXPECT_EQ(stored("CLASS"), "WHL");
    EXPECT_EQ(pick.Text(), "WHL");
    EXPECT_EQ(classTable.FieldByName("CODE").AsString(), "RET"); // the list's table stays
    pick.typeKey(QStringLiteral("XYZ"));
    EXPECT_EQ(stored("CLASS"), "XYZ");
}

TEST_F(ControlsTest, RecordButtonsWritePendingEntriesAndAskTheForm)
{
    TDBEdit credit(nullptr, QStringLiteral("eCredit"));
    credit.setDataSource(&source);
    credit.setDataField(QStringLiteral("CREDIT"));
    QWidget form; // a bar's keys work while it is not hidden on its form
    TDBNavigator bar(&form, QStringLiteral("bar"));
    bar.setDataSource(&source);
    bar.addButton(nbNext, QStringLiteral("bNext"), QStringLiteral("Next"), VK_F8);
    bar.addButton(nbInsert, QStringLiteral("bAdd"), QStringLiteral("Add"), VK_F3);
    bar.addButton(nbDelete, QStringLiteral("bDelete"), QStringLiteral("Delete"), VK_F4);
    bar.addButton(nbPost, QStringLiteral("bSave"), QStringLiteral("Save"), VK_F10);
    int helped = 0;
    bar.addButton(QStringLiteral("bHelp"), QStringLiteral("Help"), 0, [&] { ++helped; });
    QList<TNavigateBtn> after;
    bool allowDelete = false;
    bar.BeforeAction = [&](TNavigateBtn action) { return action != nbDelete || allowDelete; };
    bar.AfterAction = [&](TNavigateBtn action) { after << action; };
    EXPECT_FALSE(bar.button("bSave")->isEnabled());

    credit.selectAll();
    tavro::test::typeText(&credit, QStringLiteral("75"));
    EXPECT_TRUE(bar.button("bSave")->isEnabled());
    EXPECT_TRUE(bar.handleKey(VK_F10));
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(table.FieldByName("CREDIT").AsFloat(), 75);

    EXPECT_TRUE(bar.handleKey(VK_F4)); // refused by the form
    EXPECT_EQ(table.RecordCount(), 2);
    allowDelete = true;
    bar.button("bDelete")->Click();
    EXPECT_EQ(table.RecordCount(), 1);
    bar.button("bAdd")->Click();
    EXPECT_EQ(table.State(), dsInsert);
    bar.button("bHelp")->Click();
    EXPECT_EQ(helped, 1);
    EXPECT_EQ(after, (QList<TNavigateBtn>{nbPost, nbDelete, nbInsert}));
    EXPECT_FALSE(bar.handleKey(VK_F9));
    bar.hide();
    EXPECT_FALSE(bar.handleKey(VK_F10));
}

TEST_F(ControlsTest, InspectorRowsCaptionedByTextOrByAField)
{
    TwwDataInspector inspector(nullptr, QStringLiteral("inspector"));
    inspector.setDataSource(&source);
    TDBEdit* answer = inspector.addFieldCaptionRow(
        QStringLiteral("eAnswer"), QStringLiteral("QUESTION"), QStringLiteral("CLASS"));
    inspector.addRow(QStringLiteral("eName"), QStringLiteral("Name:"), QStringLiteral("NAME"));
    ASSERT_EQ(inspector.RowCount(), 2);
    EXPECT_EQ(inspector.caption(0), "Pets?");
    EXPECT_EQ(inspector.caption(1), "Name:");
    EXPECT_EQ(inspector.editor(1)->Text(), "Name A");
    tavro::test::typeText(answer, QStringLiteral("Dog"));
    EXPECT_EQ(stored("CLASS"), "Dog");
}

} // namespace
