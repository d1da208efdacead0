// Tests of deleting the running sale through the real sale screen (F4 and the
// function code DS) on a fresh store: stock and period totals given back, the
// header kept as a deleted sale, serials freed, the receipt by AskPrintDelete,
// the refusals, and the store rows held by another terminal process.
#include "platform/db/fault_injector.h"
#include "platform/rtl/format.h"
#include "platform/vcl/label.h"
#include "tests/support/worker_process.h"
#include "tests/terminal/sale_fixture.h"

using namespace saletest;

namespace {

const QString deletedNote = QStringLiteral(" * * * Sale has been deleted * * *");

class DeleteSaleTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        // 3 at 2.00 with a line cost of 4.50.
        fixture.addRow("KRINMAIN", {{"CODE", "GUM"},
                                    {"DESC", "Gum"},
                                    {"PRICE_LVLS1", 2.00},
                                    {"AVG_COST", 1.50},
                                    {"TXBL", "N"},
                                    {"ONHAND", 20.0},
                                    {"TYPE", "I"},
                                    {"PRICE_HOW", "F"}});
        // NUM is five blanks, and the blanks are part of the key: the row lookups and the lock
        // list further down spell it the same way.
        fixture.addRow("KRINSTOR", {{"CODE", "GUM"}, {"NUM", "     "}, {"ONHAND", 20.0}});
        // Kept without stock: its ONHAND never moves, its store's SOLD does.
        fixture.addRow("KRINMAIN", {{"CODE", "SVC"},
                                    {"DESC", "Gift wrap"},
                                    {"PRICE_LVLS1", 1.00},
                                    {"TXBL", "N"},
                                    {"ONHAND", 0.0},
                                    {"TYPE", "N"},
                                    {"PRICE_HOW", "F"}});
        fixture.addRow("KRINSTOR", {{"CODE", "SVC"}, {"NUM", "     "}});
        // RunFunction refuses a code that has no menu row, so the tests that delete through DS
        // depend on this one.
        fixture.addRow("KRMNMENU", {{"FUNC", "DS"}, {"NAME", "Delete Sale"}});
    }

    void startWith(const QString& askPrintDelete)
    {
        start("[Hardware]\nPrinter=Receipt\n[Options]\nNumberofEndLines=0\n[Printing]\n"
              "AskPrintDelete="
              + askPrintDelete + "\n");
    }

    void sellGumAndWrap()
    {
        Form1->AddItem("GUM", "3", "", "Y", "Y", 0);
        Form1->AddItem("SVC", "1", "", "Y", "Y", 0);
        ASSERT_EQ(messages(), QStringList());
        ASSERT_TRUE(Form1->Context().SaleStarted());
    }

    QByteArray printed() { return fixture.spooler().allData(); }
};

