// Tests of open orders: the deposit receipt's lines as a plain computation, then
// saving the running sale (F11, SO, CQ) through the real sale screen on a fresh
// store: the deposit receipt printed as AskDepositReceipt says, the drawer for a
// deposit, the order kept as it was, and the station's clearing.
#include "platform/rtl/format.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/button.h"
#include "platform/vcl/incremental_search.h"
#include "platform/vcl/label.h"
#include "terminal/dialogs/krcsford_form.h"
#include "terminal/sale/open_orders.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/shared_services.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/terminal/sale_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace saletest;
using namespace tavro::terminal;

namespace {

TEST(DepositReceipt, LinesForTheStationAndTheTipReceipt)
{
    const DepositAmounts amounts{10.70, 0.70, 4.00, 6.70};
    const QStringList taxes{Format("%2s %20s %7.2f", "ST", "State", 0.70)};
    EXPECT_EQ(depositReceiptLines(amounts, &taxes, "Sales Tax", false),
              (QStringList{
                  taxes[0], "", Format("Subtotal       %11.2m", 10.00),
                  Format("%-15s%11.2m", "Sales Tax", 0.70), Format("Total          %11.2m", 10.70),
                  Format("Tendered       %11.2m", 4.00), Format("Balance        %11.2m", 6.70)}));
    EXPECT_EQ(
        depositReceiptLines(amounts, nullptr, "Tax", true),
        (QStringList{Format("Subtotal       %11.2m", 10.00), Format("%-15s%11.2m", "Tax", 0.70),
                     Format("Amount         %11.2m", 10.70), "Tip        _______________",
                     "Total      _______________"}));
    EXPECT_EQ(depositPrint("Y"), DepositPrint::Ask);
    EXPECT_EQ(depositPrint("P"), DepositPrint::Now);
    EXPECT_EQ(depositPrint("y"), DepositPrint::Never);
    EXPECT_EQ(depositPrint(""), DepositPrint::Never);
}

TEST(StoredSaleFilter, QuotesTheStation)
{
    EXPECT_EQ(storedSaleFilter("O", false, "S1"), "hd_type = 'O'");
    EXPECT_EQ(storedSaleFilter("I", true, "S1"), "hd_type = 'I' and hd_stat = 'S1'");
    EXPECT_EQ(storedSaleFilter("O", true, "A' or 'x'='x"),
              "hd_type = 'O' and hd_stat = 'A'' or ''x''=''x'");
}

class SaveOrderTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        fixture.addRow("KRMNMENU", {{"FUNC", "SO"}, {"NAME", "Save Order"}});
        fixture.addRow("KRMNMENU", {{"FUNC", "CQ"}, {"NAME", "Save Order"}});
        fixture.addRow("KRMNMENU", {{"FUNC", "FO"}, {"NAME", "Find Order"}});
        fixture.addRow("KRCSTAXS", {{"CODE", "ST"}, {"DESC", "State"}, {"RATE", 10.0}});
        addStockedItem({{"CODE", "CAKE"},
                        {"DESC", "Birthday cake"},
                        {"PRICE_LVLS1", 20.00},
                        {"TXBL", "Y"},
                        {"ONHAND", 5.0},
                        {"PRICE_HOW", "F"}});
        drawer = fixture.store().tempPath("drawer");
        setStation({{"PRINT_TAX", "Y"}});
    }

    void startWith(const QString& askDeposit, const QString& more = QString())
    {
        start("[Hardware]\nPrinter=Receipt\nCashDrawerPort=" + drawer
              + "\nCashDrawerCMD=27,112\n[Options]\nNumberofEndLines=2\n[Printing]\nTaxLabel=Tax\n"
                "AskDepositReceipt="
              + askDeposit + "\n" + more);
    }

    // A cake of 20.00 with 2.00 tax, and a deposit of 5.00 when asked.
    void sellCake(double deposit)
    {
        Form1->AddItem("CAKE", "1", "", "Y", "Y", 0);
        if (deposit != 0)
            Form1->Tender("CS", QString::number(deposit));
        messages();
        ASSERT_TRUE(Form1->Context().SaleStarted());
    }

    QStringList printedLines(int job)
    {
        const QByteArray data = fixture.spooler().jobs().at(job).data;
        QStringList lines = QString::fromLatin1(data).split("\r\n");
        lines.removeLast(); // what follows the last line (the cut codes)
        return lines;
    }

    qint64 drawerBytes() const { return QFileInfo(drawer).size(); }

    QString drawer;
};

