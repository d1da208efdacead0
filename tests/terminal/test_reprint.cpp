// Tests of reprinting a closed sale (RP) through the real sale screen and the
// Find Order dialog on a fresh store: from the current files and from the
// history files, the receipt rebuilt and printed, the drawer for a tendered
// sale, and the sale views always back on the current files.
#include "platform/rtl/format.h"
#include "platform/vcl/button.h"
#include "platform/vcl/incremental_search.h"
#include "terminal/dialogs/krcsford_form.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/shared_services.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/terminal/sale_fixture.h"

#include <QFileInfo>

using namespace saletest;
using namespace tavro::terminal;

namespace {

// A test queues its answer to the Find Order dialog with pick(), runs RP, and then checks the
// print job and the state of the shared tables. The store holds one closed sale in the history
// files, number 900, and any current sales are made by the test itself.
class ReprintTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        fixture.addRow("KRMNMENU", {{"FUNC", "RP"}, {"NAME", "Reprint"}});
        addStockedItem({{"CODE", "PIE"},
                        {"DESC", "Apple pie"},
                        {"PRICE_LVLS1", 6.00},
                        {"TXBL", "N"},
                        {"ONHAND", 5.0},
                        {"PRICE_HOW", "F"}});
        // Yesterday's invoice, in the history files.
        fixture.addRow("KRCSHHST", {{"HD_TRAN", 900.0},
                                    {"HD_TYPE", "I"},
                                    {"HD_CODE", "CASH"},
                                    {"HD_STAT", "S1"},
                                    {"HD_OPER", "OP1"},
                                    {"HD_DATE", QDate(2024, 3, 14)},
                                    {"HD_STIME", QTime(9, 15)},
                                    {"HD_TEND", 12.00},
                                    {"HD_INVNUM", 77.0}});
        // Two pies at 6.00 give 12.00, and the tender line with reference 10 pays the same amount,
        // so the rebuilt receipt ends with a balance of 0.
        fixture.addRow("KRCSBHST", {{"BD_TRAN", 900.0},
                                    {"BD_REF", 5.0},
                                    {"BD_TYPE", "I"},
                                    {"BD_ITEM", "PIE"},
                                    {"BD_DESC", "Apple pie"},
                                    {"BD_QUAN", 2.0},
                                    {"BD_PRICE", 6.00},
                                    {"BD_EXT", 12.00}});
        fixture.addRow("KRCSBHST", {{"BD_TRAN", 900.0},
                                    {"BD_REF", 10.0},
                                    {"BD_TYPE", "T"},
                                    {"BD_TCODE", "CS"},
                                    {"BD_EXT", 12.00}});
        // A plain file path stands in for the port of the cash drawer. The file appears when the
        // drawer command is written, so its existence shows that the drawer was opened. The path
        // must be set before start() because it goes into the settings.
        drawer = fixture.store().tempPath("drawer");
        start("[Hardware]\nPrinter=Receipt\nCashDrawerPort=" + drawer
              + "\nCashDrawerCMD=27,112\n[Options]\nNumberofEndLines=0\n[Printing]\n"
                "AskPrintReceipt=N\n");
        Form1->ValidStation("S1");
    }

    // The next Find Order dialog: History pressed `historyClicks` times, then
    // `tran` chosen (0: cancelled).
    void pick(double tran, int historyClicks)
    {
        // The handler runs later, inside RunFunction, when pick() has already returned. It
        // therefore captures its arguments by value.
        fixture.host().expectForm("Tkrcsford", [=](TForm& form) {
            auto& find = static_cast<Tkrcsford&>(form);
            // isVisibleTo asks whether the button would show with its dialog, so the answer does
            // not depend on the dialog being on the screen.
            EXPECT_TRUE(find.dxButton3->isVisibleTo(&find));
            EXPECT_EQ(find.dxButton3->Caption(), "&History");
            for (int i = 0; i < historyClicks; ++i)
                tavro::test::clickButton(form, "dxButton3");
            // A transaction of 0 presses the other button and returns, so nothing is typed or
            // chosen.
            if (tran == 0) {
                tavro::test::clickButton(form, "dxButton2");
                return;
            }
            // QString::number writes a double with six significant digits, so 900 becomes "900". A
            // transaction number of seven digits would come out in exponent form.
            find.wwIncrementalSearch1->setText(QString::number(tran));
            tavro::test::clickButton(form, "dxButton1");
        });
    }

    QStringList printed()
    {
        EXPECT_EQ(fixture.spooler().jobs().size(), 1);
        // The count check above does not stop the test, so this return keeps first() from being
        // called on an empty list.
        if (fixture.spooler().jobs().isEmpty())
            return {};
        QStringList lines
            = QString::fromLatin1(fixture.spooler().jobs().first().data).split("\r\n");
        // The job ends with a line break, and splitting there leaves an empty last piece that is
        // no printed line.
        lines.removeLast();
        return lines;
    }

    // Looking at history switches the shared header and body tables to other files. They must be
    // back, unfiltered, before the next sale is stored. The dialog object outlives its closing, so
    // its button caption has to be reset too.
    void expectCurrentFiles()
    {
        EXPECT_EQ(dm->tbkrcshead->TableName(), "KRCSHEAD");
        EXPECT_EQ(dm->tbkrcsbody->TableName(), "KRCSBODY");
        EXPECT_FALSE(dm->tbkrcshead->Filtered());
        EXPECT_EQ(krcsford->dxButton3->Caption(), "&History");
    }

    QString drawer;
};

