// Tests of voiding a stored transaction (VO) through the real sale screen and
// the Find Order dialog on a fresh store: the void transaction with new numbers
// and negated lines, the original flagged, stock, item, shift and customer
// totals reversed, the refusals, and a void interrupted by a failed write that
// leaves the store exactly as before and can be done again.
#include "platform/db/fault_injector.h"
#include "platform/vcl/button.h"
#include "platform/vcl/incremental_search.h"
#include "terminal/dialogs/krcsford_form.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/worker_process.h"
#include "tests/terminal/sale_fixture.h"
#include "tests/terminal/store_rows.h"

using namespace saletest;

namespace {

// Every row of the tables a void writes, as text: "exactly as before" is equality.
QString storeSnapshot()
{
    // The company table KRMNINFO belongs in the list because it holds NEXT_CSTRAN and NEXT_AR, so
    // a failed void that used up a number shows as a difference. A table left out here would
    // escape the comparison.
    return storerows::tablesText({"KRCSHEAD", "KRCSBODY", "KRCSZFIL", "KRARMAIN", "KRMNINFO",
                                  "KRINMAIN", "KRINSTOR", "KRINSERL", "KRCSSERL"});
}

// Each test sells through sellAndPay, queues its dialogs with pickAndAnswer, then runs "VO" and
// calls verify on the host. The first sale on the fresh store is transaction 1000, so the void
// that follows it is expected at 1001.
class VoidTest : public SaleTest
{
protected:
    // The rows go in before start(), so the terminal comes up with the menu entry, item, customer
    // and shift already on file.
    void SetUp() override
    {
        SaleTest::SetUp();
        fixture.addRow("KRMNMENU", {{"FUNC", "VO"}, {"NAME", "Void"}});
        // 2 at 3.00 with a line cost of 4.00.
        fixture.addRow("KRINMAIN", {{"CODE", "WIDGET"},
                                    {"DESC", "Widget"},
                                    {"PRICE_LVLS1", 3.00},
                                    {"AVG_COST", 2.00},
                                    {"TXBL", "N"},
                                    {"ONHAND", 10.0},
                                    {"TYPE", "I"},
                                    {"PRICE_HOW", "F"}});
        // The stock of 10 stands in both the item row and the store row, because a sale and its
        // void must move the two together. The store row's key is the item code plus a NUM of five
        // blanks.
        fixture.addRow("KRINSTOR", {{"CODE", "WIDGET"}, {"NUM", "     "}, {"ONHAND", 10.0}});
        fixture.addRow("KRARMAIN", {{"CODE", "ACME"}, {"NAME", "Acme Supply"}, {"TXBL", "Y"}});
        TtbTable shift;
        shift.setTableName("KRCSZFIL");
        shift.Open();
        shift.First();
        shift.Edit();
        shift.FieldByName("TEND_CASH1").setAsString("Y");
        shift.Post();
        start();
    }

    // Sells 2 widgets, paid with 10.00 in cash (4.00 change), for `customer`.
    void sellAndPay(const QString& customer = QString())
    {
        // AddItem starts a sale by itself when none is open, so StartSale is needed only to attach
        // a customer.
        if (!customer.isEmpty()) {
            ASSERT_TRUE(Form1->StartSale(customer));
        }
        Form1->AddItem("WIDGET", "2", "", "Y", "Y", 0);
        Form1->Tender("CS", "10.00");
        // Reading the messages also empties the list, so what a test reads later comes from the
        // void and not from the sale.
        messages();
        // The assertion leaves only this helper, and the calling test carries on after a failure
        // here.
        ASSERT_FALSE(Form1->Context().SaleStarted());
    }

    // The next Find Order dialog picks `tran`, and the question is answered.
    void pickAndAnswer(double tran, int answer)
    {
        // This has to run before RunFunction, since the dialogs open inside that call. The handler
        // runs after this method has returned, which is why tran is captured by value.
        fixture.host().expectForm("Tkrcsford", [this, tran](TForm& form) {
            auto& find = static_cast<Tkrcsford&>(form);
            EXPECT_FALSE(find.dxButton3->isVisibleTo(&find));
            listed.clear();
            // The table is walked while the dialog is open, because the dialog's filter is in
            // force only then. The rows reached are the ones the user could pick.
            TtbTable& head = *dm->tbkrcshead;
            for (head.First(); !head.Eof(); head.Next())
                listed << head.FieldByName("HD_TRAN").AsFloat();
            find.wwIncrementalSearch1->setText(QString::number(tran));
            tavro::test::clickButton(form, "dxButton1");
        });
        fixture.host()
            .expectForm("TwMessageYesNo", answer)
            .withText(
                QStringLiteral("Are you sure that you want to Void transaction #%1?").arg(tran));
    }

