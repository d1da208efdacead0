// Tests of the sale totals display: the settling of balance and change, and
// ShowTotals rebuilding a stored sale's header from its lines on the real sale
// screen.
#include "terminal/sale/tender_rules.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/label.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"
#include "tests/support/terminal/terminal_fixture.h"

#include <gtest/gtest.h>

using tavro::terminal::recalcBalance;

namespace {

// One row of the table below. The total and the amount tendered go into recalcBalance, and balance
// and change are what must come back. On a return both inputs are negative.
struct SettleCase
{
    const char* name;
    double total, tendered, balance, change;
};

class SettleBalance : public ::testing::TestWithParam<SettleCase>
{
};

// Runs once for each row. Balance and change are checked together, so money that moves from one to
// the other by mistake fails as well.
TEST_P(SettleBalance, GivesBalanceAndChange)
{
    const SettleCase& c = GetParam();
    const auto settled = recalcBalance(c.total, c.tendered);
    EXPECT_DOUBLE_EQ(settled.balance, c.balance);
    EXPECT_DOUBLE_EQ(settled.change, c.change);
}

// Total less tendered stays as balance until it is covered, and what goes beyond becomes change.
// 10.00 with 12.00 tendered gives 0 and 2.00. On a return of -10.00 refunded with -12.00 the
// change is also a positive 2.00. The names become test names, so they must be unique and hold no
// blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettleBalance,
    ::testing::Values(SettleCase{"Unpaid", 10.00, 0, 10.00, 0},
                      SettleCase{"PaidExactly", 10.00, 10.00, 0, 0},
                      SettleCase{"Overpaid", 10.00, 12.00, 0, 2.00},
                      SettleCase{"ReturnNotRefunded", -10.00, 0, -10.00, 0},
                      SettleCase{"ReturnRefundedBeyond", -10.00, -12.00, 0, 2.00},
                      SettleCase{"ReturnRefundedExactly", -10.00, -10.00, 0, 0},
                      SettleCase{"RoundsToCents", 10.004, 0, 10.00, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored sale with chosen lines, the terminal started on it.
class ShowTotalsTest : public ::testing::Test
{
protected:
    // The header starts with stale discount, total and taxable amounts that the lines of the tests
    // do not add up to, so the checks pass only if ShowTotals overwrites them. The terminal is not
    // started here, because each test stores its lines first.
    void SetUp() override
    {
        fixture.writeIni(QString());
        fixture.addRow("KRCSSTAT", {{"CODE", "S1"}, {"TAX_TYPE", "S"}});
        fixture.addRow("KRCSHEAD", {{"HD_TRAN", 7.0},
                                    {"HD_TYPE", "O"},
                                    {"HD_DISCN", 3.0},
                                    {"HD_TOTAL", 99.0},
                                    {"HD_TXBL", 50.0}});
        fixture.addRow("KRINMAIN", {{"CODE", "COLA"}});
    }
    // Puts the line under sale 7, the header stored in SetUp. Call it before show(), which totals
    // what is stored by then.
    void line(const QVariantMap& fields)
    {
        QVariantMap row = fields;
        row.insert("BD_TRAN", 7.0);
        fixture.addRow("KRCSBODY", row);
    }
    // The order matters: the data tables open with the terminal, sale 7 must be the running one,
    // and only then can ShowTotals work on it.
    void show()
    {
        fixture.startTerminal();
        tavro::test::runSale(7, "S1");
        Form1->ShowTotals();
    }
    // Reads the current record of the data module's table, so it is of use only after show() has
    // started the terminal.
    double head(const char* field)
    {
        return dm->tbkrcshead->FieldByName(QString::fromLatin1(field)).AsFloat();
    }

    TerminalFixture fixture;
};

TEST_F(ShowTotalsTest, RebuildsTheHeaderAndCountsPrintedSaleLines)
{
    // The cost of 1.0 is taken as the cost of the whole line: HD_COST below is 1.0, not 2.5 times
    // that, and the margin is 10.00 - 1.00 = 9.00.
    line({{"BD_TYPE", "I"},
          {"BD_ITEM", "COLA"},
          {"BD_QUAN", 2.5},
          {"BD_EXT", 5.0},
          {"BD_COST", 1.0},
          {"BD_TXBL", "Y"},
          {"BD_PRICE", 2.0},
          {"BD_ORG_PRICE", 2.0}});
    // Its 3.00 still counts as money: gross is 5.00 + 3.00 + 2.00 = 10.00, and the nontaxable part
    // is 3.00 + 2.00 = 5.00.
    line({{"BD_TYPE", "I"},
          {"BD_ITEM", "COLA"},
          {"BD_QUAN", 1.0},
          {"BD_EXT", 3.0},
          {"BD_TXBL", "N"},
          {"BD_TCODE", "NO"},
          {"BD_PRICE", 3.0},
          {"BD_ORG_PRICE", 3.0}});
    line({{"BD_TYPE", "M"}, {"BD_QUAN", 1.0}, {"BD_EXT", 2.0}, {"BD_TXBL", "N"}});
    // Neither the quantity 9 nor the 100.00 of this line may reach a total or a count.
    line({{"BD_TYPE", "C"}, {"BD_QUAN", 9.0}, {"BD_EXT", 100.0}});
    // The tender of 12.004 is stored as 12.00, which leaves 2.00 change on a total of 10.00.
    line({{"BD_TYPE", "T"}, {"BD_QUAN", 1.0}, {"BD_EXT", 12.004}});
    show();
    EXPECT_EQ(Form1->Context().Sale.LineCount, 2);
    EXPECT_EQ(Form1->Context().Sale.UnitCount,
              3); // 2.5 rounds to 2, the unprinted line is not counted
    EXPECT_DOUBLE_EQ(head("HD_GROSS"), 10.0);
    EXPECT_DOUBLE_EQ(head("HD_SBTL"), 10.0);
    EXPECT_DOUBLE_EQ(head("HD_COST"), 1.0);
    EXPECT_DOUBLE_EQ(head("HD_MARGIN"), 9.0);
    EXPECT_DOUBLE_EQ(head("HD_TXBL"), 5.0);
    EXPECT_DOUBLE_EQ(head("HD_NONTXBL"), 5.0);
    EXPECT_DOUBLE_EQ(head("HD_TEND"), 12.0);
    EXPECT_DOUBLE_EQ(head("HD_TOTAL"), 10.0);
    EXPECT_DOUBLE_EQ(head("HD_BAL"), 0.0);
    EXPECT_DOUBLE_EQ(head("HD_CHANGE"), 2.0);
    EXPECT_DOUBLE_EQ(head("HD_DISCN"), 0.0);
    // Browse state means that the edit of the header has been posted and nothing is left pending.
    EXPECT_EQ(dm->tbkrcshead->State(), dsBrowse);
    EXPECT_EQ(Form1->lTitle->Caption(), "Balance");
    // The amount is padded on the left to 11 characters, as is the negative one in the return
    // test.
    EXPECT_EQ(Form1->lBalance->Caption(), "      $0.00");
    EXPECT_EQ(Form1->llines->Caption(), "Lines: 2 Units: 3");

    // What the screen shows is what is stored.
    TtbTable stored;
    // A second table object looks up the row by its HD_TRAN index, so the check does not depend on
    // the record that tbkrcshead holds.
    stored.setTableName("KRCSHEAD");
    stored.setIndexFieldNames("HD_TRAN");
    stored.Open();
    ASSERT_TRUE(stored.FindKey({7.0}));
    EXPECT_DOUBLE_EQ(stored.FieldByName("HD_CHANGE").AsFloat(), 2.0);
}

TEST_F(ShowTotalsTest, APriceBelowTheListPriceCountsAsDiscount)
{
    // The price is 0.50 under the list price on 2 units, which makes 1.00, and the line's own
    // discount of 0.25 is added to give 1.25.
    line({{"BD_TYPE", "I"},
          {"BD_ITEM", "COLA"},
          {"BD_QUAN", 2.0},
          {"BD_EXT", 3.0},
          {"BD_TXBL", "Y"},
          {"BD_PRICE", 1.5},
          {"BD_ORG_PRICE", 2.0},
          {"BD_DISC_AMT", 0.25}});
    show();
    EXPECT_DOUBLE_EQ(head("HD_DISC"), 1.25);
}

// With no refund line yet, the -10.00 stays as balance and must not turn into change. The label
// shows it in brackets, without a minus sign.
TEST_F(ShowTotalsTest, AReturnKeepsItsNegativeBalance)
{
    line({{"BD_TYPE", "I"},
          {"BD_ITEM", "COLA"},
          {"BD_QUAN", -4.0},
          {"BD_EXT", -10.0},
          {"BD_TXBL", "N"}});
    show();
    EXPECT_DOUBLE_EQ(head("HD_BAL"), -10.0);
    EXPECT_DOUBLE_EQ(head("HD_CHANGE"), 0.0);
    EXPECT_EQ(Form1->lBalance->Caption(), "   ($10.00)");
}

} // namespace

namespace {

// Both lines carry 10.00 at 10 percent, so each owes 1.00 and the total is 20.00 + 2.00 = 22.00.
// If the line without an item record lost its tax, the header would show 1.00 and 21.00.
TEST(ShowTotalsLineTax, ALineWhoseItemLeftTheItemFileKeepsItsTax)
{
    TerminalFixture fixture;
    fixture.writeIni(QString());
    fixture.addRow("KRCSSTAT", {{"CODE", "S1"}, {"TAX_TYPE", "L"}});
    fixture.addRow("KRCSTAXS", {{"CODE", "ST"}, {"CATEGORY", "     "}, {"RATE", 10.0}});
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 7.0}, {"HD_TYPE", "O"}, {"HD_TAX_AUTH", "ST"}});
    fixture.addRow("KRINMAIN", {{"CODE", "KEPT"}});
    for (const char* code : {"KEPT", "GONE"}) // GONE was removed from the item file
        fixture.addRow("KRCSBODY", {{"BD_TRAN", 7.0},
                                    {"BD_TYPE", "I"},
                                    {"BD_ITEM", code},
                                    {"BD_QUAN", 1.0},
                                    {"BD_EXT", 10.0},
                                    {"BD_TXBL", "Y"},
                                    {"BD_PRICE", 10.0},
                                    {"BD_ORG_PRICE", 10.0}});
    fixture.startTerminal();
    tavro::test::runSale(7, "S1");
    Form1->ShowTotals();
    // Reads the header again from the store before the checks.
    dm->tbkrcshead->Refresh();
    EXPECT_DOUBLE_EQ(dm->tbkrcshead->FieldByName("HD_TAX").AsFloat(), 2.0);
    EXPECT_DOUBLE_EQ(dm->tbkrcshead->FieldByName("HD_TOTAL").AsFloat(), 22.0);
}

} // namespace