TEST_F(ReprintTest, AClosedSaleFromHistoryIsRebuiltAndPrinted)
{
    pick(900, 1);
    Form1->RunFunction("RP");
    fixture.host().verify();

    const QStringList lines = printed();
    // The header row names no salesperson and the tender row has no description, so both places
    // are blank. The balance is 12.00 sold less 12.00 tendered.
    const QStringList expected{
        CenterText("Corner Store", 40),
        "1 Main Street",
        "Springfield IL 62701",
        "",
        "Trans 900     3/14/2024   09:15 am",
        Format("Oper %-5s Slsp %-5s      Stat %-5s", "OP1", "", "S1"),
        "",
        itemAmountLine("PIE", 12.00),
        "Apple pie",
        quantityAtPriceLine(2, 6.00),
        "",
        Format("%s  %11.2m", "", 12.00),
        "",
        Format("Balance        %11.2m", 0.0),
        "",
        "",
        CenterText("", 40),
        CenterText("", 40),
        CenterText("", 40),
    };
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(QFileInfo::exists(drawer)) << "the sale was tendered: the drawer opens";
    expectCurrentFiles();
    // The sale is loaded onto the screen to rebuild its receipt, and it must not stay there as a
    // running sale.
    EXPECT_FALSE(Form1->Context().SaleStarted());
    EXPECT_TRUE(receipt().isEmpty());
}

// Sale 1000 is paid in full with 6.00 and becomes an invoice. Sale 1001 is still running when 1000
// is reprinted, so it has to be stored with type O, lines included, before the screen is used for
// the reprint.
TEST_F(ReprintTest, ASaleRunningNowStaysStoredAsAnOpenOrder)
{
    Form1->AddItem("PIE", "1", "", "Y", "Y", 0);
    Form1->Tender("CS", "6.00");
    ASSERT_EQ(header(1000)["HD_TYPE"], "I");
    Form1->AddItem("PIE", "1", "", "Y", "Y", 0);
    ASSERT_TRUE(Form1->Context().SaleStarted());
    messages();
    // Earlier print jobs are dropped because printed() expects exactly one, the reprint.
    fixture.spooler().clear();

    pick(1000, 0);
    Form1->RunFunction("RP");
    fixture.host().verify();
    const QStringList lines = printed();
    EXPECT_TRUE(lines.contains(itemAmountLine("PIE", 6.00)));
    EXPECT_FALSE(Form1->Context().SaleStarted());
    EXPECT_EQ(header(1001)["HD_TYPE"], "O");
    EXPECT_FALSE(line(1001, 5).isEmpty());
    expectCurrentFiles();
}

// The dialog has already switched to the history files when it is cancelled, so the way back must
// not depend on a sale being chosen.
TEST_F(ReprintTest, CancellingAfterHistoryLeavesTheCurrentFiles)
{
    pick(0, 1);
    Form1->RunFunction("RP");
    fixture.host().verify();
    EXPECT_TRUE(fixture.spooler().jobs().isEmpty());
    expectCurrentFiles();
    EXPECT_FALSE(Form1->Context().SaleStarted());
}

} // namespace
