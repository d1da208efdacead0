// Tests of the lookups through the real dialogs and the scripted modal host on a
// fresh store: the item lookup (F2), the function menu (F5), the customer lookup
// of a sale (FC) with its flags and tax change, a customer's purchases (LP), the
// find-order and student lookups: the empty-search refusals with their texts,
// the search as the operator types, and the chosen row current afterwards.
#include "tests/terminal/sale_fixture.h"

#include "terminal/sale/shared_services.h"

#include "platform/vcl/button.h"
#include "platform/vcl/db_grid.h"
#include "platform/vcl/group_box.h"
#include "platform/vcl/incremental_search.h"
#include "platform/vcl/key_combo.h"
#include "terminal/dialogs/krarlurp_form.h"
#include "terminal/dialogs/krarmcst_form.h"
#include "terminal/dialogs/krcsford_form.h"
#include "terminal/dialogs/krstlkup_form.h"
#include "terminal/dialogs/twcustlookup.h"
#include "terminal/dialogs/twfuncmenu.h"
#include "terminal/dialogs/twitemlookup.h"
#include "terminal/twtouchpad.h"
#include "tests/support/gui/gui_actions.h"

using namespace saletest;
using tavro::test::clickButton;
using tavro::test::typeText;

namespace {

// Each dialog is scripted ahead of time: expectForm takes a lambda, a call on Form1 or on the form
// itself opens the dialog, and the lambda then types, clicks and checks while it is open. verify()
// afterwards checks the scripted dialogs. The dialogs work on the shared tables of dm, so a search
// moves the current record there, and a sort or range set for a lookup has to be undone when it
// closes. That is why the tests look at these tables both inside the lambda and after the dialog.
const QString kNoItem = QStringLiteral("TavroPOS : You have not selected an item.  Enter the code "
                                       "in the Search field, then click OK.");
const QString kNoTransaction = QStringLiteral(
    "TavroPOS : You have not selected a transaction. Select a transaction then click OK.");

// The added rows must be in place before start() opens the terminal. They cover three customer
// cases: untaxed at a price level of its own, flagged with a warning, and locked.
class Lookups : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        // With the COLA row the tests also use, CANDY, CHIPS and COLA come in the same order by
        // code and by description. The searches below rely on which row follows which.
        fixture.addRow("KRINMAIN", {{"CODE", "CHIPS"},
                                    {"DESC", "Chips"},
                                    {"PRICE_LVLS1", 2.00},
                                    {"TXBL", "Y"},
                                    {"TYPE", "I"},
                                    {"PRICE_HOW", "F"}});
        fixture.addRow("KRINSTOR", {{"CODE", "CHIPS"}, {"NUM", "     "}});
        fixture.addRow("KRINMAIN", {{"CODE", "CANDY"},
                                    {"DESC", "Candy bar"},
                                    {"PRICE_LVLS1", 0.75},
                                    {"TYPE", "I"},
                                    {"PRICE_HOW", "F"}});
        fixture.addRow("KRINSTOR", {{"CODE", "CANDY"}, {"NUM", "     "}});
        // Level 0 lets the operator run these functions. A test that wants a refusal stores a
        // higher level.
        for (const char* code : {"IL", "FC", "FU", "VE", "LP", "MC"})
            fixture.addRow("KRMNMENU", {{"FUNC", code}, {"NAME", code}, {"SEC", 0}});
        fixture.addRow("KRARMAIN", {{"CODE", "ACME"},
                                    {"NAME", "Acme Foods"},
                                    {"ADD1", "2 Mill Road"},
                                    {"CITY", "Salem"},
                                    {"STATE", "OR"},
                                    {"ZIP", "97301"},
                                    {"TXBL", "N"},
                                    {"LEVEL", 2}});
        // Flag Y shows the message and lets the customer through, while the L of the next row
        // refuses. The message parts are joined as they stand, hence the blanks at their ends.
        fixture.addRow("KRARMAIN", {{"CODE", "FLAGGED"},
                                    {"NAME", "Flagged Inc"},
                                    {"FLAG", "Y"},
                                    {"FLAG_MESS1", "Call "},
                                    {"FLAG_MESS2", "the office"}});
        fixture.addRow("KRARMAIN", {{"CODE", "LOCKED"},
                                    {"NAME", "Locked Ltd"},
                                    {"FLAG", "L"},
                                    {"FLAG_MESS1", "Account "},
                                    {"FLAG_MESS2", "on "},
                                    {"FLAG_MESS3", "hold"}});
    }
    // Answers the customer lookup with a typed code and OK.
    void chooseCustomer(const QString& code)
    {
        // Scripts the answer only, so it has to come before the call that opens the lookup. The
        // code is captured by value because the lambda runs after this method has returned.
        fixture.host().expectForm(QStringLiteral("TwCustLookup"), [code](TForm& form) {
            auto& lookup = static_cast<TwCustLookup&>(form);
            typeText(lookup.wwIncrementalSearch1, code);
            clickButton(form, QStringLiteral("dxButton1"));
        });
    }
    // Follows the lookup's search, since the dialog moves the record of this same table.
    QString currentItem() const { return dm->tbkrinmain->FieldByName("CODE").AsString(); }
    static tavro::terminal::SaleContext& Context() { return Form1->Context(); }
};

