// Tests of the paid out through the real dialog and the function code PO on a
// fresh store: the dialog filled from the station, 25.00 recorded against an
// expense account (the "P" header, the slots, the receipt bytes), the refusals,
// and Cancel.
#include "terminal/dialogs/krcsmpos_form.h"
#include "terminal/dialogs/krgllkup_form.h"
#include "terminal/tillbrookunit.h"

#include "platform/vcl/button_edit.h"
#include "platform/vcl/db_grid.h"
#include "platform/vcl/incremental_search.h"
#include "platform/vcl/edit.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/terminal/sale_fixture.h"

#include <gtest/gtest.h>

using namespace tavro::test;
using saletest::rowCount;
using saletest::storedRow;

namespace {

// The message title and separator as they stand in front of each recorded text.
const QString kCaption = QStringLiteral("TavroPOS Message: ");

// Fixture with station S2 already accepted, 100.00 cash in its first slot and four expense
// accounts. Each case runs the function PO and drives the dialog through expected forms.
class PaidOutFormTest : public saletest::SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        // The menu row gives the function PO the level 0.
        fixture.addRow("KRMNMENU", {{"FUNC", "PO"}, {"NAME", "Paid Out"}, {"SEC", 0}});
        // A station with cash in slot 1 and a paid-out slot 4 that prints its
        // receipt.
        const QVariantMap station{
            {"CODE", "S2"},     {"STORE", "MAIN"},        {"PO_ACCT", 6100.0},
            {"PO_DEPT", "ADM"}, {"TN_CODE1", "CS"},       {"TN_DESC1", "Cash"},
            {"TN_CODE4", "PO"}, {"TN_DESC4", "Paid Out"}, {"CHECK_CHECK4", "P"}};
        fixture.addRow("KRCSSTAT", station);
        // The starting cash of 100.00 is what the later checks count from: 25.00 paid out leaves
        // 75.
        fixture.addRow("KRCSZFIL", {{"STN", "S2"}, {"TEND_AMOUNT1", 100.0}});
        // Account 6010 exists in departments 100 and 200, so a lookup has to bring back the
        // department too for the choice to be clear.
        for (const auto& [num, dept, desc] :
             {std::tuple{6100.0, "ADM", "STORE EXPENSES"}, std::tuple{6010.0, "100", "POSTAGE"},
              std::tuple{6020.0, "100", "CLEANING SUPPLIES"},
              std::tuple{6010.0, "200", "POSTAGE - CAFE"}})
            fixture.addRow(
                "KRGLACCT",
                {{"ACCT_NUM", num}, {"ACCT_DEPT", dept}, {"ACCT_DESC", desc}, {"ACCT_TYPE", "E"}});
        // The cut command is given as decimal byte values. 27,105 are the escape byte and the
        // letter i, which end the expected receipt. The rows above are added before this start, so
        // the terminal finds them.
        start("[Hardware]\nPrinter=receipt\nCutCMD=27,105\n");
        ASSERT_TRUE(Form1->ValidStation("S2"));
        messages();
    }
    // Fills the dialog and presses OK.
    void enter(const QString& amount, const QString& desc, const QString& account,
               const QString& dept)
    {
        fixture.host().expectForm("KRCSMPOS", [=](TForm& f) {
            setText(f, "eAmount", amount);
            setText(f, "eDesc", desc);
            setText(f, "eAcct", account);
            setText(f, "eDept", dept);
            clickButton(f, "bYes");
            // It closes after OK whatever happened.
            EXPECT_TRUE(f.ModalCloseAccepted());
        });
        Form1->RunFunction("PO");
        fixture.host().verify();
    }
    // Reading the messages also removes them, so each call returns just those shown since the last
    // one.
    QStringList okMessages() { return fixture.takeOkMessages(); }
};

