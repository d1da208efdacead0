// Tests of the paid out in the core: the slots it books to, the amounts it
// takes, its receipt lines, and the transaction it writes on a fresh store
// (shift totals, the "P" header, its two lines, both counters), whole or not at
// all, after refusals that write nothing.
#include "terminal/sale/paid_out.h"

#include "platform/rtl/clock.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/terminal/core/scripted_sale_screen.h"
#include "tests/terminal/sale/test_shift_support.h"

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;
using shifttest::storedRow;
using shifttest::storedRows;

// The stored tender line of a transaction with that tender code.
QVariantMap storedLine(double tran, const QString& code)
{
    // A view of its own reads the stored lines, so the data module's tables keep the rows they
    // stand on.
    TtbTable lines;
    lines.setTableName(QStringLiteral("KRCSBODY"));
    lines.setIndexFieldNames(QStringLiteral("BD_TRAN"));
    lines.Open();
    // The range works on the index field set above; equal ends leave just the lines of this one
    // transaction.
    lines.SetRange({tran}, {tran});
    QVariantMap row;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        if (lines.FieldByName(QStringLiteral("BD_TCODE")).AsString() != code)
            continue;
        for (TField* f : lines.Fields())
            row.insert(f->FieldName(), f->Value());
    }
    return row;
}

// Builds a full list of tender slots with two blanks in each slot not named. Slots count from 1,
// so {4, "PO"} lands at index 3; a slot below 1 or above tenderSlotCount would index outside the
// list.
QStringList codes(std::initializer_list<std::pair<int, const char*>> placed)
{
    QStringList list(tenderSlotCount, QStringLiteral("  "));
    for (const auto& [slot, code] : placed)
        list[slot - 1] = QString::fromLatin1(code);
    return list;
}

