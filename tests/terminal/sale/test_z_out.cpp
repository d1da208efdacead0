// Tests of the Z-out in the core: the cash count in fixed-point Currency, the
// report with its over/short, and the Z-out of a station on a fresh store: its
// refusals, the shift row stamped as reset with the station's counter raised,
// both written together or not at all.
#include "terminal/sale/z_out.h"

#include "platform/rtl/clock.h"
#include "terminal/sale/shift_totals.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/terminal/core/scripted_sale_screen.h"
#include "tests/terminal/sale/test_shift_support.h"

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;
using shifttest::storedRow;

using CountTexts = std::array<QString, denominationCount + 1>;

// Checks the Z-out in three layers, from pure arithmetic to stored rows. countCash turns ten texts
// into a CashCount, zOutReport combines that count with a ShiftTotals into report lines and an
// over/short, and ZOut runs both kinds of data against the store, asking the operator first. The
// first tests need no store; those on ZOutTest seed one, freeze the clock, queue the answer to the
// question and then read back the messages and rows.
TEST(ZOutCount, EachDenominationCountsAtItsValue)
{
    struct Case
    {
        const char* name;
        // Nine piece counts from pennies up to fifties, then Other, which is an amount of money
        // and not a count. So "3" in the fourth place is 75 cents, while "3.5" in the last is 350
        // cents.
        CountTexts texts;
        qint64 cents;
    } cases[] = {
        {"nothing", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}, 0},
        {"empty edits", {"", "", "", "", "", "", "", "", "", ""}, 0},
        {"a penny", {"1", "0", "0", "0", "0", "0", "0", "0", "0", "0"}, 1},
        {"99 pennies", {"99", "0", "0", "0", "0", "0", "0", "0", "0", "0"}, 99},
        {"a nickel", {"0", "1", "0", "0", "0", "0", "0", "0", "0", "0"}, 5},
        {"3 dimes", {"0", "0", "3", "0", "0", "0", "0", "0", "0", "0"}, 30},
        {"3 quarters", {"0", "0", "0", "3", "0", "0", "0", "0", "0", "0"}, 75},
        {"12 ones", {"0", "0", "0", "0", "12", "0", "0", "0", "0", "0"}, 1200},
        {"a five", {"0", "0", "0", "0", "0", "1", "0", "0", "0", "0"}, 500},
        {"a ten", {"0", "0", "0", "0", "0", "0", "1", "0", "0", "0"}, 1000},
        {"2 twenties", {"0", "0", "0", "0", "0", "0", "0", "2", "0", "0"}, 4000},
        {"9 fifties", {"0", "0", "0", "0", "0", "0", "0", "0", "9", "0"}, 45000},
        {"one of each", {"1", "1", "1", "1", "1", "1", "1", "1", "1", "0"}, 8641},
        {"the drawer of the example", {"7", "0", "0", "3", "12", "0", "0", "2", "0", "3.5"}, 5632},
        {"Other alone", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "250.10"}, 25010},
        {"Other of hundreds", {"0", "0", "0", "0", "0", "0", "0", "0", "4", "312.45"}, 51245},
        {"Other adds tenths exactly",
         {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0.30000000000000004"},
         30},
        {"a count of 2.5 counts nothing", {"0", "0", "2.5", "0", "0", "0", "0", "0", "0", "0"}, 0},
        {"a count of letters counts nothing",
         {"AB", "0", "0", "0", "1", "0", "0", "0", "0", "0"},
         100},
        {"Other that is not a number", {"0", "0", "0", "0", "1", "0", "0", "0", "0", "1.2.3"}, 100},
        {"Other beyond any money", {"0", "0", "0", "0", "1", "0", "0", "0", "0", "1E300"}, 100},
    };
    // A text that cannot be used adds nothing but does not spoil the rest: letters under pennies
    // beside a single one-dollar bill still total 100 cents.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CashCount count = countCash(c.texts);
        // Currency holds ten-thousandths, so cents are multiplied by 100 to get its raw value:
        // 5632 cents is raw 563200. Comparing raw values keeps floating-point rounding out of the
        // check.
        EXPECT_EQ(count.total(), Currency::fromRaw(c.cents * 100));
    }
    // The total alone would not show which entry was dropped, so the pieces are checked too: "2.5"
    // dimes must become 0, not 2 or 3, while its neighbours keep their counts.
    const CashCount example = countCash({"7", "0", "2.5", "3", "12", "0", "0", "2", "0", "3.5"});
    EXPECT_EQ(example.pieces[Pennies], 7);
    EXPECT_EQ(example.pieces[Dimes], 0);
    EXPECT_EQ(example.pieces[Quarters], 3);
    EXPECT_EQ(example.other, Currency::fromRaw(35000));
}