TEST_F(PaidOutFormTest, TwentyFiveAgainstAnExpenseAccount)
{
    fixture.host().expectForm("KRCSMPOS", [](TForm& f) {
        auto& d = static_cast<TKRCSMPOS&>(f);
        EXPECT_EQ(d.Caption(), "Paid Out");
        EXPECT_TRUE(d.eAmount->Text().isEmpty());
        EXPECT_TRUE(d.eDesc->Text().isEmpty());
        // The station's default expense account.
        EXPECT_EQ(d.eAcct->Text(), "6100");
        EXPECT_EQ(d.eDept->Text(), "ADM");
        EXPECT_EQ(d.eDesc->MaxLength(), 25);
        EXPECT_EQ(d.eAcct->MaxLength(), 10);
        EXPECT_EQ(d.eDept->MaxLength(), 5);
        setText(f, "eAmount", "25.00");
        setText(f, "eDesc", "Window cleaning");
        // 6240 is not among the accounts added in the set-up; the paid out is accepted with it all
        // the same.
        setText(f, "eAcct", "6240");
        // The default ADM is cleared first, because the next line sends single keys instead of
        // replacing the text.
        setText(f, "eDept", "");
        typeText(control(f, "eDept"), "ops"); // upper-cased as typed
        clickButton(f, "bYes");
    });
    Form1->RunFunction("PO");
    fixture.host().verify();
    EXPECT_EQ(okMessages(), QStringList{kCaption + "Paid Out is complete."});

    const QVariantMap head = header(1000);
    ASSERT_FALSE(head.isEmpty());
    EXPECT_EQ(head["HD_TYPE"], "P");
    // Money leaves the drawer, so the header total is negative.
    EXPECT_DOUBLE_EQ(head["HD_TOTAL"].toDouble(), -25);
    EXPECT_EQ(head["HD_STAT"], "S2");
    EXPECT_EQ(head["HD_OPER"], "OP1");
    EXPECT_EQ(head["HD_STORE"], "MAIN");
    EXPECT_EQ(head["HD_INVNUM"], 0.0);
    const QVariantMap shift = storedRow("KRCSZFIL", "STN", {"S2"});
    // The two slots move against each other: the paid-out slot rises from nothing to 25 and cash
    // falls from 100 to 75.
    EXPECT_DOUBLE_EQ(shift["TEND_AMOUNT4"].toDouble(), 25);
    EXPECT_DOUBLE_EQ(shift["TEND_AMOUNT1"].toDouble(), 75);
    EXPECT_EQ(rowCount("KRCSBODY"), 2);
    const QVariantMap company = storedRow("KRMNINFO", "NAME", {"Corner Store"});
    // The header took number 1000, so the next transaction is 1001.
    EXPECT_EQ(company["NEXT_CSTRAN"], 1001.0);
    EXPECT_EQ(company["NEXT_AR"], 1.0);

    // Must hold before the first job is taken from the list.
    ASSERT_EQ(fixture.spooler().jobs().size(), 1);
    const PrintJob& job = fixture.spooler().jobs()[0];
    EXPECT_EQ(job.destination, "receipt");
    EXPECT_EQ(job.documentName, "TavroPOS Receipt");
    // Sixteen spaces before the eight letters of the title centre it on a line of 40. The
    // department is printed as OPS, joined to the account, and the cut bytes follow the blank
    // lines.
    const QByteArray expected = "                Paid Out\r\n"
                                "\r\n"
                                "Operator OP1\r\n"
                                "Date 3/15/2024 Time 2:05:00 PM\r\n"
                                "\r\n"
                                "Description Window cleaning\r\n"
                                "Amount      $25.00\r\n"
                                "Account       6240-OPS\r\n"
                                "\r\n\r\n\r\n\r\n\r\n\r\n"
                                "\x1bi";
    EXPECT_EQ(job.data.toStdString(), expected.toStdString());
    // The sale screen's receipt is not touched.
    EXPECT_TRUE(receipt().isEmpty());
}

// Empty, not a number, zero and negative all lead to the same message, and after four tries there
// is still no header, no change in cash and no print job.
TEST_F(PaidOutFormTest, ARefusedAmountWritesNothingAndTheDialogCloses)
{
    for (const char* amount : {"", "abc", "0", "-25"}) {
        SCOPED_TRACE(amount);
        enter(QString::fromLatin1(amount), "Milk", "6100", "ADM");
        EXPECT_EQ(okMessages(),
                  QStringList{kCaption
                              + "The amount of the paid out must be a number greater than zero."});
    }
    EXPECT_EQ(rowCount("KRCSHEAD"), 0);
    EXPECT_DOUBLE_EQ(storedRow("KRCSZFIL", "STN", {"S2"})["TEND_AMOUNT1"].toDouble(), 100);
    EXPECT_TRUE(fixture.spooler().jobs().isEmpty());
}

TEST_F(PaidOutFormTest, EnterWalksTheEntryToOk)
{
    fixture.host().expectForm("KRCSMPOS", [](TForm& f) {
        setText(f, "eAmount", "7.25");
        setText(f, "eDesc", "Ice");
        // Enter in the account box moves on; it records nothing yet.
        f.setActiveControl(control(f, "eAcct"));
        pressKey(control(f, "eAcct"), VK_RETURN);
        EXPECT_EQ(rowCount("KRCSHEAD"), 0);
        EXPECT_EQ(f.ActiveControl(), control(f, "eDept"));
        pressKey(control(f, "eDept"), VK_RETURN);
        EXPECT_EQ(f.ActiveControl(), control(f, "bYes"));
        EXPECT_EQ(rowCount("KRCSHEAD"), 0);
        clickButton(f, "bYes");
    });
    Form1->RunFunction("PO");
    fixture.host().verify();
    EXPECT_EQ(rowCount("KRCSHEAD"), 1);
}