// A code found in several slots counts at its highest one: CS in 1 and 9 gives 9, PO in 2 and 15
// gives 15. Since slots count from 1, 0 is free to mean that the code has no slot.
TEST(PaidOutSlots, TheHighestSlotOfEachCode)
{
    struct Case
    {
        const char* name;
        QStringList codes;
        int paidOut, cash;
    } cases[] = {
        {"PO in 4, CS in 1", codes({{1, "CS"}, {4, "PO"}}), 4, 1},
        {"a code in two slots", codes({{1, "CS"}, {2, "PO"}, {9, "CS"}, {15, "PO"}}), 15, 9},
        {"no PO", codes({{1, "CS"}, {2, "CK"}}), 0, 1},
        {"no CS", codes({{3, "PO"}}), 3, 0},
        {"codes are exact", codes({{1, "cs"}, {2, "po"}, {3, "P"}}), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PaidOutSlots found = paidOutSlots(c.codes);
        EXPECT_EQ(found.paidOut, c.paidOut);
        EXPECT_EQ(found.cash, c.cash);
    }
}

// Blanks around the number and exponents are accepted, separators and currency signs are not. The
// upper bound lies between 9999999999999.99, which is taken, and 10000000000000, which is not.
// 1E400 is beyond a double, and INF and NAN are refused although common number parsers read them.
TEST(PaidOutAmount, OnlyAPositiveAmountOfMoney)
{
    struct Case
    {
        const char* text;
        std::optional<double> amount;
    } cases[] = {
        {"25.00", 25.0},
        {" 25 ", 25.0},
        {"0.01", 0.01},
        {"1E3", 1000.0},
        {"9999999999999.99", 9999999999999.99},
        {"10000000000000", std::nullopt},
        {"1E400", std::nullopt},
        {"INF", std::nullopt},
        {"NAN", std::nullopt},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1,000", std::nullopt},
        {"$5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(paidOutAmount(QString::fromLatin1(c.text)), c.amount);
    }
}

TEST(PaidOutReceiptLines, LinesWithAndWithoutTheAmountAndAccount)
{
    // The members are filled by position: operator, date, time, description, amount, account,
    // department. The date and the hour print without leading zeros, so 14:05:07 becomes 2:05:07
    // PM.
    PaidOutReceipt receipt{
        "OP1", QDate(2024, 3, 15), QTime(14, 5, 7), "Window cleaning", "25.00", "6100", "ADM"};
    // Six empty lines end the receipt in each form, which makes the full one 8 + 6 = 14 lines
    // long.
    const QStringList blanks(6, QString());
    EXPECT_EQ(paidOutReceiptLines(receipt),
              QStringList({"                Paid Out", "", "Operator OP1",
                           "Date 3/15/2024 Time 2:05:07 PM", "", "Description Window cleaning",
                           "Amount      $25.00", "Account       6100-ADM"})
                  + blanks);
    receipt.account = QString(); // no account: neither the amount nor the account
    EXPECT_EQ(paidOutReceiptLines(receipt).size(), 6 + 6);
    // The account is given again so that the unreadable amount is the only cause left. Amount and
    // account lines appear together or not at all: either one failing leaves 6 + 6 lines.
    receipt.account = "6100";
    receipt.amount = "lots";
    EXPECT_EQ(paidOutReceiptLines(receipt).size(), 6 + 6);
}

class PaidOutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock stands still from here on, so the times in the header, lines and receipt can
        // be compared exactly with kNow.
        tavro::rtl::setClockForTesting(kNow);
        // S1 has cash in slot 1 and the paid out in slot 4. The account of slot 4 is 9, unlike the
        // expense account 6100, so a line that took the slot's account would show. The "P" in
        // CHECK_CHECK4 is what makes this station's paid out ask for a receipt.
        QVariantMap station{{"CODE", "S1"},       {"STORE", "ST01"},        {"PO_ACCT", 6100.0},
                            {"PO_DEPT", "ADM"},   {"TN_CODE1", "CS"},       {"TN_DESC1", "Cash"},
                            {"TN_ACCT1", 1010.0}, {"TN_DEPT1", "FRONT"},    {"TN_CODE2", "CK"},
                            {"TN_CODE4", "PO"},   {"TN_DESC4", "Paid Out"}, {"TN_ACCT4", 9.0},
                            {"CHECK_CHECK4", "P"}};
        fx.addRow("KRCSSTAT", station);
        // S2 has a cash slot but none for PO; it serves both as the refused station and as a shift
        // that must stay untouched.
        fx.addRow("KRCSSTAT", {{"CODE", "S2"}, {"TN_CODE1", "CS"}});
        // Both totals start above zero, so a posting that overwrites them instead of adding to
        // them gives other results.
        fx.addRow("KRCSZFIL", {{"STN", "S1"}, {"TEND_AMOUNT1", 100.0}, {"TEND_AMOUNT4", 5.0}});
        fx.addRow("KRCSZFIL", {{"STN", "S2"}});
        fx.addRow("KRCSOPER", {{"CODE", "OP1"}, {"PASS", "11"}});
        fx.addRow("KRMNINFO",
                  {{"NAME", "Corner Store"}, {"NEXT_CSTRAN", 1000.0}, {"NEXT_AR", 500.0}});
        fx.addRow("KRINCENT", {{"DEF_MAX", 0.0}});
        fx.createDataModule();
        // Operator and station are put straight into the context, without a sign-on. The posting
        // reads both from there, so a test changes register by accepting another station.
        fx.core().context().acceptOperator({"OP1", QString(), 0});
        fx.core().context().acceptStation("S1", 1);
    }
    // The clock is shared by the whole test program; left fixed, it would reach the tests that run
    // after this one.
    void TearDown() override { tavro::rtl::resetClock(); }

    // Posts through the same call with a fixed description and department. The description has 23
    // characters, more than the header field holds, so each posting also goes through the cut.
    std::optional<PaidOutPosted> post(const QString& amount, const QString& account = "6100")
    {
        return PostPaidOut(fx.core(), {amount, "Window cleaning service", account, "ADM"});
    }
    // Returns the messages and empties the list, so each check sees only what was shown since the
    // one before.
    QStringList shown()
    {
        QStringList texts = fx.screen().shown;
        fx.screen().shown.clear();
        return texts;
    }
    // The content of the four tables a paid out writes, as text, so that one comparison before and
    // after covers them all.
    static QStringList written()
    {
        return storedRows({"KRCSZFIL", "KRCSHEAD", "KRCSBODY", "KRMNINFO"});
    }

    const QDateTime kNow{QDate(2024, 3, 15), QTime(14, 5, 7)};
    tavro::test::CoreFixture fx;
};

