// Tests of finishing a sale: the closing receipt lines as plain computations,
// and FinishSale, PrintReceipt and AddNotesFile through the real sale screen on
// a fresh store with the scripted modal host and the recording spooler.
#include "terminal/sale/receipt_finish.h"

#include "platform/db/tbtable.h"
#include "platform/rtl/textfile.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/group_box.h"
#include "platform/vcl/label.h"
#include "platform/vcl/rich_edit.h"
#include "platform/vcl/vcl_types.h"
#include "terminal/sale_services.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"
#include "tests/support/terminal/terminal_fixture.h"

#include <QDir>
#include <QMap>
#include <QFile>
#include <QTime>

#include <gtest/gtest.h>

using namespace tavro::terminal;

namespace {

// ---- plain computations

TEST(ReceiptCopyCount, AddsTheSalesExtraCopiesAndNeverGoesBelowZero)
{
    const struct
    {
        const char* name;
        int station, extra, expected;
    } cases[] = {
        {"one copy", 1, 0, 1},
        {"tender slot #2", 1, 1, 2},
        {"tender slot #3", 1, 2, 3},
        {"station prints none", 0, 0, 0},
        {"tender slot #0 at a one-copy station", 1, -1, 0},
        {"sum below zero", 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(receiptCopyCount(c.station, c.extra), c.expected);
    }
}

TEST(NutritionLines, ListOnlyTheValuesWithATotal)
{
    NutritionValues totals{};
    totals[0] = 520;
    totals[2] = 12.345;
    totals[4] = -1;
    NutritionTexts names, units;
    names[0] = "Calories";
    names[2] = "Fat";
    names[4] = "Refund";
    units[0] = "kcal";
    units[2] = "g";
    EXPECT_EQ(
        nutritionLines(totals, names, units),
        QStringList({"", "            Calories 520.00 kcal ", "                 Fat 12.35 g    ",
                     "              Refund -1.00      "}));
    EXPECT_EQ(nutritionLines(NutritionValues{}, names, units), QStringList({""}));
}

TEST(CustomerNoteLines, KeepTheTwoMainFieldsAndSkipEmptySubFields)
{
    EXPECT_EQ(customerNoteLines("", "Second", {"", "a", "", "b"}),
              QStringList({"", "Second", "a", "b"}));
}

TEST(ReceiptFileName, IsTheTransactionNumberWithOrd)
{
    EXPECT_EQ(receiptFileName(1234), "1234.ord");
}

// ---- the sale screen

QByteArray job(const QStringList& lines)
{
    QByteArray data;
    for (const QString& line : lines)
        data += line.toLatin1() + "\r\n";
    return data;
}

// One terminal at station S1 with one running sale, transaction 1234, in a
// current directory of its own.
class SaleScreen
{
public:
    SaleScreen()
    {
        m_previousDir = QDir::currentPath();
        fx.host().answerAlways("TwMessageOk", mrOk);
    }
    ~SaleScreen() { QDir::setCurrent(m_previousDir); }

    // Starts the terminal with the ini settings `settings` ("Section/Key" to
    // value) and the station and header fields given.
    void start(const QMap<QString, QString>& settings, const QVariantMap& station = {},
               const QVariantMap& header = {})
    {
        QMap<QString, QString> all{{"Hardware/Printer", "Receipt"},
                                   {"Options/NumberofEndLines", "2"}};
        all.insert(settings);
        QMap<QString, QStringList> sections;
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            sections[it.key().section('/', 0, 0)] << it.key().section('/', 1) + '=' + it.value();
        QString ini;
        for (auto it = sections.cbegin(); it != sections.cend(); ++it)
            ini += '[' + it.key() + "]\n" + it.value().join('\n') + '\n';
        fx.writeIni(ini);
        QVariantMap stat{{"CODE", "S1"}, {"MESS1", "Thank you"}, {"PD_MESS", "Welcome"}};
        stat.insert(station);
        fx.addRow("KRCSSTAT", stat);
        QVariantMap head{{"HD_TRAN", 1234.0}, {"HD_TYPE", "I"},  {"HD_CODE", "CASH"},
                         {"HD_STAT", "S1"},   {"HD_TEND", 10.0}, {"HD_SLSP", "NONE"}};
        head.insert(header);
        fx.addRow("KRCSHEAD", head);
        fx.startTerminal();
        QDir::setCurrent(fx.store().tempPath(QString()));
        tavro::test::runSale(1234, "S1", "CASH", 3);
        Form1->Context().Sale.LineCount = 2;
        Form1->Context().Sale.UnitCount = 2;
        Form1->gbSale->Show();
        Form1->eStat->setEnabled(false);
        Form1->RichEdit1->Lines()->Add("COLA     1.25");
    }

    QList<QByteArray> receiptJobs()
    {
        QList<QByteArray> jobs;
        for (const auto& j : fx.spooler().jobs()) {
            if (j.destination == "Receipt")
                jobs << j.data;
        }
        return jobs;
    }

    TerminalFixture fx;

private:
    QString m_previousDir;
};

// The receipt the settings of SaleScreen end with.
QStringList closedReceipt(const QStringList& notes = {})
{
    return QStringList({"COLA     1.25", "", CenterText("Thank you", 40), CenterText("", 40),
                        CenterText("", 40)})
           + notes + QStringList({"", ""});
}

void expectReadyForNextSale()
{
    EXPECT_FALSE(Form1->Context().SaleStarted());
    EXPECT_TRUE(Form1->SaleDone);
    EXPECT_EQ(Form1->RichEdit1->Lines()->Count(), 0);
    EXPECT_TRUE(Form1->Context().CustomerCode().isEmpty());
    EXPECT_EQ(Form1->Context().PriceLevel(), 1);
    EXPECT_EQ(Form1->Context().Sale.LineCount, 0);
    EXPECT_EQ(Form1->Context().Sale.UnitCount, 0);
    EXPECT_TRUE(Form1->llines->Caption().isEmpty());
    EXPECT_FALSE(Form1->gbSale->Visible());
    EXPECT_FALSE(Form1->gbCust->Visible());
    EXPECT_TRUE(Form1->eStat->Enabled());
}

class FinishSaleTest : public ::testing::Test
{
protected:
    SaleScreen screen;
    TerminalFixture& fx = screen.fx;
};

TEST_F(FinishSaleTest, ClosesTheReceiptPrintsItAndClearsTheScreen)
{
    screen.start({});
    Form1->FinishSale(true, true);
    ASSERT_EQ(screen.receiptJobs().size(), 1);
    EXPECT_EQ(screen.receiptJobs()[0], job(closedReceipt()));
    EXPECT_EQ(fx.spooler().jobs()[0].documentName, "TavroPOS Receipt");
    EXPECT_TRUE(fx.host().transcript().isEmpty());
    expectReadyForNextSale();
}

TEST_F(FinishSaleTest, TenderSlotWithHashTwoPrintsTwoIdenticalReceipts)
{
    screen.start({});
    // As the tender leaves them for a slot whose TN_CAT is "#2" at a one-copy station.
    Form1->Context().acceptStation("S1", 1);
    Form1->Context().Sale.ExtraCopies = 2 - 1;
    Form1->FinishSale(true, true);
    ASSERT_EQ(screen.receiptJobs().size(), 2);
    EXPECT_EQ(screen.receiptJobs()[0], screen.receiptJobs()[1]);
    EXPECT_EQ(screen.receiptJobs()[0], job(closedReceipt()));
}

TEST(FinishSale, AskPrintReceiptAndTheStationDecideUnlessPrintingIsForced)
{
    const struct
    {
        const char* name;
        const char* ask;
        const char* stationPrint;
        bool force;
        int answer; // mrNone: no question expected
        int jobs;
    } cases[] = {
        {"Y prints", "Y", "", false, mrNone, 1},
        {"A asked, yes", "A", "", false, mrYes, 1},
        {"A asked, no", "A", "", false, mrNo, 0},
        {"N never prints", "N", "", false, mrNone, 0},
        {"lower-case y is not Y", "y", "", false, mrNone, 0},
        {"forced print does not ask", "A", "", true, mrNone, 1},
        {"forced print overrides N", "N", "", true, mrNone, 1},
        {"station L prints only when forced", "Y", "L", false, mrNone, 0},
        {"station X prints only when forced", "Y", "X", false, mrNone, 0},
        {"a reprint prints at station L", "Y", "L", true, mrNone, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaleScreen screen;
        if (c.answer != mrNone)
            screen.fx.host()
                .expectForm("TwMessageYesNo", c.answer)
                .withCaption("Print Receipt")
                .withText("Would you like to print a receipt?");
        screen.start({{"Printing/AskPrintReceipt", c.ask}}, {{"PRINT", c.stationPrint}});
        Form1->FinishSale(true, c.force);
        screen.fx.host().verify();
        EXPECT_EQ(screen.receiptJobs().size(), c.jobs);
        expectReadyForNextSale();
    }
}

TEST_F(FinishSaleTest, TheDrawerOpensForATenderedSaleEvenWithoutAReceipt)
{
    const QString drawer = fx.store().tempPath("drawer");
    const struct
    {
        const char* name;
        bool doPrint;
        double tend;
        bool opens;
    } cases[] = {
        {"tendered", true, 10.0, true},
        {"nothing tendered", true, 0.0, false},
        {"no printing asked", false, 10.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaleScreen screen;
        screen.start({{"Hardware/CashDrawerPort", drawer},
                      {"Hardware/CashDrawerCMD", "27,112"},
                      {"Printing/AskPrintReceipt", "N"}},
                     {}, {{"HD_TEND", c.tend}});
        QFile::remove(drawer);
        Form1->FinishSale(c.doPrint, false);
        EXPECT_EQ(QFile::exists(drawer), c.opens);
        EXPECT_TRUE(screen.receiptJobs().isEmpty());
        expectReadyForNextSale();
    }
}

TEST_F(FinishSaleTest, SaveReceiptsWritesTheOrdFileWithThePrintedLines)
{
    screen.start({{"Options/SaveReceipts", "1"}});
    QFile::remove("1234.ord");
    Form1->FinishSale(true, true);
    ASSERT_TRUE(QFile::exists("1234.ord"));
    EXPECT_EQ(tavro::rtl::loadLines("1234.ord"), closedReceipt());
    ASSERT_EQ(screen.receiptJobs().size(), 1);
    EXPECT_EQ(screen.receiptJobs()[0], job(closedReceipt()));
}

TEST_F(FinishSaleTest, WithoutPrintingTheClosingLinesAndFileAreStillMade)
{
    screen.start({{"Options/SaveReceipts", "1"}});
    Form1->FinishSale(false, false);
    EXPECT_TRUE(fx.spooler().jobs().isEmpty());
    EXPECT_EQ(tavro::rtl::loadLines("1234.ord"), closedReceipt());
    expectReadyForNextSale();
}

TEST_F(FinishSaleTest, AMissingReceiptPrinterLeavesTheSaleClosedAndTheScreenReady)
{
    fx.spooler().markMissing("Receipt");
    screen.start({});
    Form1->FinishSale(true, true);
    EXPECT_TRUE(screen.receiptJobs().isEmpty());
    EXPECT_EQ(fx.host().transcript(),
              QStringList({"TavroPOS Error: The receipt could not be printed: Printer not found"}));
    expectReadyForNextSale();
    TtbTable head;
    head.setTableName("KRCSHEAD");
    head.setIndexFieldNames("HD_TRAN");
    head.Open();
    ASSERT_TRUE(head.FindKey({1234.0}));
    EXPECT_EQ(head.FieldByName("HD_TYPE").AsString(), "I");
}

TEST_F(FinishSaleTest, ASpoolerFailureOnTheSecondCopyIsToldOnce)
{
    screen.start({});
    Form1->Context().acceptStation("S1", 3);
    fx.spooler().failJobsWith("queue stopped", 1);
    Form1->FinishSale(true, true);
    EXPECT_EQ(screen.receiptJobs().size(), 1);
    EXPECT_EQ(fx.host().transcript(),
              QStringList({"TavroPOS Error: The receipt could not be printed: queue stopped"}));
    expectReadyForNextSale();
}

TEST_F(FinishSaleTest, CustomerNotesFollowTheStationMessagesButNotForCash)
{
    const QMap<QString, QString> ini{{"Printing/CustomerNotes", "1"}};
    const QVariantMap customer{{"CODE", "ACME"}, {"TYPE", "R"}};
    const QVariantMap notes{{"INFO_CODE", "R"},        {"INFO_CUST", "ACME"},
                            {"INFO_FLD1", "Net 30"},   {"INFO_FLD2", ""},
                            {"INFO_FLD1S2", "Dock B"}, {"INFO_FLD1S15", "Ask for Sam"}};
    {
        SCOPED_TRACE("customer");
        SaleScreen screen;
        screen.fx.addRow("KRARMAIN", customer);
        screen.fx.addRow("KRARINFO", notes);
        screen.start(ini, {}, {{"HD_CODE", "ACME"}});
        Form1->FinishSale(true, true);
        ASSERT_EQ(screen.receiptJobs().size(), 1);
        EXPECT_EQ(screen.receiptJobs()[0],
                  job(closedReceipt({"Net 30", "", "Dock B", "Ask for Sam"})));
    }
    {
        SCOPED_TRACE("cash");
        SaleScreen screen;
        screen.fx.addRow("KRARMAIN", {{"CODE", "CASH"}, {"TYPE", "R"}});
        QVariantMap cashNotes = notes;
        cashNotes["INFO_CUST"] = "CASH";
        screen.fx.addRow("KRARINFO", cashNotes);
        screen.start(ini);
        Form1->FinishSale(true, true);
        ASSERT_EQ(screen.receiptJobs().size(), 1);
        EXPECT_EQ(screen.receiptJobs()[0], job(closedReceipt()));
    }
}

TEST_F(FinishSaleTest, NutritionTotalsAddUpTheItemLinesTimesTheirQuantity)
{
    fx.addRow("KRINNUTR", {{"Code1", "Calories"},
                           {"UOM1", "kcal"},
                           {"Code2", "Fat"},
                           {"UOM2", "g"},
                           {"Code3", "Salt"}});
    fx.addRow("KRINDETL", {{"DETL_CODE", "COLA"}, {"DETL_INFO1", 140.0}, {"DETL_INFO2", 0.5}});
    fx.addRow("KRINDETL", {{"DETL_CODE", "CHIPS"}, {"DETL_INFO1", 160.0}});
    const QVariantMap line{{"BD_TRAN", 1234.0}, {"BD_TYPE", "I"}};
    auto with = [&line](const QVariantMap& more) {
        QVariantMap row = line;
        row.insert(more);
        return row;
    };
    fx.addRow("KRCSBODY", with({{"BD_ITEM", "COLA"}, {"BD_QUAN", 2.0}}));
    fx.addRow("KRCSBODY", with({{"BD_ITEM", "CHIPS"}, {"BD_QUAN", -1.0}})); // a return
    fx.addRow("KRCSBODY", with({{"BD_ITEM", "NOSUCH"}, {"BD_QUAN", 5.0}}));
    fx.addRow("KRCSBODY", with({{"BD_ITEM", "COLA"}, {"BD_QUAN", 9.0}, {"BD_TYPE", "M"}}));
    screen.start({{"Options/Nutrition", "1"}});
    Form1->FinishSale(true, true);
    ASSERT_EQ(screen.receiptJobs().size(), 1);
    QStringList expected = closedReceipt();
    expected = expected.mid(0, 1)
               + QStringList(
                   {"", "            Calories 120.00 kcal ", "                 Fat 1.00 g    "})
               + expected.mid(1);
    EXPECT_EQ(QString::fromLatin1(screen.receiptJobs()[0]), QString::fromLatin1(job(expected)));
}

TEST_F(FinishSaleTest, AStudentExportMarksANonStudentInvoiceAsAnswered)
{
    const struct
    {
        const char* name;
        const char* type;
        const char* flagged;
    } cases[] = {
        {"closed invoice", "I", "Y"},
        {"kept order", "O", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaleScreen screen;
        screen.start({{"Options/Fame", "1"}}, {}, {{"HD_TYPE", c.type}});
        Form1->FinishSale(false, false);
        ASSERT_TRUE(dm->tbkrcshead->FindKey({1234.0}));
        EXPECT_EQ(dm->tbkrcshead->FieldByName("HD_DINE_IN").AsString(), c.flagged);
    }
}

TEST_F(FinishSaleTest, AddNotesFileAppendsTheFileOnlyWhileASaleRuns)
{
    screen.start({});
    tavro::rtl::saveLines({"Open Sundays", "", "See you"}, "S1_Message.txt");
    fx.addRow("KRMNMENU", {{"FUNC", "AN"}, {"SEC", 0}});
    Form1->RunFunction("ANS1_Message.txt");
    EXPECT_EQ(Form1->RichEdit1->Lines()->toStringList(),
              QStringList({"COLA     1.25", "Open Sundays", "", "See you"}));

    tavro::test::endSale();
    Form1->RunFunction("ANS1_Message.txt");
    EXPECT_EQ(fx.host().transcript(),
              QStringList({"TavroPOS Message: There is no sale started notes can not be added "
                           "at this time."}));
    EXPECT_EQ(Form1->RichEdit1->Lines()->Count(), 4);
}

} // namespace