TEST_F(Lookups, ItemLookupSearchesInTheLookupSortAndAddsTheItemChosen)
{
    start(QStringLiteral("[Inventory]\nLookupSort=DESC\n"));
    fixture.host().expectForm(QStringLiteral("TwItemLookup"), [this](TForm& form) {
        auto& lookup = static_cast<TwItemLookup&>(form);
        EXPECT_EQ(lookup.Caption(), "Item Lookup");
        // The lookup has put the shared item table itself into description order, not a copy of
        // it.
        EXPECT_EQ(dm->tbkrinmain->currentIndexFields(), QStringList{"DESC"});
        EXPECT_EQ(currentItem(), "CANDY"); // the first item by description
        EXPECT_EQ(lookup.wwKeyCombo1->Text(), "DESC");

        // Reading the messages also empties the list, so the next check sees just what the click
        // adds.
        messages();
        // With an empty search box, OK is refused although CANDY is the current record: the box
        // decides, not the row.
        clickButton(form, QStringLiteral("dxButton1"));
        EXPECT_FALSE(form.ModalCloseAccepted());
        EXPECT_EQ(messages(), QStringList{kNoItem});

        typeText(lookup.wwIncrementalSearch1, QStringLiteral("Ch"));
        EXPECT_EQ(currentItem(), "CHIPS");
        // The text is added to what is there, so the box now holds "Chx". That sorts after "Chips"
        // and before "Cola 12oz".
        typeText(lookup.wwIncrementalSearch1, QStringLiteral("x"));
        EXPECT_EQ(currentItem(), "COLA"); // the nearest description after "Chx"
        clickButton(form, QStringLiteral("dxButton1"));
        EXPECT_FALSE(form.ModalCloseAccepted()); // no item is "Chx": open, no message
        EXPECT_TRUE(messages().isEmpty());

        // A click puts the row's description into the box; OK locates it.
        lookup.cxGrid1->model()->refresh();
        // The grid is refreshed first so that its current row is the one the search reached, and
        // then that row is clicked.
        lookup.cxGrid1->clickCell(lookup.cxGrid1->model()->currentRow(), 0);
        EXPECT_EQ(lookup.wwIncrementalSearch1->Text(), "Cola 12oz");
        clickButton(form, QStringLiteral("dxButton1"));
        EXPECT_TRUE(form.ModalCloseAccepted());
    });
    Form1->bf2Click();
    fixture.host().verify();
    // Closing the lookup puts the item table back into code order.
    EXPECT_EQ(dm->tbkrinmain->currentIndexFields(), QStringList{"CODE"});
    ASSERT_TRUE(Context().SaleStarted());
    // The chosen item started the sale, so it is the first line and has ref 5.
    EXPECT_EQ(line(Context().Tran(), 5).value("BD_ITEM").toString(), "COLA");
    // Outside the dialog the grid is detached from its source, so it does not follow the item
    // table during the sale.
    EXPECT_EQ(wItemLookup->cxGrid1->DataSource(), nullptr);

    // Cancelled, the lookup adds nothing and leaves the items in code order.
    fixture.host().expectForm(QStringLiteral("TwItemLookup"), [](TForm& form) {
        // The search does reach an item here, so it is the cancel button alone that keeps it out
        // of the sale.
        typeText(static_cast<TwItemLookup&>(form).wwIncrementalSearch1, QStringLiteral("Cand"));
        clickButton(form, QStringLiteral("dxButton2"));
    });
    Form1->bf2Click();
    fixture.host().verify();
    EXPECT_EQ(dm->tbkrinmain->currentIndexFields(), QStringList{"CODE"});
    // A second line would have ref 10, the next step after 5.
    EXPECT_TRUE(line(Context().Tran(), 10).isEmpty());
}