TEST_F(DeleteSaleTest, F4GivesEverythingBackAndKeepsTheHeaderAsDeleted)
{
    startWith("Y");
    sellGumAndWrap();
    fixture.addRow("KRINSERL", {{"CODE", "GUM"},
                                {"NUMBER", "G-1"},
                                {"STORE", "     "},
                                {"ON_RESRV", "Y"},
                                {"ORD_NUM", 1000.0}});
    // G-1 is tied to this sale from both sides: the sale's serial row names it and its own ORD_NUM
    // is 1000.
    fixture.addRow("KRCSSERL", {{"SERL_TRAN", 1000.0}, {"SERL_CODE", "GUM"}, {"SERL_NUM", "G-1"}});
    // Reserved by another sale: left alone.
    fixture.addRow("KRINSERL", {{"CODE", "GUM"},
                                {"NUMBER", "G-2"},
                                {"STORE", "     "},
                                {"ON_RESRV", "Y"},
                                {"ORD_NUM", 2000.0}});
    // The sale lists G-2 as well, but that serial's ORD_NUM is 2000. The reservation on the serial
    // itself must decide, otherwise deleting this sale would free a unit held for another one.
    fixture.addRow("KRCSSERL", {{"SERL_TRAN", 1000.0}, {"SERL_CODE", "GUM"}, {"SERL_NUM", "G-2"}});
    fixture.host()
        .expectForm("TwMessageYesNo", mrYes)
        .withText("Are you sure that you want to remove this sale?");

    Form1->bf4Click();
    fixture.host().verify();

    // The rows are read after the deletion: the 3 units are added back, 17 + 3 = 20.
    const QVariantMap gum = item("GUM");
    EXPECT_DOUBLE_EQ(gum["ONHAND"].toDouble(), 20);
    for (const char* family : {"UNITS_SOLD", "COGS", "SALES", "NET"}) {
        SCOPED_TRACE(family);
        // A tolerance is used because taking back an amount added earlier can leave a tiny
        // rounding remainder in a floating-point total.
        EXPECT_NEAR(gum[QString(family) + "3"].toDouble(), 0, 1e-9);
        EXPECT_NEAR(gum[QString(family) + "13"].toDouble(), 0, 1e-9);
    }
    EXPECT_DOUBLE_EQ(store("GUM")["ONHAND"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(store("GUM")["SOLD"].toDouble(), 0);
    // SVC is the item kept without stock. Giving back its one unit must not raise ONHAND to 1,
    // while its store's SOLD does return to 0.
    EXPECT_DOUBLE_EQ(item("SVC")["ONHAND"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(store("SVC")["ONHAND"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(store("SVC")["SOLD"].toDouble(), 0);

    const QVariantMap head = header(1000);
    // The header is not removed. It stays under its number with type D and is marked as printed,
    // and the amounts checked below are all zero.
    EXPECT_EQ(head["HD_TYPE"], "D");
    EXPECT_EQ(head["HD_PRINTED"], "Y");
    for (const char* field : {"HD_TOTAL", "HD_SBTL", "HD_NONTXBL", "HD_COST", "HD_GROSS",
                              "HD_MARGIN", "HD_TEND", "HD_TAX", "HD_BAL"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(head[field].toDouble(), 0);
    }
    // Sale lines are numbered in steps of five, so these are the GUM and SVC lines. Unlike the
    // header, their rows are gone.
    EXPECT_TRUE(line(1000, 5).isEmpty());
    EXPECT_TRUE(line(1000, 10).isEmpty());

    const QVariantMap freed = storedRow("KRINSERL", "CODE;NUMBER;STORE", {"GUM", "G-1", "     "});
    EXPECT_EQ(freed["ON_RESRV"], "N");
    EXPECT_EQ(freed["ORD_NUM"], 0.0);
    const QVariantMap other = storedRow("KRINSERL", "CODE;NUMBER;STORE", {"GUM", "G-2", "     "});
    EXPECT_EQ(other["ON_RESRV"], "Y");
    EXPECT_EQ(other["ORD_NUM"], 2000.0);
    // Both serial rows of the sale stay in KRCSSERL; freeing a serial changes only its KRINSERL
    // row.
    EXPECT_EQ(rowCount("KRCSSERL"), 2);

    EXPECT_TRUE(printed().contains(deletedNote.toLatin1()));
    EXPECT_FALSE(Form1->Context().SaleStarted());
    EXPECT_TRUE(receipt().isEmpty());
    // Nothing is due: the balance shows 0, not the deleted sale's amount.
    EXPECT_EQ(Form1->lBalance->Caption(), Format("%11.2m", 0.0));
    // With Y the receipt is printed without asking, so the confirmation is the only dialog of the
    // whole deletion.
    EXPECT_EQ(messages(),
              QStringList{"Remove Sale: Are you sure that you want to remove this sale?"});
}

struct PrintCase
{
    const char* name;
    const char* setting;
    int answer; // to "Do you want to print a receipt?"; 0: not asked
    bool prints;
};

// The test framework finds this overload by the argument's type and names the case in failure
// output instead of dumping the bytes of the struct.
void PrintTo(const PrintCase& c, std::ostream* os)
{
    *os << c.name;
}

class DeleteSalePrinting : public DeleteSaleTest, public ::testing::WithParamInterface<PrintCase>
{
};

TEST_P(DeleteSalePrinting, AskPrintDeleteChoosesWhetherTheNoteIsPrinted)
{
    const PrintCase& c = GetParam();
    startWith(c.setting);
    sellGumAndWrap();
    // The confirmation comes first and the receipt question second, so the answers are queued in
    // that order.
    fixture.host().expectForm("TwMessageYesNo", mrYes);
    if (c.answer)
        fixture.host()
            .expectForm("TwMessageYesNo", c.answer)
            .withText("Do you want to print a receipt?");
    // The function code must lead to the same confirmation and deletion as the F4 button.
    Form1->RunFunction("DS");
    fixture.host().verify();
    // The setting and the answer affect only the printing: the sale is deleted in every case, also
    // when the receipt is declined.
    EXPECT_EQ(header(1000)["HD_TYPE"], "D");
    EXPECT_EQ(printed().contains(deletedNote.toLatin1()), c.prints);
}

INSTANTIATE_TEST_SUITE_P(Settings, DeleteSalePrinting,
                         ::testing::Values(PrintCase{"NeverWithN", "N", 0, false},
                                           PrintCase{"AlwaysWithY", "Y", 0, true},
                                           PrintCase{"AskedYes", "A", mrYes, true},
                                           PrintCase{"AskedNo", "A", mrNo, false}),
                         [](const ::testing::TestParamInfo<PrintCase>& info) {
                             // The case name becomes part of the test's name, so it must be unique
                             // and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(DeleteSaleTest, RefusalsLeaveTheSaleAsItWas)
{
    startWith("N");
    // No dialog answer is queued here: without a running sale the refusal comes before the
    // confirmation would be asked.
    Form1->bf4Click();
    EXPECT_EQ(
        messages(),
        QStringList{"TavroPOS Message: There is no sale started so there is no sale to remove."});

    sellGumAndWrap();
    fixture.host().expectForm("TwMessageYesNo", mrNo);
    Form1->bf4Click();
    fixture.host().verify();
    // Answering No leaves everything as sold: the header keeps type O and the stock stays at 20 -
    // 3 = 17.
    EXPECT_EQ(header(1000)["HD_TYPE"], "O");
    EXPECT_DOUBLE_EQ(item("GUM")["ONHAND"].toDouble(), 17);
    // Drops the confirmation from the list, so that the last comparison holds the tender refusal
    // alone.
    messages();

    // Money tendered stays counted in the shift: the tender must go first.
    Form1->Tender("CS", "1.00");
    messages();
    Form1->bf4Click();
    // The tender check also comes before the confirmation, so the refusal is the only message.
    EXPECT_EQ(messages(), QStringList{"TavroPOS Message: This sale has tenders. Delete the "
                                      "tender lines first."});
    EXPECT_EQ(header(1000)["HD_TYPE"], "O");
    EXPECT_FALSE(line(1000, 5).isEmpty());
    EXPECT_DOUBLE_EQ(item("GUM")["ONHAND"].toDouble(), 17);
    EXPECT_TRUE(Form1->Context().SaleStarted());
}

TEST_F(DeleteSaleTest, TheRewardPointsTheSaleEarnedGoWithIt)
{
    fixture.addRow("KRARMAIN", {{"CODE", "ACME"}, {"NAME", "Acme Foods"}});
    fixture.addRow("KRCRITEM", {{"ITEM_CODE", "GUM"}, {"ITEM_POINTS", 2.0}});
    // Earned by an earlier sale of the same customer: kept.
    fixture.addRow("KRCRHIST", {{"CUST_CODE", "ACME"}, {"DATE_INVNUM", 999.0}, {"POINTS", 5.0}});
    // The sale needs the rewards option as well as the print setting, so the settings are written
    // out here instead of through startWith.
    start("[Options]\nCustomerRewards=1\n[Printing]\nAskPrintDelete=N\n");
    ASSERT_TRUE(Form1->StartSale("ACME"));
    Form1->AddItem("GUM", "3", "", "Y", "Y", 0);
    Form1->AddItem("GUM", "1", "", "Y", "Y", 0);
    messages();
    // Each of the two GUM lines writes its own points row: 1 earlier row + 2 = 3. The deletion
    // therefore has to remove more than one row.
    ASSERT_EQ(rowCount("KRCRHIST"), 3);

    fixture.host().expectForm("TwMessageYesNo", mrYes);
    Form1->bf4Click();
    fixture.host().verify();
    EXPECT_EQ(header(1000)["HD_TYPE"], "D");
    EXPECT_EQ(rowCount("KRCRHIST"), 1);
    // The search is by customer only, so finding 999 in the single remaining row shows that the
    // rows were removed by sale and not by customer.
    EXPECT_EQ(storedRow("KRCRHIST", "CUST_CODE", {"ACME"})["DATE_INVNUM"].toDouble(), 999.0);
}

TEST_F(DeleteSaleTest, AFailedWriteLeavesTheStoreAsBeforeAndCanBeDoneAgain)
{
    startWith("N");
    sellGumAndWrap();
    // Whole rows are kept from after the sale and before the first attempt, so any field left half
    // changed by a failed deletion shows up.
    const QVariantMap gumBefore = item("GUM");
    const QVariantMap headBefore = header(1000);
    // Round n lets n writes succeed and fails the next one. The loop thus breaks the deletion at
    // each write in turn without knowing how many there are, and it ends with the first round in
    // which no failure was triggered.
    for (int n = 0;; ++n) {
        SCOPED_TRACE(n);
        fixture.host().expectForm("TwMessageYesNo", mrYes);
        tavro::db::FaultInjector::setFailAfter(n);
        Form1->bf4Click();
        // The result is read before the reset, and the reset comes before the checks so that the
        // injected failure cannot reach them.
        const bool fired = tavro::db::FaultInjector::fired();
        tavro::db::FaultInjector::reset();
        fixture.host().verify();
        if (!fired) {
            EXPECT_EQ(header(1000)["HD_TYPE"], "D");
            EXPECT_DOUBLE_EQ(item("GUM")["ONHAND"].toDouble(), 20);
            EXPECT_FALSE(Form1->Context().SaleStarted());
            break;
        }
        EXPECT_EQ(item("GUM"), gumBefore);
        EXPECT_EQ(header(1000), headBefore);
        EXPECT_FALSE(line(1000, 5).isEmpty());
        EXPECT_FALSE(line(1000, 10).isEmpty());
        // The sale must still be running, since the next round deletes the same sale again.
        EXPECT_TRUE(Form1->Context().SaleStarted());
        const QStringList shown = messages();
        // The confirmation and the error make two messages; the size is asserted because the next
        // line reads the second one.
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[1].startsWith("TavroPOS Message: The sale was NOT deleted: "));
    }
}

TEST_F(DeleteSaleTest, StoreRowsHeldElsewhereWaitQuietlyFiveTimesForTheWholeDeletion)
{
    startWith("N");
    sellGumAndWrap();
    // A second process holds the store rows of both items, GUM first and SVC second, so the
    // deletion meets a locked row twice.
    tavro::test::RowHolder holder("KRINSTOR:CODE;NUM:GUM;     ,SVC;     :");
    ASSERT_TRUE(holder.locked()) << holder.errors().constData();
    // Waits noted while the sale was rung up are dropped, so the counts below belong to the
    // deletion alone.
    sleeper.waits.clear();

    QList<int> quietWaitsAtMessage;
    // Runs while the locked message is open. It notes how many quiet waits have passed and then
    // lets the holder give up one row, so that pressing OK can succeed. The second row is still
    // held at that point and brings up the second message.
    const auto release = [&](TForm&) {
        quietWaitsAtMessage.append(static_cast<int>(sleeper.waits.size()));
        EXPECT_TRUE(holder.cancel());
    };
    fixture.host().expectForm("TwMessageYesNo", mrYes);
    fixture.host().expectForm("TwMessageOk", release, mrOk);
    fixture.host().expectForm("TwMessageOk", release, mrOk);
    // One queued confirmation and two locked messages must be used up, in that order.
    Form1->RunFunction("DS");
    fixture.host().verify();
    ASSERT_TRUE(holder.ended());

    // Five quiet waits on the first store row; the second row's first failure
    // already shows the message.
    EXPECT_EQ(quietWaitsAtMessage, (QList<int>{5, 5}));
    const QString locked
        = QStringLiteral("Record Locked: Inventory Store record is locked. Click OK to try again.");
    EXPECT_EQ(messages(),
              (QStringList{"Remove Sale: Are you sure that you want to remove this sale?", locked,
                           locked}));
    // After both rows are released the deletion finishes normally; the waiting has not made it
    // give up or skip a row.
    EXPECT_EQ(header(1000)["HD_TYPE"], "D");
    EXPECT_DOUBLE_EQ(store("GUM")["SOLD"].toDouble(), 0);
}

} // namespace