// A shift of the example: starting cash 100, cash tenders 250.10 in two slots.
ShiftTotals exampleShift()
{
    ShiftTotals shift;
    shift.station = QStringLiteral("S1");
    // Starting cash is in the drawer but is no tender, so the over/short has to subtract it in
    // addition to the cash tenders.
    shift.inAmount = 100;
    shift.taxable = 200;
    shift.nonTaxable = 70.5;
    shift.tax = 12;
    shift.cost = 110.25;
    shift.net = 160.25;
    shift.sales = 14;
    shift.voids = 1;
    shift.returns = 2;
    shift.noSales = 3;
    shift.discounts = 4.5;
    // The third value is the cash flag, and it alone decides whether a tender enters the cash
    // total. The check's 30 is listed in the report but left out of the 250.10.
    shift.tenders[0] = {QStringLiteral("CS"), QStringLiteral("Cash"), QStringLiteral("Y"), 200.05};
    shift.tenders[1] = {QStringLiteral("CK"), QStringLiteral("Check"), QStringLiteral("N"), 30};
    // A blank code lists nothing and adds nothing, whatever its cash flag says.
    shift.tenders[2] = {QStringLiteral("  "), QStringLiteral("Unused"), QStringLiteral("Y"), 999};
    // Slots 3 to 5 stay at their defaults, so this entry is reached only if the scan passes over
    // unused slots. Its 50.05 joins the 200.05 of slot 0 to make 250.10.
    shift.tenders[6]
        = {QStringLiteral("FS"), QStringLiteral("Food Stamps"), QStringLiteral("Y"), 50.05};
    return shift;
}