TEST_F(Lookups, StartUpMakesEveryLookupAndTheCustomerForm)
{
    start();
    // The lookups are global pointers that are set during start-up, so a caller finds the form
    // ready instead of creating it.
    EXPECT_NE(wItemLookup, nullptr);
    EXPECT_NE(wFuncMenu, nullptr);
    EXPECT_NE(wCustLookup, nullptr);
    EXPECT_NE(krcsford, nullptr);
    EXPECT_NE(Krarmcst, nullptr);
    EXPECT_NE(wkrarlurp, nullptr);
    EXPECT_NE(wkrstlkup, nullptr);
}

TEST_F(Lookups, TheKeypadButtonSearchesWithWhatWasEntered)
{
    start();
    fixture.host().expectForm(QStringLiteral("TwItemLookup"), [this](TForm& form) {
        // The keypad opens from inside the lookup, so it is scripted within the outer lambda, just
        // before the click that brings it up.
        fixture.host().expectForm(QStringLiteral("TwTouchpad"), [](TForm& f) {
            EXPECT_EQ(f.Caption(), "Enter search information");
            static_cast<TwTouchpad&>(f).eValue->setText(QStringLiteral("CH"));
            clickButton(f, QStringLiteral("bOK"));
        });
        clickButton(form, QStringLiteral("cxButton1"));
        // The entered text must land in the search box and also move the table, as typing would.
        // CHIPS is the first code from "CH" on.
        EXPECT_EQ(static_cast<TwItemLookup&>(form).wwIncrementalSearch1->Text(), "CH");
        EXPECT_EQ(currentItem(), "CHIPS");
        clickButton(form, QStringLiteral("dxButton2"));
    });
    Form1->bf2Click();
    fixture.host().verify();
}

TEST_F(Lookups, FunctionMenuRunsTheChosenCodeThroughItsChecks)
{
    // Level 7 is above what the operator of this test has.
    fixture.addRow("KRMNMENU", {{"FUNC", "HI"}, {"NAME", "Hardware"}, {"SEC", 7}});
    start();
    fixture.host().expectForm(QStringLiteral("TwFuncMenu"), [](TForm& form) {
        auto& menu = static_cast<TwFuncMenu&>(form);
        EXPECT_EQ(menu.Caption(), "Function Menu");
        // One letter is enough here: it makes VE the current row, and OK runs that row.
        typeText(menu.wwIncrementalSearch1, QStringLiteral("V"));
        EXPECT_EQ(dm->tbKRMNMENU->FieldByName("FUNC").AsString(), "VE");
        clickButton(form, QStringLiteral("dxButton1"));
    });
    // VE opens the about box once the menu has closed, so it is scripted as the second dialog.
    fixture.host().expectForm(QStringLiteral("TwAbout"), mrOk);
    Form1->bf5Click(); // F5 runs FU, the menu
    fixture.host().verify();

    fixture.host().expectForm(QStringLiteral("TwFuncMenu"), [](TForm& form) {
        typeText(static_cast<TwFuncMenu&>(form).wwIncrementalSearch1, QStringLiteral("HI"));
        clickButton(form, QStringLiteral("dxButton1"));
    });
    messages();
    Form1->FunctionMenu();
    fixture.host().verify();
    // Choosing a function from the menu does not get round its security level. No further dialog
    // is scripted, as the function must not run.
    EXPECT_TRUE(messages().contains(
        QStringLiteral("Security: Your security level is too low for this option.")));
}