    QVariantMap shift() { return storedRow("KRCSZFIL", "STN", {"S1"}); }

    // The messages shown, without the Find Order dialog itself.
    QStringList shownMessages()
    {
        // With the dialog's own entry removed, index 0 is the Yes/No question and index 1 is the
        // message that followed it. Tests rely on these positions.
        QStringList shown = messages();
        shown.removeIf([](const QString& m) { return m.startsWith("Find Order:"); });
        return shown;
    }

    // Transaction numbers seen by the latest Find Order dialog; they stay until the next dialog
    // opens and clears them.
    QList<double> listed;
};

TEST_F(VoidTest, AVoidNegatesTheSaleUnderNewNumbersAndTakesItBackOut)
{
    sellAndPay();
    const QVariantMap paid = header(1000);
    const QVariantMap shiftBefore = shift();
    // Read after the sale and before the void, so this is the invoice number the void should take.
    const double nextAr = storedRow("KRMNINFO", "NAME", {"Corner Store"})["NEXT_AR"].toDouble();
    ASSERT_DOUBLE_EQ(shiftBefore["TEND_AMOUNT1"].toDouble(), 6.00);

    pickAndAnswer(1000, mrYes);
    // COLA is not in the sale. With both views parked on it, a void step that changed the current
    // row without first locating WIDGET would alter COLA, and the checks after the void would
    // catch it.
    ASSERT_TRUE(dm->tbkrinmain->FindKey({"COLA"}));
    ASSERT_TRUE(dm->tbkrinstor->FindKey({"COLA", "     "}));
    const QVariantMap cola = item("COLA");
    Form1->RunFunction("VO");
    fixture.host().verify();
    EXPECT_EQ(item("COLA"), cola);
    EXPECT_DOUBLE_EQ(store("COLA")["ONHAND"].toDouble(), 10);
    EXPECT_EQ(shownMessages(), (QStringList{"Void Transaction: Are you sure that you want to Void "
                                            "transaction #1000?",
                                            "TavroPOS Message: Transaction has been voided."}));
    EXPECT_EQ(listed, QList<double>{1000});

    const QVariantMap original = header(1000);
    // The original keeps its type "I" and is marked only through HD_TYPE2. The void carries "V" in
    // HD_TYPE itself and points back through HD_VTRAN.
    EXPECT_EQ(original["HD_TYPE"], "I");
    EXPECT_EQ(original["HD_TYPE2"], "V");
    const QVariantMap v = header(1001);
    ASSERT_FALSE(v.isEmpty());
    EXPECT_EQ(v["HD_TYPE"], "V");
    EXPECT_EQ(v["HD_VTRAN"], 1000.0);
    EXPECT_EQ(v["HD_INVNUM"], nextAr);
    // Header amounts change sign as a whole: the sale total of 2 x 3.00 = 6.00 becomes -6.00, and
    // the cost of 4.00 becomes -4.00.
    for (const char* field : {"HD_TOTAL", "HD_SBTL", "HD_NONTXBL", "HD_COST", "HD_GROSS",
                              "HD_MARGIN", "HD_TEND", "HD_CHANGE"}) {
        SCOPED_TRACE(field);
        EXPECT_DOUBLE_EQ(v[field].toDouble(), -paid[field].toDouble());
    }
    const QVariantMap company = storedRow("KRMNINFO", "NAME", {"Corner Store"});
    EXPECT_EQ(company["NEXT_CSTRAN"], 1002.0);
    EXPECT_EQ(company["NEXT_AR"], nextAr + 1);

    const QVariantMap item = line(1001, 5);
    EXPECT_DOUBLE_EQ(item["BD_QUAN"].toDouble(), -2);
    // The unit price stays positive and the quantity carries the sign: -2 x 3.00 = -6.00. Negating
    // both would give a positive extension.
    EXPECT_DOUBLE_EQ(item["BD_PRICE"].toDouble(), 3.00);
    EXPECT_DOUBLE_EQ(item["BD_EXT"].toDouble(), -6.00);
    EXPECT_DOUBLE_EQ(item["BD_COST"].toDouble(), -4.00);
    EXPECT_DOUBLE_EQ(line(1001, 10)["BD_EXT"].toDouble(), -10.00);
    EXPECT_FALSE(line(1000, 5).isEmpty()) << "the voided sale keeps its lines";

    // The local variable named item hides the fixture method of that name, hence this->.
    const QVariantMap widget = this->item("WIDGET");
    EXPECT_DOUBLE_EQ(widget["ONHAND"].toDouble(), 10);
    EXPECT_NEAR(widget["SALES3"].toDouble(), 0, 1e-9);
    EXPECT_NEAR(widget["NET3"].toDouble(), 0, 1e-9);
    EXPECT_DOUBLE_EQ(store("WIDGET")["ONHAND"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(store("WIDGET")["SOLD"].toDouble(), 0);

    // The tender, the change and the sale leave the shift.
    const QVariantMap after = shift();
    EXPECT_NEAR(after["TEND_AMOUNT1"].toDouble(), 0, 1e-9);
    // The cash total drops by the 10.00 tendered, while the 4.00 of change is taken back in
    // CHANGE. TEND_AMOUNT1 held the net 6.00 and returns to 0.
    EXPECT_NEAR(after["CASH_TOTAL"].toDouble(), shiftBefore["CASH_TOTAL"].toDouble() - 10, 1e-9);
    EXPECT_NEAR(after["TOTAL"].toDouble(), 0, 1e-9);
    EXPECT_NEAR(after["CHANGE"].toDouble(), 0, 1e-9);
    EXPECT_EQ(after["NUM_VOIDS"], 1.0);
    EXPECT_EQ(after["NUM_RETURNS"], 1.0);
    EXPECT_TRUE(Form1->Context().CustomerCode().isEmpty());
    EXPECT_FALSE(Form1->Context().SaleStarted());
    // A filter left on the header table would hide rows from whatever uses that shared table next.
    EXPECT_FALSE(dm->tbkrcshead->Filtered());
}

TEST_F(VoidTest, ACustomersPeriodTotalsAreTakenBackOutToo)
{
    sellAndPay("ACME");
    const QVariantMap posted = storedRow("KRARMAIN", "CODE", {"ACME"});
    // Proves the sale reached the customer's totals; without it, the zeros checked after the void
    // could mean that nothing was ever posted.
    ASSERT_DOUBLE_EQ(posted["SALES3"].toDouble(), 6.00);
    pickAndAnswer(1000, mrYes);
    Form1->RunFunction("VO");
    fixture.host().verify();
    const QVariantMap acme = storedRow("KRARMAIN", "CODE", {"ACME"});
    for (const char* field : {"SALES3", "SALES13", "NET3", "NET13", "GROSS3", "GROSS13"}) {
        SCOPED_TRACE(field);
        EXPECT_NEAR(acme[field].toDouble(), 0, 1e-9);
    }
    EXPECT_EQ(header(1001)["HD_CODE"], "ACME");
    EXPECT_TRUE(Form1->Context().CustomerCode().isEmpty()) << "the next cash sale has none";
}

TEST_F(VoidTest, AVoidIsNeitherListedNorVoidedTwice)
{
    sellAndPay();
    pickAndAnswer(1000, mrYes);
    Form1->RunFunction("VO");
    fixture.host().verify();
    messages();
    // An open or deleted sale, the void and the voided sale are not listed.
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 990.0}, {"HD_TYPE", "O"}});
    // The table now holds 990 open, 991 deleted, 1000 flagged as voided and 1001 as the void, so
    // the dialog should offer no row at all.
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 991.0}, {"HD_TYPE", "D"}});
    fixture.host().expectForm("Tkrcsford", [this](TForm& form) {
        listed.clear();
        TtbTable& head = *dm->tbkrcshead;
        for (head.First(); !head.Eof(); head.Next())
            listed << head.FieldByName("HD_TRAN").AsFloat();
        tavro::test::clickButton(form, "dxButton2");
    });
    Form1->RunFunction("VO");
    fixture.host().verify();
    // The list still held 1000 from the first dialog, so finding it empty also shows that the
    // second dialog opened and cleared it.
    EXPECT_TRUE(listed.isEmpty());

    // Answering No changes nothing; during a sale there is nothing to void.
    Form1->AddItem("WIDGET", "1", "", "Y", "Y", 0);
    // No dialog is queued here, as the refusal is expected before Find Order opens.
    Form1->RunFunction("VO");
    EXPECT_EQ(messages().last(), "TavroPOS Message: You can not Void a sale at this time.  There "
                                 "is a sale started.");
}

