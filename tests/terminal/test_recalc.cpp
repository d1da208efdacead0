// Tests of the customer and shift totals a finished transaction posts, and of the
// header recalculation from the sale's lines, on a fresh store.
#include "tests/support/terminal/terminal_fixture.h"
#include "tests/terminal/sale_fixture.h"

#include "platform/db/tbtable.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"

#include <gtest/gtest.h>

class Totals : public ::testing::Test
{
protected:
    TerminalFixture f;

    void start(const QVariantMap& header, const QList<QVariantMap>& lines = {})
    {
        f.writeIni(QString());
        f.addRow("KRCSSTAT", {{"CODE", "S1"}, {"DESC", "Front"}});
        f.addRow("KRCSZFIL", {{"STN", "S1"}, {"TEND_AMOUNT1", 100}});
        f.addRow("KRARMAIN", {{"CODE", "ALPHA"}});
        f.addRow("KRARMAIN", {{"CODE", "BETA"}});
        QVariantMap row{
            {"HD_TRAN", 7}, {"HD_STAT", "S1"}, {"HD_TYPE", "O"}, {"HD_DATE", QDate(2024, 3, 14)}};
        for (auto it = header.begin(); it != header.end(); ++it)
            row[it.key()] = it.value();
        f.addRow("KRCSHEAD", row);
        for (QVariantMap line : lines) {
            line["BD_TRAN"] = 7;
            f.addRow("KRCSBODY", line);
        }
        f.startTerminal();
        f.host().answerAlways(QStringLiteral("TwMessageOk"), mrOk);
        tavro::test::runSale(7, "S1");
        f.host().clearRecord();
    }
    double head(const char* field)
    {
        dm->tbkrcshead->Refresh();
        return dm->tbkrcshead->FieldByName(field).AsFloat();
    }
    double shift(const char* field)
    {
        dm->tbkrcszfil->Refresh();
        return dm->tbkrcszfil->FieldByName(field).AsFloat();
    }
    double customer(const char* code, const char* field)
    {
        EXPECT_TRUE(dm->tbKRARMAIN->FindKey({code}));
        return dm->tbKRARMAIN->FieldByName(field).AsFloat();
    }
};

TEST_F(Totals, PostZTotalsAddsTheSaleToTheShiftWithChangeOutOfSlotOne)
{
    start({{"HD_CODE", "CASH"},
           {"HD_TAX", 1},
           {"HD_TXBL", 10},
           {"HD_NONTXBL", 4},
           {"HD_DISC", 0},
           {"HD_TOTAL", 15},
           {"HD_CHANGE", 5},
           {"HD_COST", 6},
           {"HD_MARGIN", 8},
           {"HD_GROSS", 14}});
    Form1->PostZTotals();
    EXPECT_DOUBLE_EQ(shift("TOTAL"), 15);
    EXPECT_DOUBLE_EQ(shift("TEND_AMOUNT1"), 95);
    EXPECT_DOUBLE_EQ(shift("CHANGE"), 5);
    EXPECT_DOUBLE_EQ(shift("COST"), 6);
    EXPECT_DOUBLE_EQ(shift("NET"), 8);
    EXPECT_DOUBLE_EQ(shift("GROSS"), 14);
    EXPECT_DOUBLE_EQ(shift("NON_TXBL"), 4);
    EXPECT_DOUBLE_EQ(shift("TXBL"), 10);
    EXPECT_DOUBLE_EQ(shift("TAX"), 1);
    EXPECT_DOUBLE_EQ(shift("NUM_SALES"), 1);
    EXPECT_DOUBLE_EQ(shift("NUM_RETURNS"), 0);
    EXPECT_EQ(dm->tbkrcszfil->FieldByName("DESC").AsString(), QStringLiteral("Front"));
    // A cash sale touches no customer.
    EXPECT_DOUBLE_EQ(customer("ALPHA", "SALES13"), 0);
}