TEST_F(Lookups, CustomerLookupClosesOnlyOnAnExistingCodeAndRefusesALockedCustomer)
{
    start();
    fixture.host().expectForm(QStringLiteral("TwCustLookup"), [](TForm& form) {
        auto& lookup = static_cast<TwCustLookup&>(form);
        EXPECT_EQ(lookup.Caption(), "Customer Lookup");
        typeText(lookup.wwIncrementalSearch1, QStringLiteral("NOPE"));
        clickButton(form, QStringLiteral("dxButton1")); // Enter in the search box
        // An unknown code keeps the dialog open, and cancelling is still possible from that state.
        EXPECT_FALSE(form.ModalCloseAccepted());
        clickButton(form, QStringLiteral("dxButton2"));
        EXPECT_TRUE(form.ModalCloseAccepted());
    });
    Form1->AssignCustomer();
    fixture.host().verify();
    // Cancelling the lookup must not leave a sale started behind it.
    EXPECT_FALSE(Context().SaleStarted());

    messages();
    chooseCustomer(QStringLiteral("LOCKED"));
    Form1->AssignCustomer();
    fixture.host().verify();
    // The text is "Account " + "on " + "hold", taken from the three message fields of the
    // customer.
    EXPECT_EQ(messages().last(), "Customer Lock: Account on hold");
    // The refusal comes before anything is changed: no sale is started and no customer code is
    // set.
    EXPECT_FALSE(Context().SaleStarted());
    EXPECT_TRUE(Context().CustomerCode().isEmpty());

    chooseCustomer(QStringLiteral("FLAGGED"));
    Form1->AssignCustomer();
    fixture.host().verify();
    EXPECT_EQ(messages().last(), "Customer Flag: Call the office");
    // A flagged customer is just announced. The sale starts and its header carries the code.
    ASSERT_TRUE(Context().SaleStarted());
    EXPECT_EQ(header(Context().Tran()).value("HD_CODE").toString(), "FLAGGED");
    EXPECT_TRUE(Form1->gbCust->Visible());

    // No lookup is scripted, since a sale that has a customer refuses before opening one.
    Form1->AssignCustomer();
    EXPECT_EQ(messages(), QStringList{"TavroPOS Message: There is already a customer assigned "
                                      "to this sale."});
}

TEST_F(Lookups, ACustomerJoiningARunningSaleRewritesItsHeaderAndTaxes)
{
    start();
    Form1->AddItem("CHIPS", "1", QString(), "Y", "Y", 0);
    ASSERT_TRUE(Context().SaleStarted());
    const double tran = Context().Tran();
    // CHIPS is taxable, so its 2.00 counts as taxable until the customer is known.
    EXPECT_DOUBLE_EQ(header(tran).value("HD_TXBL").toDouble(), 2.00);
    const QStringList before = receipt();

    chooseCustomer(QStringLiteral("ACME"));
    Form1->AssignCustomer();
    fixture.host().verify();
    const QVariantMap head = header(tran);
    EXPECT_EQ(head.value("HD_CODE").toString(), "ACME");
    EXPECT_EQ(head.value("HD_BNAME").toString(), "Acme Foods");
    EXPECT_EQ(head.value("HD_BCITY").toString(), "Salem");
    // ACME is not taxable, so the 2.00 already sold moves to the non-taxable amount. The line was
    // added earlier, so the header has to be worked out again.
    EXPECT_DOUBLE_EQ(head.value("HD_TXBL").toDouble(), 0);
    EXPECT_DOUBLE_EQ(head.value("HD_NONTXBL").toDouble(), 2.00);
    EXPECT_EQ(Context().CustomerCode(), "ACME");
    EXPECT_EQ(Context().PriceLevel(), 2);

    // Four centred rows and a blank one that closes the block, five rows in all.
    const QStringList block{CenterText("Code: ACME", 40), CenterText("Acme Foods", 40),
                            CenterText("2 Mill Road", 40), CenterText("Salem, OR 97301", 40),
                            QString()};
    const QStringList after = receipt();
    ASSERT_EQ(after.size(), before.size() + block.size());
    // The block goes in after the first eight rows of the receipt, not at its end, and those eight
    // rows stay as they were.
    EXPECT_EQ(after.mid(8, block.size()), block);
    EXPECT_EQ(after.mid(0, 8), before.mid(0, 8));
}