TEST_F(VoidTest, AVoidInterruptedByAFailedWriteLeavesEverythingAndCanBeDoneAgain)
{
    sellAndPay("ACME");
    const QString before = storeSnapshot();
    int attempts = 0;
    // Each round moves the injected failure one step later, until a void completes without meeting
    // it. The rounds share one store, so every round after the first is also a retry after a
    // failed void.
    for (int n = 0;; ++n) {
        SCOPED_TRACE(n);
        pickAndAnswer(1000, mrYes);
        tavro::db::FaultInjector::setFailAfter(n);
        Form1->RunFunction("VO");
        // The flag is read before the reset, and the reset comes before the checks, so that the
        // injector plays no part in them.
        const bool fired = tavro::db::FaultInjector::fired();
        tavro::db::FaultInjector::reset();
        fixture.host().verify();
        const QStringList shown = shownMessages();
        ++attempts;
        if (!fired) {
            EXPECT_EQ(shown.last(), "TavroPOS Message: Transaction has been voided.");
            break;
        }
        // Stops the test before shown[1] is read from a list that is too short.
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[1].startsWith("TavroPOS Message: The transaction was NOT voided: "))
            << shown[1].toStdString();
        EXPECT_EQ(storeSnapshot(), before);
    }
    // The last attempt is the one that succeeds, so more than five attempts means at least five
    // different points of failure were tried.
    EXPECT_GT(attempts, 5);
    EXPECT_EQ(header(1000)["HD_TYPE2"], "V");
    // The void still gets 1001 after all the failed rounds, and 1002 stays free, so no failed
    // attempt consumed a number or left a header behind.
    EXPECT_EQ(header(1001)["HD_TYPE"], "V");
    EXPECT_TRUE(header(1002).isEmpty());
    EXPECT_DOUBLE_EQ(item("WIDGET")["ONHAND"].toDouble(), 10);
    EXPECT_NEAR(storedRow("KRARMAIN", "CODE", {"ACME"})["SALES3"].toDouble(), 0, 1e-9);
}

