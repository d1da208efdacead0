// Tests of tendering: the plain rules on their own, then tenders through the real
// sale screen on a fresh store with the sale set up in the tables, checking rows,
// receipt lines and messages, and a fault sweep over the closing writes.
#include "tests/support/terminal/terminal_fixture.h"

#include "platform/db/fault_injector.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/rich_edit.h"
#include "platform/vcl/label.h"
#include "terminal/sale/tender_rules.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"
#include "terminal/twtouchpad.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/terminal/store_rows.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/timer.h"

#include <gtest/gtest.h>

using namespace tavro::terminal;

// Stands in the global namespace because GoogleTest finds it by argument-dependent lookup, and
// QString lives there. The quotes make leading blanks in padded captions visible in a failure.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
using tavro::test::clickButton;
using tavro::test::ShownDialog;

// ----- plain rules

TEST(TenderRules, SlotIsTheFirstWithTheCodeElseSlotOne)
{
    // CK stands in slots 2 and 4, and the first one wins. ZZ is in no slot and falls back to slot
    // 1. Slots count from 1 while the list counts from 0.
    const QStringList codes{"CS", "CK", "AR", "CK", "", "", "", "", "", "", "", "", "", "", ""};
    const struct
    {
        const char* code;
        int slot;
    } cases[] = {{"CS", 1}, {"CK", 2}, {"AR", 3}, {"ZZ", 1}, {"", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(tenderSlotFor(codes, QString::fromLatin1(c.code)), c.slot);
    }
}

// The total's sign tells a sale from a return, and the balance then tells whether money is left to
// move. At total 10 a balance of 6 is partial and -4 is paid; at total -10 a balance of -6 is
// partial and 5 is refunded. A zero total counts as a sale.
TEST(TenderRules, OutcomeFollowsTheSignsOfBalanceAndTotal)
{
    const struct
    {
        const char* name;
        double balance, total;
        TenderOutcome outcome;
    } cases[] = {
        {"money still due", 6, 10, TenderOutcome::Partial},
        {"exact", 0, 10, TenderOutcome::SalePaid},
        {"over-tendered", -4, 10, TenderOutcome::SalePaid},
        {"zero sale", 0, 0, TenderOutcome::SalePaid},
        {"refund still owed", -6, -10, TenderOutcome::Partial},
        {"refund exact", 0, -10, TenderOutcome::ReturnRefunded},
        {"refund over", 5, -10, TenderOutcome::ReturnRefunded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tenderOutcome(c.balance, c.total), c.outcome);
    }
}

TEST(TenderRules, BalanceIsExactInCents)
{
    // In doubles 0.1 + 0.2 is slightly more than 0.3, so a plain subtraction would leave a tiny
    // negative balance. The exact EXPECT_EQ demands a true zero, because the outcome depends on
    // the sign.
    EXPECT_EQ(saleBalance(0.3, 0.1 + 0.2), 0.0);
    EXPECT_DOUBLE_EQ(saleBalance(10, 14), -4);
    // 10.004 - 4 is 6.004, which rounds to whole cents as 6.00.
    EXPECT_DOUBLE_EQ(saleBalance(10.004, 4), 6);
}

TEST(TenderRules, SignAndCreditTests)
{
    EXPECT_TRUE(refundNeedsNegativeAmount(-10, 5));
    EXPECT_FALSE(refundNeedsNegativeAmount(-10, -4));
    EXPECT_FALSE(refundNeedsNegativeAmount(10, 5));
    // What is owed plus the new charge is held against the limit: 80 + 30 = 110 is over 100, while
    // 70 + 30 only reaches it.
    EXPECT_TRUE(overCreditLimit(80, 30, 100));
    EXPECT_FALSE(overCreditLimit(70, 30, 100)); // at the limit is not over it
    EXPECT_FALSE(overCreditLimit(5000, 0, 0));  // 0: no limit
    // Either the code AR or the slot's cash flag "R" is enough to charge an account, so a store
    // can give a charge slot another code.
    EXPECT_TRUE(chargesAccount("AR", ""));
    EXPECT_TRUE(chargesAccount("ZZ", "R"));
    EXPECT_FALSE(chargesAccount("CS", ""));
}

// The digit after "#" is the total number of receipts, so "#3" means two extra. A category without
// "#" says nothing about copies, but a "#" with no number after it is an error and throws.
TEST(TenderRules, ReceiptCopiesFromTheSlotCategory)
{
    EXPECT_EQ(extraCopiesFor("#3"), 2);
    EXPECT_EQ(extraCopiesFor("#2"), 1);
    EXPECT_EQ(extraCopiesFor("FOOD"), std::nullopt);
    EXPECT_EQ(extraCopiesFor(""), std::nullopt);
    EXPECT_THROW(extraCopiesFor("#"), EConvertError);
    EXPECT_THROW(extraCopiesFor("#x"), EConvertError);
}

// Once the amount is covered the balance stops at zero and the rest becomes change, positive for
// sales and returns alike: 10 - 14 gives change 4, and -10 + 15 gives change 5.
TEST(TenderRules, RecalcBalanceKeepsOverpaymentAsChange)
{
    const struct
    {
        const char* name;
        double total, tendered, balance, change;
    } cases[] = {
        {"partial", 10, 4, 6, 0},
        {"over-tendered", 10, 14, 0, 4},
        {"return partly refunded", -10, -4, -6, 0},
        {"return over-refunded", -10, -15, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecalcBalance r = recalcBalance(c.total, c.tendered);
        EXPECT_DOUBLE_EQ(r.balance, c.balance);
        EXPECT_DOUBLE_EQ(r.change, c.change);
    }
}

// ----- tenders through the sale screen

namespace {

// Every row of the tables a tender writes, as text: "exactly as before" is equality.
QString storeSnapshot()
{
    // A tender that comes to write another table needs that table added here, or the tests that
    // compare snapshots will not notice a stray write to it.
    return storerows::tablesText({"KRCSHEAD", "KRCSBODY", "KRCSZFIL", "KRARMAIN", "KRMNINFO"},
                                 dm->tbSession1, QStringLiteral("Tavro"));
}

} // namespace

// Holds one store with one running sale and short readers for the values a tender changes. A test
// calls startSale() first; the readers use the terminal's own tables and so may move their current
// rows.
class TenderFlow : public ::testing::Test
{
protected:
    TerminalFixture f;

    // A station with cash, check, charge and card slots, its shift row, the
    // company record and one running sale of `total`.
    void startSale(double total, const QString& customer = QStringLiteral("CASH"))
    {
        // This label is the text the receipt lines are expected to show in front of the tax.
        f.writeIni(QStringLiteral("[Printing]\nTaxLabel=Sales Tax\n"));
        // The digit at the end of a column is the slot number, and the shift row uses the same
        // one: a tender in slot 3 adds to TEND_AMOUNT3. Slots 5 and 6 differ from the rest by
        // their categories, "#3" for two extra copies and "#" for the conversion error.
        f.addRow(
            "KRCSSTAT",
            {{"CODE", "S1"},     {"DESC", "Front"},      {"PD_MESS", "Welcome to the store today"},
             {"TN_CODE1", "CS"}, {"TN_DESC1", "Cash"},   {"TN_ACCT1", 1010},
             {"TN_DEPT1", "D1"}, {"TN_CODE2", "CK"},     {"TN_DESC2", "Check"},
             {"TN_CODE3", "AR"}, {"TN_DESC3", "Charge"}, {"TN_CASH3", "R"},
             {"TN_CODE4", "CC"}, {"CHECK_CHECK4", "C"},  {"TN_DESC4", "Card"},
             {"TN_CODE5", "GC"}, {"TN_DESC5", "Gift"},   {"TN_CAT5", "#3"},
             {"TN_CODE6", "BC"}, {"TN_DESC6", "Bad"},    {"TN_CAT6", "#"}});
        f.addRow("KRCSZFIL", {{"STN", "S1"}});
        // NEXT_AR is the next invoice number. It is taken only when a sale closes, so a partial
        // tender must leave it at 1000.
        f.addRow("KRMNINFO", {{"NAME", "Store"}, {"NEXT_AR", 1000}});
        // ALPHA owes 20 of a limit of 100, so a charge of 10 passes.
        f.addRow("KRARMAIN", {{"CODE", "ALPHA"}, {"CREDIT", 100}, {"CUR_AR", 20}});
        // BETA's 90 alone would leave room for a charge of 1. Only with the open balance of 20
        // added is the customer over the limit, so the refusal test also covers that sum.
        f.addRow("KRARMAIN", {{"CODE", "BETA"}, {"CREDIT", 100}, {"CUR_AR", 90}, {"OPEN_BAL", 20}});
        // The tax is a fixed 0.50 whatever the total, so a sale of 10 has 9.50 before tax. HD_REF
        // 5 matches the single line below, and the next line is expected to take 10.
        f.addRow("KRCSHEAD", {{"HD_TRAN", 7},
                              {"HD_STAT", "S1"},
                              {"HD_STORE", "ST1"},
                              {"HD_CODE", customer},
                              {"HD_DATE", QDate(2024, 3, 14)},
                              {"HD_TYPE", "O"},
                              {"HD_REF", 5},
                              {"HD_TAX", 0.5},
                              {"HD_TXBL", total - 0.5},
                              {"HD_TOTAL", total},
                              {"HD_BAL", total}});
        f.addRow("KRCSBODY", {{"BD_TRAN", 7}, {"BD_REF", 5}, {"BD_TYPE", "I"}, {"BD_EXT", total}});
        f.startTerminal();
        f.host().answerAlways(QStringLiteral("TwMessageOk"), mrOk);
        // A cash sale is passed on with no customer, which is what makes the account tender refuse
        // it.
        tavro::test::runSale(7, "S1", customer != QLatin1String("CASH") ? customer : QString());
        // Drops what was shown while the sale was set up, so that shown() and lastShown() report
        // only what the tender itself brings up.
        f.host().clearRecord();
    }

    double head(const char* field) { return headRow().FieldByName(field).AsFloat(); }
    QString headText(const char* field) { return headRow().FieldByName(field).AsString(); }
    // Refresh fetches the stored values of whatever row is current; it does not look up sale 7. A
    // test that moves this table must find the sale again before reading.
    TtbTable& headRow()
    {
        dm->tbkrcshead->Refresh();
        return *dm->tbkrcshead;
    }
    double shift(const char* field)
    {
        dm->tbkrcszfil->Refresh();
        return dm->tbkrcszfil->FieldByName(field).AsFloat();
    }
    double nextInvoice()
    {
        dm->tbkrmninfo->First();
        return dm->tbkrmninfo->FieldByName("NEXT_AR").AsFloat();
    }
    // Leaves the customer table on the row it was asked for, so a test that goes on to read other
    // fields must look up its customer again. EXPECT is used because ASSERT cannot return from a
    // function with a result.
    double customerOwes(const char* code)
    {
        EXPECT_TRUE(dm->tbKRARMAIN->FindKey({code}));
        return dm->tbKRARMAIN->FieldByName("CUR_AR").AsFloat();
    }
    // Walks the whole table, which is right only because the store holds a single sale, and leaves
    // the table at its end. Each match adds the comparison's value, 1 or 0.
    int tenderLines()
    {
        int n = 0;
        for (dm->tbkrcsbody->First(); !dm->tbkrcsbody->Eof(); dm->tbkrcsbody->Next())
            n += dm->tbkrcsbody->FieldByName("BD_TYPE").AsString() == QLatin1String("T");
        return n;
    }
    QStringList receipt() const { return RichEdit1Lines(); }
    static QStringList RichEdit1Lines()
    {
        QStringList lines;
        const TStrings& l = *Form1->RichEdit1->Lines();
        for (int i = 0; i < l.Count(); ++i)
            lines << l[i];
        return lines;
    }
    // "caption: text" of every message and form shown.
    QStringList shown() { return f.host().transcript(); }
    QString lastShown()
    {
        const QStringList all = shown();
        // With nothing shown the result is an empty string, so a comparison fails with a readable
        // message instead of reading past an empty list.
        return all.isEmpty() ? QString() : all.last();
    }
};

TEST_F(TenderFlow, PartialTenderLeavesTheBalanceAndTakesNoInvoiceNumber)
{
    startSale(10);
    Form1->Tender("CS", "4.00");
    EXPECT_DOUBLE_EQ(head("HD_TEND"), 4);
    EXPECT_DOUBLE_EQ(head("HD_BAL"), 6);
    EXPECT_EQ(headText("HD_TYPE"), "O");
    EXPECT_DOUBLE_EQ(head("HD_INVNUM"), 0);
    EXPECT_DOUBLE_EQ(nextInvoice(), 1000);
    EXPECT_DOUBLE_EQ(shift("TEND_AMOUNT1"), 4);
    EXPECT_EQ(Form1->lTitle->Caption(), "Balance");
    EXPECT_EQ(Form1->lBalance->FontColor(), clRed);
    // Amounts are padded on the left to eleven characters; the blanks are part of the caption.
    EXPECT_EQ(Form1->lBalance->Caption(), "      $6.00");
    EXPECT_EQ(receipt(), QStringList({"", "Cash        $4.00", "", "Subtotal             $9.50",
                                      "Sales Tax            $0.50", "Total               $10.00",
                                      "Tendered             $4.00", "Balance              $6.00"}));
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();

    // The tender line carries the slot's accounts and the next line reference.
    ASSERT_TRUE(dm->tbkrcsbody->FindKey({7}));
    // The tender line was added after the item line and this is the only sale, so the last row is
    // the tender.
    dm->tbkrcsbody->Last();
    EXPECT_EQ(dm->tbkrcsbody->FieldByName("BD_TYPE").AsString(), "T");
    // Line references go up in steps of five, from the item line's 5 to 10.
    EXPECT_DOUBLE_EQ(dm->tbkrcsbody->FieldByName("BD_REF").AsFloat(), 10);
    EXPECT_DOUBLE_EQ(dm->tbkrcsbody->FieldByName("BD_SACCT").AsFloat(), 1010);
    EXPECT_EQ(dm->tbkrcsbody->FieldByName("BD_SDEPT").AsString(), "D1");
    EXPECT_EQ(dm->tbkrcsbody->FieldByName("BD_TCODE").AsString(), "CS");
    EXPECT_EQ(dm->tbkrcsbody->FieldByName("BD_TDESC").AsString(), "Cash");
    EXPECT_EQ(dm->tbkrcsbody->FieldByName("BD_STORE").AsString(), "ST1");
    EXPECT_DOUBLE_EQ(dm->tbkrcsbody->FieldByName("BD_EXT").AsFloat(), 4);
}

TEST_F(TenderFlow, TheSubtotalAndTaxLinesAddUpToTheTotalWhenTheTaxHoldsPartsOfACent)
{
    // 1.50 taxed at 7 %: the header keeps the tax as 0.105 and the total as 1.61.
    startSale(1.61);
    // Hides the fixture's head() reader within this test. The row is changed directly because
    // startSale() can only set a tax of 0.50.
    TtbTable& head = *dm->tbkrcshead;
    ASSERT_TRUE(head.FindKey({7}));
    head.Edit();
    head.FieldByName("HD_TAX").setAsFloat(0.105);
    head.Post();
    Form1->Tender("CS", "1.00");
    const QStringList lines = receipt();
    // startSale() left HD_TXBL at 1.61 - 0.50 = 1.11, so the expected figure is the total less the
    // tax as printed, 1.61 - 0.11. Taking off the unrounded 0.105 gives 1.505, which could print
    // as $1.51 and no longer add up with the tax line.
    EXPECT_TRUE(lines.contains("Subtotal             $1.50")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Sales Tax            $0.11")) << lines.join('\n').toStdString();
}

// Change is paid from slot 1 whichever slot took the last tender. The check of 10 against the 6
// still due stays whole in slot 2, and the 4 of change comes off the cash.
TEST_F(TenderFlow, SecondTenderClosesWithChangeOutOfSlotOne)
{
    startSale(10);
    Form1->Tender("CS", "4.00");
    Form1->Tender("CK", "10.00");
    EXPECT_DOUBLE_EQ(head("HD_TEND"), 14);
    EXPECT_DOUBLE_EQ(head("HD_CHANGE"), 4);
    EXPECT_DOUBLE_EQ(head("HD_BAL"), 0);
    EXPECT_EQ(headText("HD_TYPE"), "I");
    EXPECT_EQ(headText("HD_PRINTED"), "Y");
    EXPECT_DOUBLE_EQ(head("HD_INVNUM"), 1000);
    EXPECT_DOUBLE_EQ(nextInvoice(), 1001);
    // Cash 4 in, change 4 out of slot 1; the check stays in slot 2.
    EXPECT_DOUBLE_EQ(shift("TEND_AMOUNT1"), 0);
    EXPECT_DOUBLE_EQ(shift("TEND_AMOUNT2"), 10);
    EXPECT_DOUBLE_EQ(shift("CHANGE"), 4);
    EXPECT_DOUBLE_EQ(shift("NUM_SALES"), 1);
    EXPECT_DOUBLE_EQ(shift("TOTAL"), 10);
    EXPECT_EQ(lastShown(),
              "Sale is Complete: Sale is complete. Give customer       $4.00 in change.");
    EXPECT_EQ(Form1->lTitle->Caption(), "Change");
    EXPECT_EQ(Form1->lBalance->FontColor(), clLime);
    EXPECT_EQ(Form1->lBalance->Caption(), "      $4.00");
    EXPECT_TRUE(Form1->Timer2->Enabled());
    // The receipt went to the printer whole; the screen's copy is cleared.
    ASSERT_FALSE(f.spooler().jobs().isEmpty());
    // The job is compared as lines split at CR LF, as the spooler received it.
    const QStringList lines = QString::fromLatin1(f.spooler().jobs().first().data).split("\r\n");
    const QStringList trailer{"Invoice # 1000",
                              "",
                              "Subtotal             $9.50",
                              "Sales Tax            $0.50",
                              "Total               $10.00",
                              "Tendered            $14.00",
                              "Change               $4.00"};
    // Finds the trailer by its first line, which must match as a whole. A missing line gives -1,
    // and the assertion then prints the receipt instead of comparing from a wrong place.
    const qsizetype at = lines.indexOf(trailer.first());
    ASSERT_GE(at, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(at, trailer.size()), trailer);
}

// Paying the exact amount still brings up the closing message, with $0.00 as the change.
TEST_F(TenderFlow, ExactTenderStillClosesWithNoChange)
{
    startSale(10);
    Form1->Tender("CS", "10");
    EXPECT_EQ(headText("HD_TYPE"), "I");
    EXPECT_DOUBLE_EQ(head("HD_CHANGE"), 0);
    EXPECT_EQ(lastShown(),
              "Sale is Complete: Sale is complete. Give customer       $0.00 in change.");
}

// A refused positive amount must not disturb the return: the two negative tenders after it take
// the balance from -10 to -6 and then to 0, and only the second closes it.
TEST_F(TenderFlow, ReturnTakesOnlyNegativeTenders)
{
    startSale(-10);
    Form1->Tender("CS", "5.00");
    EXPECT_EQ(lastShown(), "TavroPOS Message: This sale must be a credit because the balance is "
                           "less then zero.  You must enter a negative tendering amount.");
    EXPECT_EQ(tenderLines(), 0);

    Form1->Tender("CS", "-4.00");
    EXPECT_DOUBLE_EQ(head("HD_BAL"), -6);
    EXPECT_EQ(headText("HD_TYPE"), "O");

    Form1->Tender("CS", "-6.00");
    EXPECT_EQ(headText("HD_TYPE"), "I");
    EXPECT_EQ(headText("HD_PRINTED"), ""); // a refunded return leaves it alone
    EXPECT_DOUBLE_EQ(head("HD_CHANGE"), 0);
    EXPECT_DOUBLE_EQ(shift("NUM_RETURNS"), 1);
    ASSERT_FALSE(f.spooler().jobs().isEmpty());
    // A return prints its invoice number in another form than a sale, "Invoice#" with a padded
    // number instead of "Invoice # 1000".
    EXPECT_TRUE(f.spooler().jobs().first().data.contains("\r\nInvoice#       1000\r\n"));
}

struct RefusalCase
{
    const char* name;
    const char* customer;
    const char* code;
    const char* amount;
    const char* message;
};

class TenderRefusal : public TenderFlow, public ::testing::WithParamInterface<RefusalCase>
{
};

// The snapshot is taken after the sale is set up, so it isolates what the tender does. Checking
// the receipt as well catches a refusal that comes only after lines were printed on the screen.
TEST_P(TenderRefusal, ShowsItsMessageAndWritesNothing)
{
    const RefusalCase& c = GetParam();
    startSale(10, QString::fromLatin1(c.customer));
    const QString before = storeSnapshot();
    Form1->Tender(c.code, c.amount);
    EXPECT_EQ(lastShown(), QString::fromLatin1(c.message));
    EXPECT_EQ(storeSnapshot(), before);
    EXPECT_TRUE(receipt().isEmpty());
}

// The two large amounts are valid numbers that a sale cannot hold. Near 1e15 neighbouring doubles
// lie 0.125 apart, so single cents can no longer be told apart there.
INSTANTIATE_TEST_SUITE_P(
    Tender, TenderRefusal,
    ::testing::Values(
        RefusalCase{"AccountTenderOnACashSale", "CASH", "AR", "5",
                    "TavroPOS Message: There is no active customer.  An Accounts Receivable "
                    "tendering can not be made at this time."},
        RefusalCase{"AmountBeyondAMoneyField", "CASH", "CS", "1e300",
                    "TavroPOS Message: The amount that you have tendered is invalid."},
        RefusalCase{"AmountThatDriftsCents", "CASH", "CS", "1e15",
                    "TavroPOS Message: The amount that you have tendered is invalid."},
        RefusalCase{"AmountNotANumber", "CASH", "CS", "1,2x",
                    "TavroPOS Message: The amount that you have tendered is invalid."},
        RefusalCase{"CustomerOverTheCreditLimit", "BETA", "AR", "1",
                    "Credit Limit: The customer is over their credit limit. Please chose another "
                    "tendering."}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(TenderFlow, NoSaleRefusesTheTender)
{
    startSale(10);
    // Ends the sale in the terminal after startSale() has prepared it, so the tender meets a
    // filled store but no running sale. The snapshot comes after this step for the same reason.
    tavro::test::endSale();
    const QString before = storeSnapshot();
    Form1->Tender("CS", "10");
    EXPECT_EQ(lastShown(), "TavroPOS Message: You can not perform a tendering at this time.  "
                           "There is no sale started.");
    EXPECT_EQ(storeSnapshot(), before);
}

TEST_F(TenderFlow, ChargeGoesToTheSalesCustomerNotTheCurrentRow)
{
    startSale(10, "ALPHA");
    ASSERT_TRUE(dm->tbKRARMAIN->FindKey({"BETA"})); // a lookup left another row current
    Form1->Tender("AR", "10");
    // The 20 already owed plus the charge of 10. BETA, the row left current before the tender,
    // must still show its 90.
    EXPECT_DOUBLE_EQ(customerOwes("ALPHA"), 30);
    EXPECT_DOUBLE_EQ(customerOwes("BETA"), 90);
    EXPECT_DOUBLE_EQ(shift("TEND_AMOUNT3"), 10);
    // The closed customer sale lands in March's period totals.
    ASSERT_TRUE(dm->tbKRARMAIN->FindKey({"ALPHA"}));
    // The month comes from the sale's date, 14 March, hence slot 3; slot 13 holds the year. Both
    // take the amount without tax, 10 - 0.50.
    EXPECT_DOUBLE_EQ(dm->tbKRARMAIN->FieldByName("SALES3").AsFloat(), 9.5);
    EXPECT_DOUBLE_EQ(dm->tbKRARMAIN->FieldByName("SALES13").AsFloat(), 9.5);
    EXPECT_EQ(dm->tbKRARMAIN->FieldByName("LAST_PURCH").AsDate(), QDate(2024, 3, 14));
}

// A tender of 2 against 10 leaves the sale running, so the number of copies can still be read from
// it afterwards.
TEST_F(TenderFlow, SlotCategorySetsExtraCopies)
{
    startSale(10);
    Form1->Tender("GC", "2");
    EXPECT_EQ(Form1->Context().Sale.ExtraCopies, 2);
}

// Converting the "#" category fails before the first row is written, so the store matches the
// snapshot and the number of copies keeps its starting value.
TEST_F(TenderFlow, CategoryWithoutDigitEndsTheTenderBeforeAnyWrite)
{
    startSale(10);
    const QString before = storeSnapshot();
    Form1->Tender("BC", "2");
    EXPECT_EQ(storeSnapshot(), before);
    EXPECT_EQ(Form1->Context().Sale.ExtraCopies, 0);
    EXPECT_FALSE(shown().isEmpty()); // the conversion error was reported
}

TEST_F(TenderFlow, CardSlotWithoutAuthorisationIsAPlainTender)
{
    startSale(10);
    // The flag is cleared in the station's row after the terminal has started, so the tender has
    // to take it from the current row for this to work.
    dm->tbkrcsstat->Edit();
    dm->tbkrcsstat->FieldByName("CHECK_CHECK4").setAsString("");
    dm->tbkrcsstat->Post();
    Form1->Tender("CC", "10");
    EXPECT_EQ(headText("HD_TYPE"), "I");
    EXPECT_DOUBLE_EQ(shift("TEND_AMOUNT4"), 10);
}

// Falling back to slot 1 decides where the money and the description go, while BD_TCODE keeps the
// code as it was given, so the line still shows what was asked for.
TEST_F(TenderFlow, UnknownCodeUsesSlotOneButRecordsTheCode)
{
    startSale(10);
    Form1->Tender("ZZ", "3");
    ASSERT_TRUE(dm->tbkrcsbody->FindKey({7}));
    dm->tbkrcsbody->Last();
    EXPECT_EQ(dm->tbkrcsbody->FieldByName("BD_TCODE").AsString(), "ZZ");
    EXPECT_EQ(dm->tbkrcsbody->FieldByName("BD_TDESC").AsString(), "Cash");
    EXPECT_DOUBLE_EQ(shift("TEND_AMOUNT1"), 3);
}

TEST_F(TenderFlow, ZeroAmountAsksOnTheKeypad)
{
    startSale(12.5);
    dm->tbkrcsstat->Edit();
    // With this flag set for slot 1 the keypad opens with the balance already filled in, which the
    // second half of the test relies on when it presses OK without typing.
    dm->tbkrcsstat->FieldByName("TN_DFLT1").setAsString("Y");
    dm->tbkrcsstat->Post();

    // Closed without an amount: the tender ends without a message.
    f.host()
        .expectForm("TwTouchpad",
                    [](TForm& form) {
                        // The cast is sound because the expectation names the class TwTouchpad, so
                        // the script is meant for that form alone.
                        auto& pad = static_cast<TwTouchpad&>(form);
                        EXPECT_EQ(pad.eValue->Text(), "12.50");
                        clickButton(form, "bPadCancel");
                    })
        .withCaption("Balance:     $12.50 Enter the tendering amount");
    const QString before = storeSnapshot();
    Form1->Tender("CS", "");
    EXPECT_EQ(storeSnapshot(), before);
    f.host().verify();
    EXPECT_TRUE(f.host().messageTexts().isEmpty());

    // The filled-in balance taken with OK pays the sale.
    f.host().expectForm("TwTouchpad", [](TForm& form) { clickButton(form, "bOK"); });
    // An amount of "0" opens the keypad just as the empty one did above.
    Form1->Tender("CS", "0");
    f.host().verify();
    EXPECT_EQ(headText("HD_TYPE"), "I");
    EXPECT_DOUBLE_EQ(head("HD_TEND"), 12.5);
}

// Starts from a sale that already holds a tender of 4, then tries the closing one with the fault
// set one step later each round. Every failed round must leave the store, the receipt and the
// running sale as they were, so that the next round repeats the very same tender.
TEST_F(TenderFlow, FailedClosingWriteLeavesTheStoreAsBefore)
{
    startSale(10);
    Form1->Tender("CS", "4.00");
    const QString before = storeSnapshot();
    const QStringList receiptBefore = receipt();
    int n = 0;
    for (;; ++n) {
        SCOPED_TRACE(n);
        tavro::db::FaultInjector::setFailAfter(n);
        Form1->Tender("CS", "10.00");
        const bool fired = tavro::db::FaultInjector::fired();
        // Disarmed before the snapshot is taken, and only after the outcome has been read.
        tavro::db::FaultInjector::reset();
        if (!fired)
            break;
        ASSERT_EQ(storeSnapshot(), before);
        EXPECT_EQ(receipt(), receiptBefore);
        EXPECT_TRUE(Form1->Context().SaleStarted());
        // Ends the sweep if the fault keeps firing, which would otherwise loop for ever.
        ASSERT_LT(n, 50);
    }
    // At least the rounds for n = 0 to 3 must have failed; a lower number would mean the sweep
    // hardly touched the closing writes.
    EXPECT_GT(n, 3);
    EXPECT_EQ(headText("HD_TYPE"), "I");
    EXPECT_DOUBLE_EQ(head("HD_INVNUM"), 1000);
    EXPECT_DOUBLE_EQ(nextInvoice(), 1001);
    EXPECT_EQ(tenderLines(), 2);
    // 4 from the first tender plus 10 from the second, less the 4 of change. Amounts left over
    // from failed rounds would show up here.
    EXPECT_DOUBLE_EQ(shift("TEND_AMOUNT1"), 10);
}

// The upper end of what is accepted, in contrast to the refused 1e15. The change, 99999999.99 -
// 10, must still be right to the cent.
TEST_F(TenderFlow, TheLargestAmountStillPays)
{
    startSale(10);
    Form1->Tender("CS", "99999999.99");
    EXPECT_EQ(headText("HD_TYPE"), "I");
    EXPECT_DOUBLE_EQ(head("HD_CHANGE"), 99999989.99);
}

TEST_F(TenderFlow, WhileAPrintErrorShowsTheBalanceLineReadsTheChange)
{
    startSale(1.87);
    // Set before the tender, because the receipt is printed while the sale closes.
    f.spooler().failJobsWith(QStringLiteral("queue stopped"));
    QString titleShown, amountShown;
    f.host()
        .expectForm(
            QStringLiteral("TwMessageOk"),
            [&](TForm&) {
                // Read inside the script, while the message is still open and Tender() has not
                // returned; a check after the call could not tell what the operator saw at that
                // moment. The change is 5 - 1.87 = 3.13.
                titleShown = Form1->lTitle->Caption();
                amountShown = Form1->lBalance->Caption().trimmed();
            },
            mrOk)
        .withText(QStringLiteral("The receipt could not be printed: queue stopped"));
    Form1->Tender("CS", "5");
    f.host().verify();
    EXPECT_EQ(titleShown, QStringLiteral("Change"));
    EXPECT_EQ(amountShown, QStringLiteral("$3.13"));
}