TEST_F(PaidOutTest, TwentyFiveOutOfTheCashIntoThePaidOutSlot)
{
    const std::optional<PaidOutPosted> posted = post("25.00");
    ASSERT_TRUE(posted);
    EXPECT_EQ(shown(), QStringList());
    EXPECT_TRUE(posted->print);
    EXPECT_EQ(posted->receipt.oper, "OP1");
    EXPECT_EQ(posted->receipt.date, kNow.date());
    EXPECT_EQ(posted->receipt.time, kNow.time());

    const QVariantMap shift = storedRow("KRCSZFIL", "STN", {"S1"});
    // The paid out slot goes from 5 to 5 + 25 = 30 and the cash slot from 100 to 100 - 25 = 75.
    EXPECT_DOUBLE_EQ(shift["TEND_AMOUNT4"].toDouble(), 30);
    EXPECT_DOUBLE_EQ(shift["TEND_AMOUNT1"].toDouble(), 75);
    // The other station's shift stays at 0: the update must find its row by station.
    EXPECT_DOUBLE_EQ(storedRow("KRCSZFIL", "STN", {"S2"})["TEND_AMOUNT1"].toDouble(), 0);

    // The new transaction takes the number that NEXT_CSTRAN held before the posting, and the
    // invoice number takes the one from NEXT_AR; both counters then move on by one.
    const QVariantMap head = storedRow("KRCSHEAD", "HD_TRAN", {1000.0});
    ASSERT_FALSE(head.isEmpty());
    EXPECT_EQ(head["HD_TYPE"], "P");
    EXPECT_EQ(head["HD_INVNUM"], 500.0);
    // The total is negative because the money leaves the drawer; it equals the cash line, not the
    // paid out line.
    EXPECT_DOUBLE_EQ(head["HD_TOTAL"].toDouble(), -25);
    EXPECT_EQ(head["HD_CODE"], "CASH");
    EXPECT_EQ(head["HD_STAT"], "S1");
    EXPECT_EQ(head["HD_OPER"], "OP1");
    EXPECT_EQ(head["HD_PRINTED"], "Y");
    EXPECT_EQ(head["HD_STORE"], "ST01");
    EXPECT_EQ(head["HD_DESC"].toString(), "Window cleaning"); // HD_DESC holds 15
    EXPECT_EQ(head["HD_DATE"].toDate(), kNow.date());
    EXPECT_EQ(head["HD_STIME"].toTime(), kNow.time());
    EXPECT_EQ(head["HD_ETIME"].toTime(), kNow.time());
    EXPECT_EQ(head["HD_REF"], 0.0);

    const QVariantMap company = storedRow("KRMNINFO", "NAME", {"Corner Store"});
    EXPECT_EQ(company["NEXT_CSTRAN"], 1001.0);
    EXPECT_EQ(company["NEXT_AR"], 501.0);

    // Counted over the whole table, so a stray line under another transaction would show too. The
    // two amounts, 25 and -25, cancel out.
    const QStringList lines = storedRows({"KRCSBODY"});
    ASSERT_EQ(lines.size(), 2);
    const QVariantMap paidOut = storedLine(1000, "PO");
    EXPECT_DOUBLE_EQ(paidOut["BD_EXT"].toDouble(), 25);
    EXPECT_EQ(paidOut["BD_TYPE"], "T");
    EXPECT_EQ(paidOut["BD_TDESC"], "Paid Out");
    // The paid out line carries the account and department given to the posting, while the cash
    // line below takes those of its tender slot.
    EXPECT_EQ(paidOut["BD_SACCT"], 6100.0);
    EXPECT_EQ(paidOut["BD_SDEPT"], "ADM");
    EXPECT_EQ(paidOut["BD_DATE"].toDate(), kNow.date());
    EXPECT_EQ(paidOut["BD_REF"], 0.0);
    const QVariantMap cash = storedLine(1000, "CS");
    EXPECT_DOUBLE_EQ(cash["BD_EXT"].toDouble(), -25);
    EXPECT_EQ(cash["BD_TDESC"], "Cash");
    EXPECT_EQ(cash["BD_SACCT"], 1010.0);
    EXPECT_EQ(cash["BD_SDEPT"], "FRONT");

    // Posting prints nothing itself: the caller prints from the returned receipt, and the single
    // printout counted here comes from this call.
    PrintPaidOutReceipt(fx.core(), posted->receipt);
    ASSERT_EQ(fx.screen().printed.size(), 1);
    EXPECT_EQ(fx.screen().printed[0].lines.value(6), "Amount      $25.00");
}

TEST_F(PaidOutTest, ASlotThatDoesNotAskForAReceiptPrintsNone)
{
    // The slots are the other way round from S1, PO in 1 and CS in 2, so totals booked to fixed
    // slots would fail. No check field is set for the PO slot, which is why no receipt is asked
    // for.
    fx.addRow("KRCSSTAT", {{"CODE", "S3"}, {"TN_CODE1", "PO"}, {"TN_CODE2", "CS"}});
    fx.addRow("KRCSZFIL", {{"STN", "S3"}});
    fx.core().context().acceptStation("S3", 1);
    // An empty account is not refused, unlike one of letters; the line then stores account 0.
    const std::optional<PaidOutPosted> posted = post("5", "");
    ASSERT_TRUE(posted);
    EXPECT_FALSE(posted->print);
    EXPECT_DOUBLE_EQ(storedRow("KRCSZFIL", "STN", {"S3"})["TEND_AMOUNT1"].toDouble(), 5);
    EXPECT_DOUBLE_EQ(storedRow("KRCSZFIL", "STN", {"S3"})["TEND_AMOUNT2"].toDouble(), -5);
    EXPECT_EQ(storedLine(1000, "PO")["BD_SACCT"], 0.0);
    // A station without a store code gives a header store of five blanks, not an empty text.
    EXPECT_EQ(storedRow("KRCSHEAD", "HD_TRAN", {1000.0})["HD_STORE"], "     ");
}