TEST_F(SaveOrderTest, ADepositReceiptIsPrintedOnYesAndTheOrderIsKept)
{
    startWith("Y");
    sellCake(5.00);
    const QVariantMap before = header(1000);
    const qint64 drawerBefore = drawerBytes();
    fixture.host()
        .expectForm("TwMessageYesNo", mrYes)
        .withText("Would you like to print a Deposit Receipt before saving?");
    Form1->bf11Click();
    fixture.host().verify();

    ASSERT_EQ(fixture.spooler().jobs().size(), 1);
    const QStringList lines = printedLines(0);
    EXPECT_EQ(lines.first(), CenterText("Deposit Receipt", 40));
    const QStringList tail{"",
                           Format("%2s %20s %7.2f", "ST", "State", 2.00),
                           "",
                           Format("Subtotal       %11.2m", 20.00),
                           Format("%-15s%11.2m", "Tax", 2.00),
                           Format("Total          %11.2m", 22.00),
                           Format("Tendered       %11.2m", 5.00),
                           Format("Balance        %11.2m", 17.00),
                           "",
                           ""};
    EXPECT_EQ(lines.mid(lines.size() - tail.size()), tail);
    EXPECT_EQ(drawerBytes(), drawerBefore + 2) << "the deposit opens the drawer once";

    EXPECT_EQ(header(1000), before) << "the order stays as it was, type O";
    EXPECT_FALSE(Form1->Context().SaleStarted());
    EXPECT_TRUE(receipt().isEmpty());
    EXPECT_EQ(Form1->lBalance->Caption(), Format("%11.2m", 0.0))
        << "the order's balance is not shown to the next customer";
}

TEST_F(SaveOrderTest, AskDepositReceiptDecidesWhetherItPrints)
{
    const struct
    {
        const char* name;
        const char* setting;
        int answer; // 0: not asked
        bool prints;
    } cases[] = {
        {"asked, No", "Y", mrNo, false},
        {"at once", "P", 0, true},
        {"never", "N", 0, false},
    };
    startWith("Y");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tavro::test::changeSettings([&c](TerminalSettings& s) { s.AskDepositReceipt = c.setting; });
        fixture.spooler().clear();
        sellCake(0);
        const qint64 drawerBefore = drawerBytes();
        if (c.answer)
            fixture.host().expectForm("TwMessageYesNo", c.answer);
        Form1->RunFunction("CQ");
        fixture.host().verify();
        EXPECT_EQ(fixture.spooler().jobs().size(), c.prints ? 1 : 0);
        if (c.prints) {
            // Printed at once: without the end lines.
            EXPECT_EQ(printedLines(0).last(), Format("Balance        %11.2m", 22.00));
        }
        EXPECT_EQ(drawerBytes(), drawerBefore) << "nothing tendered, the drawer stays shut";
        EXPECT_FALSE(Form1->Context().SaleStarted());
        messages();
    }
}

TEST_F(SaveOrderTest, RefusalsAndTheStationsClearing)
{
    startWith("N");
    Form1->bf11Click();
    EXPECT_EQ(messages(), QStringList{"TavroPOS Message: You can not Save at this time.  There is "
                                      "no sale started."});

    sellCake(0);
    setStation({{"ALLOW_OSALE", "N"}});
    Form1->RunFunction("SO");
    EXPECT_EQ(messages(), QStringList{"TavroPOS Message: You are not allowed to have open orders "
                                      "for this station."});
    EXPECT_TRUE(Form1->Context().SaleStarted());

    setStation({{"ALLOW_OSALE", " "}});
    setStation({{"CLEAR_STAT", "Y"}});
    setStation({{"ENT_OPER", "Y"}});
    Form1->RunFunction("SO");
    EXPECT_FALSE(Form1->Context().SaleStarted());
    EXPECT_TRUE(Form1->eStat->Text().isEmpty());
    EXPECT_TRUE(Form1->eStat->Enabled());
    EXPECT_FALSE(Form1->Context().OperatorValid());
    EXPECT_TRUE(Form1->eOper->Text().isEmpty());
    EXPECT_EQ(header(1000)["HD_TYPE"], "O");
}

// The next Find Order dialog: remembers the numbers it lists, then picks `tran`
// (0: cancels).
void SaveOrderTest_find(TerminalFixture& fixture, double tran, QList<double>& listed)
{
    fixture.host().expectForm("Tkrcsford", [tran, &listed](TForm& form) {
        auto& find = static_cast<Tkrcsford&>(form);
        EXPECT_FALSE(find.dxButton3->isVisibleTo(&find)) << "open orders are current only";
        listed.clear();
        TtbTable& head = *dm->tbkrcshead;
        for (head.First(); !head.Eof(); head.Next())
            listed << head.FieldByName("HD_TRAN").AsFloat();
        if (tran == 0) {
            tavro::test::clickButton(form, "dxButton2");
            return;
        }
        find.wwIncrementalSearch1->setText(QString::number(tran));
        tavro::test::clickButton(form, "dxButton1");
    });
}