TEST_F(VoidTest, TheNumbersWaitForAnotherTerminalHoldingTheCompanyRecord)
{
    sellAndPay();
    tavro::test::RowHolder other("KRMNINFO:::NEXT_CSTRAN"); // another terminal taking a number
    ASSERT_TRUE(other.locked()) << other.errors().constData();

    pickAndAnswer(1000, mrYes);
    // The other terminal lets go of the record while the lock message is on screen, so the retry
    // after OK finds it free. Without that post the retry would meet the same lock.
    fixture.host().expectForm(
        "TwMessageOk", [&](TForm&) { EXPECT_TRUE(other.post()); }, mrOk);
    Form1->RunFunction("VO");
    fixture.host().verify();
    ASSERT_TRUE(other.ended());

    const QStringList shown = shownMessages();
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[1], "Record Locked: Company File is locked. Click OK to try again.");
    // The other terminal took 1001; the void takes the next number.
    EXPECT_TRUE(header(1001).isEmpty());
    EXPECT_EQ(header(1002)["HD_TYPE"], "V");
    // The counter goes from 1001 to 1002 for the other terminal and to 1003 for the void. A void
    // that kept a number read before the wait would reuse 1001.
    EXPECT_EQ(storedRow("KRMNINFO", "NAME", {"Corner Store"})["NEXT_CSTRAN"], 1003.0);
}

} // namespace