TEST_F(Totals, PostZTotalsCountsVoidsAndReturns)
{
    start({{"HD_CODE", "CASH"}, {"HD_TYPE", "V"}, {"HD_TOTAL", -10}, {"HD_TXBL", -10}});
    Form1->PostZTotals();
    EXPECT_DOUBLE_EQ(shift("NUM_VOIDS"), 1);
    EXPECT_DOUBLE_EQ(shift("NUM_RETURNS"), 1);
    EXPECT_DOUBLE_EQ(shift("NUM_SALES"), 0);
    EXPECT_DOUBLE_EQ(shift("TOTAL"), -10);
}

TEST_F(Totals, PostZTotalsAddsTheMonthAndYearOfTheSalesOwnCustomer)
{
    start({{"HD_CODE", "ALPHA"}, {"HD_TXBL", 10}, {"HD_NONTXBL", 4}, {"HD_COST", 6}});
    tavro::test::runSale(7, "S1", "ALPHA");
    ASSERT_TRUE(dm->tbKRARMAIN->FindKey({"BETA"}));
    Form1->PostZTotals();
    for (const char* field : {"SALES3", "SALES13"})
        EXPECT_DOUBLE_EQ(customer("ALPHA", field), 14) << field;
    for (const char* field : {"NET3", "NET13"})
        EXPECT_DOUBLE_EQ(customer("ALPHA", field), 8) << field;
    for (const char* field : {"GROSS3", "GROSS13"})
        EXPECT_DOUBLE_EQ(customer("ALPHA", field), 6) << field;
    EXPECT_DOUBLE_EQ(customer("ALPHA", "SALES4"), 0);
    EXPECT_EQ(dm->tbKRARMAIN->FieldByName("LAST_PURCH").AsDate(), QDate(2024, 3, 14));
    EXPECT_DOUBLE_EQ(customer("BETA", "SALES13"), 0);
}

TEST_F(Totals, PostZTotalsWithAnUnknownCustomerPostsNothing)
{
    start({{"HD_CODE", "GONE"}, {"HD_TXBL", 10}, {"HD_TOTAL", 10}});
    tavro::test::runSale(7, "S1", "GONE");
    EXPECT_ANY_THROW(Form1->PostZTotals());
    EXPECT_DOUBLE_EQ(shift("TOTAL"), 0);
    EXPECT_DOUBLE_EQ(shift("NUM_SALES"), 0);
}

struct RecalcCase
{
    const char* name;
    double tendered;
    double balance;
    double change;
};

class Recalc : public Totals, public ::testing::WithParamInterface<RecalcCase>
{
};

TEST_P(Recalc, RebuildsTotalsAndBalanceFromTheLines)
{
    const RecalcCase& c = GetParam();
    start({{"HD_CODE", "CASH"}, {"HD_TOTAL", 99}, {"HD_BAL", 99}, {"HD_TEND", 99}},
          {{{"BD_TYPE", "I"},
            {"BD_EXT", 7},
            {"BD_COST", 3},
            {"BD_TXBL", "Y"},
            {"BD_ORG_PRICE", 8},
            {"BD_PRICE", 7},
            {"BD_QUAN", 1}},
           {{"BD_TYPE", "M"}, {"BD_EXT", 5}, {"BD_COST", 1}, {"BD_TXBL", "N"}},
           {{"BD_TYPE", "C"}, {"BD_EXT", 50}},
           {{"BD_TYPE", "T"}, {"BD_EXT", c.tendered}}});
    Form1->RecalcTotals();
    EXPECT_TRUE(Form1->Context().Sale.FSMode);
    EXPECT_DOUBLE_EQ(head("HD_SBTL"), 12);
    EXPECT_DOUBLE_EQ(head("HD_GROSS"), 12);
    EXPECT_DOUBLE_EQ(head("HD_COST"), 4);
    EXPECT_DOUBLE_EQ(head("HD_MARGIN"), 8);
    EXPECT_DOUBLE_EQ(head("HD_TXBL"), 7);
    EXPECT_DOUBLE_EQ(head("HD_NONTXBL"), 5);
    EXPECT_DOUBLE_EQ(head("HD_DISC"), 1); // the price below the original price
    EXPECT_DOUBLE_EQ(head("HD_TOTAL"), 12);
    EXPECT_DOUBLE_EQ(head("HD_TEND"), c.tendered);
    EXPECT_DOUBLE_EQ(head("HD_BAL"), c.balance);
    EXPECT_DOUBLE_EQ(head("HD_CHANGE"), c.change);
    // A second recalculation gives the same header and switches the mode back.
    Form1->RecalcTotals();
    EXPECT_FALSE(Form1->Context().Sale.FSMode);
    EXPECT_DOUBLE_EQ(head("HD_TEND"), c.tendered);
    EXPECT_DOUBLE_EQ(head("HD_BAL"), c.balance);
}