TEST_F(Lookups, NewAndEditInTheCustomerLookupRunOnlyAfterTheChecksOfMC)
{
    start();
    TtbTable& menu = *dm->tbKRMNMENU;
    ASSERT_TRUE(menu.FindKey({"MC"}));
    menu.Edit();
    // SetUp stored MC with level 0. Raising it to 5 puts it above the operator's level, while the
    // customer lookup itself still opens.
    menu.FieldByName("SEC").setAsInteger(5);
    menu.Post();
    fixture.host().expectForm(QStringLiteral("TwCustLookup"), [](TForm& form) {
        // The first two clicks are refused and leave the lookup open, so the third can still
        // cancel it.
        clickButton(form, QStringLiteral("dxButton3"));
        clickButton(form, QStringLiteral("dxButton4"));
        clickButton(form, QStringLiteral("dxButton2"));
    });
    messages();
    Form1->AssignCustomer(); // no customer form is expected: the checks refuse both
    fixture.host().verify();
    const QString tooLow
        = QStringLiteral("Security: Your security level is too low for this option.");
    EXPECT_EQ(messages().filter(tooLow).size(), 2);
}

TEST_F(Lookups, CustomerPurchasesShowsTheChosenCustomersHistoryOnly)
{
    // Two rows belong to ACME and one to OTHER, so the record count tells a table limited to the
    // customer (2) from the full one (3).
    fixture.addRow("KRINHIST", {{"CODE", "COLA"}, {"CUST_VEND", "ACME"}, {"QUAN", 2.0}});
    fixture.addRow("KRINHIST", {{"CODE", "CHIPS"}, {"CUST_VEND", "ACME"}, {"QUAN", 1.0}});
    fixture.addRow("KRINHIST", {{"CODE", "COLA"}, {"CUST_VEND", "OTHER"}, {"QUAN", 5.0}});
    start();
    // LP opens two dialogs, first the customer lookup and then the purchases, and they are
    // scripted in that order.
    chooseCustomer(QStringLiteral("ACME"));
    fixture.host().expectForm(QStringLiteral("Twkrarlurp"), [](TForm& form) {
        auto& purchases = static_cast<Twkrarlurp&>(form);
        EXPECT_EQ(purchases.Caption(), "Customer Purchases");
        EXPECT_EQ(purchases.cxGrid1->DataSource(), dm->dsKRINHIST);
        EXPECT_EQ(dm->tbKRINHIST->RecordCount(), 2);
        clickButton(form, QStringLiteral("bf1"));
    });
    Form1->RunFunction(QStringLiteral("LP"));
    fixture.host().verify();
    EXPECT_EQ(dm->tbKRINHIST->RecordCount(), 3); // the range is gone

    Form1->AddItem("COLA", "1", QString(), "Y", "Y", 0);
    messages();
    // With a sale running, LP is refused before either dialog opens, so none is scripted.
    Form1->RunFunction(QStringLiteral("LP"));
    EXPECT_EQ(messages(), QStringList{"TavroPOS Message: There is a sale started.  You can not "
                                      "perform this function at this time."});
}

TEST_F(Lookups, FindOrderLocatesTheFirstHeaderOfTheSortFieldAndSwitchesToHistory)
{
    // The middle number belongs to BETA, so the order by code (1001, 1003, 1002) differs from the
    // order by number.
    for (double tran : {1001.0, 1002.0, 1003.0})
        fixture.addRow(
            "KRCSHEAD",
            {{"HD_TRAN", tran}, {"HD_CODE", tran == 1002.0 ? "BETA" : "ACME"}, {"HD_TYPE", "S"}});
    fixture.addRow("KRCSHHST", {{"HD_TRAN", 900.0}, {"HD_CODE", "OLD"}});
    start();
    // The form is shown directly here, so the test prepares it itself: bind the header table,
    // choose the current sales, then set up the search.
    krcsford->bindSource(dm->dsKRCSHEAD);
    krcsford->ShowHistory = false;
    krcsford->prepareSearch();
    fixture.host().expectForm(QStringLiteral("Tkrcsford"), [this](TForm& form) {
        auto& find = static_cast<Tkrcsford&>(form);
        EXPECT_EQ(find.Caption(), "Find Order");
        messages();
        clickButton(form, QStringLiteral("dxButton1"));
        EXPECT_FALSE(form.ModalCloseAccepted());
        EXPECT_EQ(messages(), QStringList{kNoTransaction});

        find.wwKeyCombo1->selectIndex(QStringLiteral("HD_CODE"));
        find.cxGrid1->clickCell(1, 0); // ACME 1001, ACME 1003, BETA 1002: the second
        EXPECT_EQ(dm->tbkrcshead->FieldByName("HD_TRAN").AsFloat(), 1003);
        // The box takes the value of the sort field, not the transaction number, so it does not
        // tell 1001 from 1003.
        EXPECT_EQ(find.wwIncrementalSearch1->Text(), "ACME");

        // Header and body change to the history tables together, so a header is not shown with
        // lines from the other set. The button's caption names the set it would switch to next.
        clickButton(form, QStringLiteral("dxButton3"));
        EXPECT_EQ(dm->tbkrcshead->TableName(), "KRCSHHST");
        EXPECT_EQ(dm->tbkrcsbody->TableName(), "KRCSBHST");
        EXPECT_EQ(find.dxButton3->Caption(), "C&urrent");
        clickButton(form, QStringLiteral("dxButton3"));
        EXPECT_EQ(dm->tbkrcshead->TableName(), "KRCSHEAD");
        EXPECT_EQ(find.dxButton3->Caption(), "&History");

        find.wwKeyCombo1->selectIndex(QStringLiteral("HD_CODE"));
        clickButton(form, QStringLiteral("dxButton1"));
        EXPECT_TRUE(form.ModalCloseAccepted());
    });
    EXPECT_EQ(krcsford->ShowModal(), mrOk);
    fixture.host().verify();
    // The search ends on 1001, the first of ACME's two sales, although 1003 was the row clicked
    // earlier.
    EXPECT_EQ(dm->tbkrcshead->FieldByName("HD_TRAN").AsFloat(), 1001); // the first of ACME
    EXPECT_EQ(krcsford->ChosenTran, 1001);
    // Releases the binding made above, so the global form does not keep hold of the header table.
    krcsford->bindSource(nullptr);
}