TEST_F(PaidOutTest, RefusalsWriteNothing)
{
    // Taken once, before the first refusal; the comparison at the end therefore covers each
    // refusal in this test.
    const QStringList before = written();
    struct Case
    {
        const char* name;
        const char* amount;
        const char* account;
        const char* message;
    } cases[] = {
        {"empty amount", "", "6100",
         "The amount of the paid out must be a number greater than zero."},
        {"text", "ten", "6100", "The amount of the paid out must be a number greater than zero."},
        {"zero", "0.00", "6100", "The amount of the paid out must be a number greater than zero."},
        {"negative", "-25", "6100",
         "The amount of the paid out must be a number greater than zero."},
        {"beyond money", "1E16", "6100", "The amount of the paid out is too large."},
        {"account of letters", "25", "RENT", "The expense account must be a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(post(QString::fromLatin1(c.amount), QString::fromLatin1(c.account)));
        // The comparison is with the whole list, so a refusal must show exactly one message. An
        // amount such as 1E16 is a valid number and gets the message about size instead.
        EXPECT_EQ(shown(), QStringList{QStringLiteral("TavroPOS Message: ")
                                       + QString::fromLatin1(c.message)});
    }

    fx.core().context().acceptStation("S2", 1); // CS but no PO
    EXPECT_FALSE(post("25"));
    EXPECT_EQ(shown(), QStringList{"TavroPOS Message: You must have tendering codes CS and PO to "
                                   "perform a Paid Out."});

    // Back to the station with both codes, so that the missing operator is the only reason left to
    // refuse.
    fx.core().context().acceptStation("S1", 1);
    fx.core().context().clearOperator();
    EXPECT_FALSE(post("25"));
    EXPECT_EQ(paidOutRefusal(fx.core()),
              "There is no operator signed on.  You can not perform this function at this time.");
    // Drops the message of the last refusal, whose text was already checked through
    // paidOutRefusal.
    shown();
    EXPECT_EQ(written(), before);
}

TEST_F(PaidOutTest, AStationWhoseShiftIsClosedTakesNone)
{
    // FindKey places the data module's view on the shift of S1 before the edit. A date in DOUT is
    // what marks that shift as closed.
    dm->tbkrcszfil->FindKey({"S1"});
    dm->tbkrcszfil->Edit();
    dm->tbkrcszfil->FieldByName("DOUT").setAsDate(kNow.date());
    dm->tbkrcszfil->Post();
    EXPECT_EQ(paidOutRefusal(fx.core()), "The station that you have entered has been logged out.");
    // The station row is looked up before the shift. S9 is first not on file at all, then has a
    // station row but no shift row, and each state has its own message.
    fx.core().context().acceptStation("S9", 1);
    EXPECT_EQ(paidOutRefusal(fx.core()), "The station that you have entered is invalid.");
    fx.addRow("KRCSSTAT", {{"CODE", "S9"}});
    EXPECT_EQ(paidOutRefusal(fx.core()),
              "The station that you have entered is not logged in or does not exist.");
}

TEST_F(PaidOutTest, TheDialogStartsWithTheStationsExpenseAccount)
{
    // The account is stored as the number 6100.0 and must reach the dialog as text without
    // decimals.
    const PaidOutAccount account = defaultPaidOutAccount(fx.core());
    EXPECT_EQ(account.account, "6100");
    EXPECT_EQ(account.department, "ADM");
}

TEST_F(PaidOutTest, EveryWriteCommitsTogether)
{
    // Runs the posting with writes to these tables failing. The checks below then find just one
    // paid out: two lines, 100 - 25 = 75 in cash and number 1000 used once, so the failed attempts
    // left nothing behind.
    const int writes = shifttest::sweepFailingWrites(
        {"KRCSZFIL", "KRCSHEAD", "KRCSBODY", "KRMNINFO"}, [this] { post("25.00"); });
    // A write added to or taken from the posting changes this count, and it must be changed along
    // with it.
    EXPECT_EQ(writes, 5); // shift, header, company, two lines
    EXPECT_EQ(storedRows({"KRCSBODY"}).size(), 2);
    EXPECT_DOUBLE_EQ(storedRow("KRCSZFIL", "STN", {"S1"})["TEND_AMOUNT1"].toDouble(), 75);
    EXPECT_EQ(storedRow("KRMNINFO", "NAME", {"Corner Store"})["NEXT_CSTRAN"], 1001.0);
    // The views were refreshed after each failure: the next one takes the next numbers.
    ASSERT_TRUE(post("1"));
    EXPECT_EQ(storedRow("KRCSHEAD", "HD_TRAN", {1001.0})["HD_INVNUM"], 501.0);
}

} // namespace