INSTANTIATE_TEST_SUITE_P(Totals, Recalc,
                         ::testing::Values(RecalcCase{"PartialTender", 4, 8, 0},
                                           RecalcCase{"OverTendered", 15, 0, 3}),
                         [](const ::testing::TestParamInfo<RecalcCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Totals, RecalcRefusesWithoutASaleAndLeavesTheHeader)
{
    start({{"HD_CODE", "CASH"}, {"HD_TYPE", "I"}, {"HD_TOTAL", 10}, {"HD_TEND", 10}});
    tavro::test::endSale();
    Form1->RecalcTotals();
    EXPECT_EQ(f.host().transcript(),
              QStringList({"TavroPOS Message: You can not recalculate the totals at this time.  "
                           "There is no sale started."}));
    EXPECT_DOUBLE_EQ(head("HD_TOTAL"), 10);
    EXPECT_DOUBLE_EQ(head("HD_TEND"), 10);
    EXPECT_FALSE(Form1->Context().Sale.FSMode);
}

namespace {

class FoodStampSales : public saletest::SaleTest
{
};

TEST_F(FoodStampSales, EverySaleStartsWithTheFoodStampModeOff)
{
    fixture.addRow("KRCSTAXS", {{"CODE", "ST"}, {"DESC", "State"}, {"RATE", 10.0}});
    fixture.addRow("KRINMAIN", {{"CODE", "MILK"},
                                {"DESC", "Milk"},
                                {"PRICE_LVLS1", 10.0},
                                {"TXBL", "Y"},
                                {"CAT", "15"},
                                {"ONHAND", 10.0},
                                {"TYPE", "I"},
                                {"PRICE_HOW", "F"}});
    fixture.addRow("KRINSTOR", {{"CODE", "MILK"}, {"NUM", "     "}, {"ONHAND", 10.0}});
    {
        TtbTable stat;
        stat.setTableName("KRCSSTAT");
        stat.Open();
        stat.First();
        stat.Edit();
        stat.FieldByName("FS_CAT").setAsString("1?");
        stat.Post();
    }
    start();
    // Sale 1: the mode switched on once, then the sale paid.
    Form1->AddItem("MILK", "1", "", "Y", "Y", 0);
    Form1->RecalcTotals();
    EXPECT_TRUE(Form1->Context().Sale.FSMode);
    Form1->Tender("CS", "20");
    ASSERT_FALSE(Form1->Context().SaleStarted());

    // Sale 2: its first Alt+F6 switches the mode on and takes the tax off.
    Form1->AddItem("MILK", "1", "", "Y", "Y", 0);
    const double tran = Form1->Context().Tran();
    EXPECT_FALSE(Form1->Context().Sale.FSMode);
    EXPECT_DOUBLE_EQ(header(tran)["HD_TAX"].toDouble(), 1.0);
    Form1->RecalcTotals();
    EXPECT_TRUE(Form1->Context().Sale.FSMode);
    EXPECT_DOUBLE_EQ(header(tran)["HD_TAX"].toDouble(), 0.0);
    EXPECT_EQ(line(tran, 5)["BD_TXBL"].toString(), "N");
}

} // namespace