TEST_F(Lookups, StudentLookupOffersFlaggedStudentsAndAsksBeforeNone)
{
    fixture.addRow("KRSTMAIN", {{"CODE", "S0001"}, {"LASTNAME", "Ames"}, {"FLAG", "Y"}});
    fixture.addRow("KRSTMAIN", {{"CODE", "S0002"}, {"LASTNAME", "Bold"}, {"FLAG", "N"}});
    fixture.addRow("KRSTMAIN", {{"CODE", "S0003"}, {"LASTNAME", "Cole"}, {"FLAG", "Y"}});
    start(QStringLiteral("[Options]\nFame=0\nGemCor=1\nGemCorStudent=0\n"));
    fixture.host().expectForm(QStringLiteral("Twkrstlkup"), [this](TForm& form) {
        auto& lookup = static_cast<Twkrstlkup&>(form);
        EXPECT_EQ(lookup.Caption(), "Student Associated with Sale");
        EXPECT_EQ(lookup.dxButton4->Caption(), "NONE");
        // Of the three students, the two with flag Y are offered, and S0002 is left out.
        EXPECT_EQ(dm->tbKRSTMAIN->RecordCount(), 2);
        // The question appears while the lookup is open, so it is scripted here. Answering No must
        // leave the lookup open.
        fixture.host().expectMessage(
            QStringLiteral("Are you sure that you want to select NONE as the student?"), mrNo);
        clickButton(form, QStringLiteral("dxButton4"));
        EXPECT_FALSE(form.ModalCloseAccepted());
        typeText(lookup.wwIncrementalSearch1, QStringLiteral("S0002"));
        // S0002 is not among the rows offered, so the search stops at the next code that is.
        EXPECT_EQ(dm->tbKRSTMAIN->FieldByName("CODE").AsString(), "S0003");
        clickButton(form, QStringLiteral("dxButton3"));
    });
    EXPECT_EQ(Form1->StudentLookup(QStringLiteral("Student Associated with Sale")), "S0003");
    fixture.host().verify();

    fixture.host().expectForm(QStringLiteral("Twkrstlkup"), [this](TForm& form) {
        // The same form is used again, so the S0002 typed the first time must have been cleared.
        EXPECT_TRUE(static_cast<Twkrstlkup&>(form).wwIncrementalSearch1->Text().isEmpty());
        fixture.host().expectMessage(
            QStringLiteral("Are you sure that you want to select NONE as the student?"), mrYes);
        clickButton(form, QStringLiteral("dxButton4"));
    });
    // After Yes the result is the word NONE and not an empty string, so the caller can tell a
    // deliberate choice of no student.
    EXPECT_EQ(Form1->StudentLookup(QStringLiteral("Student Associated with Item Sold")), "NONE");
    fixture.host().verify();
}

} // namespace