TEST(ZOutReportLines, TheReportWithTheOverShortOfTheCount)
{
    const CashCount count = countCash({"0", "0", "0", "0", "1", "0", "0", "0", "7", "0"});
    // Guards the input of the report: one $1 and seven $50 make 351. If counting is broken, the
    // test stops here instead of failing on every derived figure below.
    ASSERT_EQ(count.total(), Currency(351));
    const ZOutReport report
        = zOutReport(exampleShift(), 7, QDate(2024, 3, 15), QTime(18, 2, 9), count);
    EXPECT_EQ(report.cashTotal, Currency::fromRaw(2501000));
    // 351.00 counted - 250.10 cash tenders - 100.00 starting cash = 0.90 over, which is raw 9000.
    EXPECT_EQ(report.overShort, Currency::fromRaw(9000));
    // Gross is the taxable and non-taxable sales plus tax, 200.00 + 70.50 + 12.00 = 282.50. The
    // blank-coded tender has no line, and the label spellings and column widths are compared
    // exactly.
    const QStringList expected{
        "              Z-Out Report",
        "Station S1                Reset 7",
        "3/15/2024                 6:02:09 PM",
        "",
        "Total Information:",
        "Taxable          200.00",
        "Non Taxable       70.50",
        "Tax               12.00",
        "",
        "Gross            282.50",
        "Cost             110.25",
        "Net              160.25",
        "",
        "Tendering Information:",
        "CS Cash                 200.05",
        "CK Check                 30.00",
        "FS Food Stamps           50.05",
        "",
        "Starting Cash      100.00",
        "Total Cash         250.10",
        "Ending Cash        351.00",
        "Over/Short           0.90",
        "",
        "Other Information:",
        "Number of Sales       14",
        "Number of Voids        1",
        "Number of Returns      2",
        "No Sales               3",
        "Discounts                 4.50",
        "",
        "Cash Details:",
        "Pennies      0        0.00",
        "Nickles      0        0.00",
        "Dimes        0        0.00",
        "Quarters     0        0.00",
        " $  1        1        1.00",
        " $  5        0        0.00",
        " $ 10        0        0.00",
        " $ 20        0        0.00",
        " $ 50        7      350.00",
        "Other                 0.00",
        "Grand Total -->     351.00",
        "",
        "",
        "",
        "",
    };
    EXPECT_EQ(report.lines.join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST(ZOutReportLines, ShortAndThousands)
{
    ShiftTotals shift = exampleShift();
    // Large enough to need a thousands separator in the tender line, and to push the expected cash
    // above the 12000 counted so that the result turns negative.
    shift.tenders[0].amount = 12345.6;
    const ZOutReport report = zOutReport(shift, 0, QDate(2024, 3, 15), QTime(9, 0),
                                         countCash({"", "", "", "", "", "", "", "", "", "12000"}));
    // 12000 - (12345.60 + 50.05 + 100)
    EXPECT_EQ(report.overShort, Currency::fromRaw(-4956500));
    EXPECT_TRUE(report.lines.contains("CS Cash              12,345.60"));
    // A shortage is printed with a leading minus, unlike the X report, which puts negative tenders
    // in parentheses.
    EXPECT_TRUE(report.lines.contains("Over/Short        -495.65"));
    EXPECT_TRUE(report.lines.contains("Station S1                Reset 0"));
}

// Holds a store with three stations that differ in what a Z-out may do: S1 and O'K are blocked by
// open orders, S3 is not. The helpers keep each test to a call of zOut followed by checks of
// shown() and the stored rows.
class ZOutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is fixed so that the stamped date and time can be compared for equality. kOut
        // has its value by now, since members are initialized before SetUp runs.
        tavro::rtl::setClockForTesting(kOut);
        fx.addRow("KRCSSTAT", {{"CODE", "S1"}, {"RESET", 7.0}, {"ALLOW_OSALE", "X"}});
        // A code with a quote: it is a key, never text pasted into a filter.
        fx.addRow("KRCSSTAT", {{"CODE", "O'K"}, {"RESET", 2.0}, {"ALLOW_OSALE", "X"}});
        fx.addRow("KRCSSTAT", {{"CODE", "S3"}, {"ALLOW_OSALE", "Y"}});
        // Only the first tender is flagged as cash, so 250.10 + 100.00 is expected in the drawer.
        // The default count of 351 in zOut() is therefore 0.90 over.
        fx.addRow("KRCSZFIL", {{"STN", "S1"},
                               {"IN_AMOUNT", 100.0},
                               {"TEND_TYPE1", "CS"},
                               {"TEND_DESC1", "Cash"},
                               {"TEND_CASH1", "Y"},
                               {"TEND_AMOUNT1", 250.10},
                               {"TEND_TYPE2", "CK"},
                               {"TEND_CASH2", "N"},
                               {"TEND_AMOUNT2", 30.0},
                               {"NUM_SALES", 4.0}});
        fx.addRow("KRCSZFIL", {{"STN", "O'K"}});
        fx.addRow("KRCSZFIL", {{"STN", "S3"}});
        fx.addRow("KRINCENT", {{"DEF_MAX", 0.0}});
        fx.createDataModule();
    }
    // The test clock is set through a free function and outlives the fixture object, so it is put
    // back here, or later tests in the same process would run at kOut.
    void TearDown() override { tavro::rtl::resetClock(); }

    void addOrder(double tran, const QString& station, const QString& type)
    {
        fx.addRow("KRCSHEAD", {{"HD_TRAN", tran}, {"HD_STAT", station}, {"HD_TYPE", type}});
    }
    // Puts the whole count into the Other amount, leaving the piece counts at zero. An empty
    // optional means the Z-out was refused or declined.
    std::optional<QStringList> zOut(const QString& station, const QString& counted = "351")
    {
        return ZOut(fx.core(), station,
                    countCash({"0", "0", "0", "0", "0", "0", "0", "0", "0", counted}));
    }
    // Reading also clears the record, so each check sees just the messages since the previous
    // call. Skipping a call would carry old texts into the next comparison.
    QStringList shown()
    {
        QStringList texts = fx.screen().shown;
        fx.screen().shown.clear();
        return texts;
    }
    // Covers the two tables a Z-out writes, so two equal snapshots mean that a refusal touched
    // neither the shift nor the counter.
    QStringList storedShiftsAndStations()
    {
        return shifttest::storedRows({"KRCSZFIL", "KRCSSTAT"});
    }

    const QDateTime kOut{QDate(2024, 3, 15), QTime(18, 2, 9)};
    tavro::test::CoreFixture fx;
};