TEST_F(SaveOrderTest, AnOrderSavedWithADepositIsFoundReloadedAndFinished)
{
    startWith("P");
    sellCake(5.00);
    Form1->AddComment("Pick up Saturday");
    messages();
    Form1->bf11Click();
    EXPECT_EQ(fixture.spooler().jobs().size(), 1) << "the deposit receipt";
    ASSERT_FALSE(Form1->Context().SaleStarted());
    // Another station's order and a closed sale are not offered.
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 990.0}, {"HD_TYPE", "O"}, {"HD_STAT", "S2"}});
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 991.0}, {"HD_TYPE", "I"}, {"HD_STAT", "S1"}});

    QList<double> listed;
    SaveOrderTest_find(fixture, 1000, listed);
    Form1->bf12Click();
    fixture.host().verify();
    EXPECT_EQ(listed, (QList<double>{990, 1000}));
    EXPECT_TRUE(dm->tbkrcshead->Filter().isEmpty());
    EXPECT_FALSE(dm->tbkrcshead->Filtered());

    ASSERT_TRUE(Form1->Context().SaleStarted());
    EXPECT_EQ(Form1->Context().Tran(), 1000);
    const QStringList shown = receipt();
    EXPECT_TRUE(shown.contains(itemAmountLine("CAKE", 20.00)));
    EXPECT_TRUE(shown.contains("Pick up Saturday"));
    EXPECT_TRUE(shown.contains(Format("%s  %11.2m", "", 5.00)));
    EXPECT_EQ(shown.mid(shown.size() - 3),
              (QStringList{"", Format("Balance        %11.2m", 17.00), ""}));
    EXPECT_EQ(Form1->llines->Caption(), "Lines: 1 Units: 1");
    EXPECT_EQ(Form1->lBalance->Caption(), Format("%11.2m", 17.00));

    // Finished at last: the rest tendered closes it as an invoice.
    Form1->Tender("CS", "17.00");
    const QVariantMap head = header(1000);
    EXPECT_EQ(head["HD_TYPE"], "I");
    EXPECT_DOUBLE_EQ(head["HD_TEND"].toDouble(), 22.00);
    EXPECT_FALSE(Form1->Context().SaleStarted());
}

TEST_F(SaveOrderTest, AnOrderOfAnotherStationIsTakenUpAndPaidHere)
{
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 990.0},
                                {"HD_TYPE", "O"},
                                {"HD_CODE", "CASH"},
                                {"HD_STAT", "S2"},
                                {"HD_DATE", QDate(2024, 3, 15)},
                                {"HD_NONTXBL", 3.00},
                                {"HD_SBTL", 3.00},
                                {"HD_TOTAL", 3.00},
                                {"HD_BAL", 3.00}});
    fixture.addRow("KRCSBODY", {{"BD_TRAN", 990.0},
                                {"BD_REF", 5.0},
                                {"BD_TYPE", "I"},
                                {"BD_ITEM", "CAKE"},
                                {"BD_DESC", "Birthday cake"},
                                {"BD_QUAN", 1.0},
                                {"BD_PRICE", 3.00},
                                {"BD_EXT", 3.00},
                                {"BD_TXBL", "N"}});
    startWith("N");
    Form1->ValidStation("S1");
    QList<double> listed;
    SaveOrderTest_find(fixture, 990, listed);
    Form1->bf12Click();
    fixture.host().verify();
    ASSERT_TRUE(Form1->Context().SaleStarted());
    EXPECT_EQ(header(990)["HD_STAT"].toString().trimmed(), "S1");
    Form1->Tender("CS", "3.00");
    EXPECT_EQ(header(990)["HD_TYPE"], "I");
    EXPECT_DOUBLE_EQ(storedRow("KRCSZFIL", "STN", {"S1"})["TEND_AMOUNT1"].toDouble(), 3.00);
}

TEST_F(SaveOrderTest, FindOrderListsOnlyThisStationsOrdersWhenItSaysSo)
{
    setStation({{"VIEW_STAT", "Y"}});
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 990.0}, {"HD_TYPE", "O"}, {"HD_STAT", "S2"}});
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 992.0}, {"HD_TYPE", "O"}, {"HD_STAT", "S1"}});
    startWith("N");
    Form1->ValidStation("S1");
    QList<double> listed;
    SaveOrderTest_find(fixture, 0, listed);
    Form1->RunFunction("FO");
    fixture.host().verify();
    EXPECT_EQ(listed, QList<double>{992});
    EXPECT_FALSE(Form1->Context().SaleStarted());
    EXPECT_FALSE(dm->tbkrcshead->Filtered());

    // During a sale there is nothing to find.
    sellCake(0);
    Form1->bf12Click();
    EXPECT_EQ(messages(), QStringList{"TavroPOS Message: You can not Find at this time.  There is "
                                      "a sale started."});
}

} // namespace