TEST_F(PaidOutFormTest, TheAccountLookupOverwritesAccountAndDepartment)
{
    // Three forms are expected in the order they open: the dialog first, then one lookup for each
    // press of dxButton1, both nested inside the dialog's handler.
    fixture.host().expectForm("KRCSMPOS", [](TForm& f) {
        clickButton(f, "dxButton1");
        EXPECT_EQ(textOf(f, "eAcct"), "6010");
        EXPECT_EQ(textOf(f, "eDept"), "200");
        // After a choice the dialog moves on to the OK button, as the account and department are
        // now filled.
        EXPECT_EQ(f.ActiveControl(), control(f, "bYes"));
        // Cancel in the lookup leaves them as they are.
        setText(f, "eAcct", "6100");
        clickButton(f, "dxButton1");
        EXPECT_EQ(textOf(f, "eAcct"), "6100");
        setText(f, "eAmount", "3");
        clickButton(f, "bYes");
    });
    fixture.host().expectForm("krgllkup", [](TForm& f) {
        auto& lookup = static_cast<Tkrgllkup&>(f);
        EXPECT_EQ(f.Caption(), "General Ledger Account Lookup");
        QStringList captions;
        for (const TGridColumn& column : lookup.cxGrid1->Columns())
            captions << column.Caption;
        EXPECT_EQ(captions, (QStringList{"Account#", "Dept", "Description", "Type"}));
        EXPECT_TRUE(lookup.wwIncrementalSearch1->Text().isEmpty());
        // Sorted by description: the cleaning supplies come first.
        EXPECT_EQ(dm->tbKRGLACCT->FieldByName("ACCT_DESC").AsString(), "CLEANING SUPPLIES");
        // The dash decides the row: POSTAGE alone also begins the plain entry of department 100,
        // while "POSTAGE -" fits just the one of department 200. That is why 200 is expected in
        // the dialog.
        typeText(lookup.wwIncrementalSearch1, "postage -");
        EXPECT_EQ(lookup.wwIncrementalSearch1->Text(), "POSTAGE -");
        clickButton(f, "bOK");
    });
    fixture.host().expectForm("krgllkup", [](TForm& f) {
        typeText(static_cast<Tkrgllkup&>(f).wwIncrementalSearch1, "STORE");
        clickButton(f, "bCancel");
    });
    Form1->RunFunction("PO");
    fixture.host().verify();
    EXPECT_EQ(storedRow("KRCSHEAD", "HD_TRAN", {1000.0})["HD_TYPE"], "P");
}

TEST_F(PaidOutFormTest, CancelWritesNothing)
{
    fixture.host().expectForm("KRCSMPOS", [](TForm& f) {
        // A valid amount is entered first, so it is Cancel and not a refused entry that keeps the
        // header table empty.
        setText(f, "eAmount", "25");
        clickButton(f, "bNo");
        EXPECT_TRUE(f.ModalCloseAccepted());
    });
    Form1->RunFunction("PO");
    fixture.host().verify();
    EXPECT_EQ(rowCount("KRCSHEAD"), 0);
    EXPECT_EQ(okMessages(), QStringList());
}

TEST_F(PaidOutFormTest, NotDuringASale)
{
    ASSERT_TRUE(Form1->StartSale("CASH"));
    // Throws away whatever starting the sale showed, so that the refusal is the one message
    // compared.
    okMessages();
    // No form is expected, since the refusal has to come before the dialog opens.
    Form1->RunFunction("PO");
    EXPECT_EQ(okMessages(),
              QStringList{kCaption
                          + "There is a sale started.  You can not perform this function at this "
                            "time."});
}

TEST_F(PaidOutFormTest, APrinterThatIsMissingIsReportedAfterTheWrites)
{
    // Set before the entry, because printing happens while OK is being handled. The header row
    // written by then stays in the store.
    fixture.spooler().markMissing("receipt");
    enter("10", "Stamps", "6100", "ADM");
    EXPECT_EQ(rowCount("KRCSHEAD"), 1);
    // The completion message is not shown.
    EXPECT_FALSE(okMessages().contains(kCaption + "Paid Out is complete."));
}

} // namespace
