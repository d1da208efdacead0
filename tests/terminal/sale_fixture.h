// Test support of the sale flow tests: a fresh store with one company, operator,
// logged-in station and two stocked items, the terminal started on it with the
// clock in March, every OK message answered, and quiet lock waits counted
// instead of slept.
#pragma once

#include "platform/db/tbtable.h"
#include "platform/os/sleeper.h"
#include "platform/rtl/clock.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/buttons/page_button_action.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"
#include "tests/support/terminal/terminal_fixture.h"
#include "tests/terminal/qstring_print.h"
#include "tests/terminal/store_rows.h"

#include <QDir>

#include <gtest/gtest.h>

namespace saletest {

class CountingSleeper : public tavro::os::Sleeper
{
public:
    void sleep(int milliseconds) override { waits.append(milliseconds); }
    QList<int> waits;
};

using storerows::storedRow;

inline int rowCount(const QString& table)
{
    TtbTable t;
    t.setTableName(table);
    t.Open();
    return t.RecordCount();
}

class SaleTest : public ::testing::Test
{
protected:
    // Rows and settings a test adds before start().
    void SetUp() override
    {
        tavro::rtl::setClockForTesting(QDateTime(QDate(2024, 3, 15), QTime(14, 5)));
        previousSleeper = tavro::os::setSleeper(&sleeper);
        fixture.addRow("KRMNINFO", {{"NAME", "Corner Store"},
                                    {"ADDR1", "1 Main Street"},
                                    {"ADDR2", "   "},
                                    {"CITY", "Springfield"},
                                    {"STATE", "IL"},
                                    {"ZIP", "62701"},
                                    {"PHONE1", "555-0100"},
                                    {"NEXT_CSTRAN", 1000.0}});
        fixture.addRow("KRCSOPER", {{"CODE", "OP1"}, {"PASS", "11"}, {"SLSP", "SP1"}});
        fixture.addRow("KRCSSTAT", {{"CODE", "S1"}, {"TAX_AUTH", "ST"}, {"STORE", ""}});
        fixture.addRow("KRCSZFIL", {{"STN", "S1"}});
        addStockedItem({{"CODE", "COLA"},
                        {"DESC", "Cola 12oz"},
                        {"PRICE_LVLS1", 1.25},
                        {"AVG_COST", 0.50},
                        {"TXBL", "N"},
                        {"ONHAND", 10.0},
                        {"TYPE", "I"},
                        {"PRICE_HOW", "F"}});
    }
    // The item row `item` and its row of the sale store with the same stock.
    void addStockedItem(const QVariantMap& item)
    {
        fixture.addRow("KRINMAIN", item);
        fixture.addRow(
            "KRINSTOR",
            {{"CODE", item.value("CODE")}, {"NUM", "     "}, {"ONHAND", item.value("ONHAND")}});
    }
    void TearDown() override
    {
        tavro::os::setSleeper(previousSleeper);
        tavro::rtl::resetClock();
    }
    void start(const QString& ini = QString(), double maxQuantity = 0)
    {
        fixture.addRow("KRINCENT", {{"DEF_MAX", maxQuantity}});
        fixture.writeIni(ini);
        fixture.startTerminal();
        fixture.host().answerAlways("TwMessageOk", mrOk);
        // The operator signs on with the entry code, as at the register.
        ASSERT_TRUE(Form1->ValidOperator("11"));
        Form1->eStat->setText("S1");
    }
    // The TwMessageOk texts shown since the last call, caption first.
    QStringList messages()
    {
        QStringList texts = fixture.host().transcript();
        fixture.host().clearRecord();
        return texts;
    }
    QStringList receipt() const { return Form1->RichEdit1->Lines()->toStringList(); }
    QVariantMap item(const QString& code) { return storedRow("KRINMAIN", "CODE", {code}); }
    QVariantMap store(const QString& code)
    {
        return storedRow("KRINSTOR", "CODE;NUM", {code, "     "});
    }
    // Sets `fields` of station S1 as texts; the terminal's open station view
    // sees them at once.
    static void setStation(const QVariantMap& fields)
    {
        TtbTable station;
        station.setTableName("KRCSSTAT");
        station.setIndexFieldNames("CODE");
        station.Open();
        ASSERT_TRUE(station.FindKey({"S1"}));
        station.Edit();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            station.FieldByName(it.key()).setAsString(it.value().toString());
        station.Post();
        if (dm)
            dm->tbkrcsstat->Refresh();
    }
    QVariantMap header(double tran) { return storedRow("KRCSHEAD", "HD_TRAN", {tran}); }
    QVariantMap line(double tran, double ref)
    {
        return storedRow("KRCSBODY", "BD_TRAN;BD_REF", {tran, ref});
    }

    TerminalFixture fixture;
    CountingSleeper sleeper;
    tavro::os::Sleeper* previousSleeper = nullptr;
};

// A sale test whose pages live in a directory of the store, the working
// directory while it runs; the page classes are registered before a test
// writes its pages.
class PageSaleTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        registerTavroWindows();
        previousDir = QDir::currentPath();
        pageDir = fixture.store().tempPath(QStringLiteral("pages"));
        QDir().mkpath(pageDir);
        QDir::setCurrent(pageDir);
    }
    void TearDown() override
    {
        QDir::setCurrent(previousDir);
        SaleTest::TearDown();
    }
    QString previousDir;
    QString pageDir;
};

} // namespace saletest