TEST_F(ZOutTest, TheShiftIsStampedAsResetAndTheStationCounted)
{
    // 6 is the answer that lets the Z-out go ahead; 7, used further below, is No.
    fx.screen().yesNoAnswers = {6};
    const std::optional<QStringList> lines = zOut("S1");
    ASSERT_TRUE(lines);
    EXPECT_EQ(shown(),
              QStringList{"TavroPOS: Are you sure that you want to Z Out the station: S1"});
    const QVariantMap shift = storedRow("KRCSZFIL", "STN", {"S1"});
    EXPECT_EQ(shift["DOUT"].toDate(), kOut.date());
    EXPECT_EQ(shift["TOUT"].toTime(), kOut.time());
    EXPECT_EQ(shift["RESET"], "Y");
    // The shift keeps the counter's value from before the raise: 7 goes into the shift row and the
    // report, and the station then moves on to 8 for its next shift.
    EXPECT_EQ(shift["RESET_NUM"], 7.0);
    EXPECT_DOUBLE_EQ(shift["CASH_TOTAL"].toDouble(), 250.10);
    // The amount is stored as a double, but the difference has to be formed in Currency:
    // subtracting doubles could leave a larger error in so small a result than this comparison
    // allows.
    EXPECT_DOUBLE_EQ(shift["OVER_SHORT"].toDouble(), 0.90);
    EXPECT_EQ(storedRow("KRCSSTAT", "CODE", {"S1"})["RESET"], 8.0);
    EXPECT_EQ(lines->value(1), QStringLiteral("Station S1                Reset 7"));
    EXPECT_TRUE(lines->contains("Number of Sales        4"));

    // A second Z-out of the row is refused.
    fx.screen().yesNoAnswers = {6};
    // A consenting answer is queued, so the refusal cannot come from a No. The sole message is the
    // refusal, which shows that the check comes before the question, and the counter stays at 8
    // instead of reaching 9.
    EXPECT_FALSE(zOut("S1"));
    EXPECT_EQ(shown(),
              QStringList{
                  "TavroPOS Message: The station that you have entered has already had a Z Out."});
    EXPECT_EQ(storedRow("KRCSSTAT", "CODE", {"S1"})["RESET"], 8.0);
}

TEST_F(ZOutTest, RefusalsLeaveEveryTableUnchanged)
{
    addOrder(1, "S1", "O");
    addOrder(2, "S1", "O");
    addOrder(3, "S1", "I"); // closed: not an open order
    addOrder(4, "S3", "O");
    addOrder(5, "O'K", "O");
    fx.addRow("KRCSZFIL", {{"STN", "GONE"}}); // its station is gone
    // Taken after the last row is added, so that any later difference comes from the Z-out calls.
    const QStringList before = storedShiftsAndStations();
    struct Case
    {
        const char* station;
        const char* message;
    } cases[] = {
        {"S9", "TavroPOS Message: The station that you have entered is not logged in or does not "
               "exist."},
        {"", "TavroPOS Message: The station that you have entered is not logged in or does not "
             "exist."},
        {"S1", "TavroPOS Error: There are 2 open order(s), you can not perform a Z-Out at this "
               "time."},
        {"O'K", "TavroPOS Error: There are 1 open order(s), you can not perform a Z-Out at this "
                "time."},
    };
    // Each case expects exactly one text, so none of these refusals may ask the question first. S1
    // reports 2 orders, which leaves out its closed one and those of the other stations.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        fx.screen().yesNoAnswers = {6};
        EXPECT_FALSE(zOut(QString::fromLatin1(c.station)));
        EXPECT_EQ(shown(), QStringList{QString::fromLatin1(c.message)});
    }
    // This code has a shift row but no station row, and gets a different message from S9, which
    // has neither.
    EXPECT_FALSE(zOut("GONE"));
    EXPECT_EQ(shown(), QStringList{"TavroPOS Message: The station that you have entered does not "
                                   "exist."});
    // Answered No.
    fx.screen().yesNoAnswers = {7};
    // S3 has an open order but permits that, so it gets as far as the question, and the No is what
    // stops it.
    EXPECT_FALSE(zOut("S3"));
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(storedShiftsAndStations(), before);
}

TEST_F(ZOutTest, OpenOrdersBlockOnlyWhereTheStationSaysSo)
{
    addOrder(1, "S3", "O");
    fx.screen().yesNoAnswers = {6};
    EXPECT_TRUE(zOut("S3"));
    EXPECT_EQ(storedRow("KRCSZFIL", "STN", {"S3"})["RESET"], "Y");
    // The Z-out leaves the order itself open; it neither closes it nor moves it.
    EXPECT_EQ(openOrderCount("S3"), 1);
    // Pasted into a filter, this text would become a condition true for every row and would count
    // the order. Compared as a plain value it equals no station, hence 0.
    EXPECT_EQ(openOrderCount("S3' OR '1' = '1"), 0);
}

TEST_F(ZOutTest, TheShiftAndTheCounterAreWrittenTogether)
{
    // The answer is set inside the action so that each run of it starts with a fresh one. The
    // expected 2 is one write for the shift row and one for the station row; another write in ZOut
    // would change it.
    const int writes = shifttest::sweepFailingWrites({"KRCSZFIL", "KRCSSTAT"}, [this] {
        fx.screen().yesNoAnswers = {6};
        zOut("S1");
    });
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(storedRow("KRCSZFIL", "STN", {"S1"})["RESET"], "Y");
    // 8 and not more: by the end of the sweep the counter stands just one above its starting 7, in
    // step with the single reset shift.
    EXPECT_EQ(storedRow("KRCSSTAT", "CODE", {"S1"})["RESET"], 8.0);
}

} // namespace
