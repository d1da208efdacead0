// Tests of the X report and the Z-out through their real dialogs and the
// function codes XT and ZT on a fresh store: the report shown and printed, the
// count edits and their total, the Z-out refused with open orders, and both
// refused while a sale runs.
#include "terminal/dialogs/krcsxtee_form.h"
#include "terminal/dialogs/krcsztee_form.h"
#include "terminal/sale/terminal_settings.h"
#include "terminal/tillbrookunit.h"

#include "platform/vcl/button_edit.h"
#include "platform/vcl/label.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/terminal/sale_fixture.h"

#include <gtest/gtest.h>

using namespace tavro::test;
using saletest::storedRow;

namespace {

const QString kCaption = QStringLiteral("TavroPOS Message: ");
const QString kSaleStarted
    = QStringLiteral("There is a sale started.  You can not perform this function at this time.");

class ShiftTotalsFormsTest : public saletest::SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        for (const char* code : {"XT", "ZT"})
            fixture.addRow("KRMNMENU", {{"FUNC", code}, {"SEC", 0}});
        fixture.addRow(
            "KRCSSTAT",
            {{"CODE", "S2"}, {"DESC", "Drive Thru"}, {"RESET", 3.0}, {"ALLOW_OSALE", "X"}});
        fixture.addRow("KRCSZFIL", {{"STN", "S2"},
                                    {"IN_AMOUNT", 100.0},
                                    {"TEND_TYPE1", "CS"},
                                    {"TEND_DESC1", "Cash"},
                                    {"TEND_CASH1", "Y"},
                                    {"TEND_AMOUNT1", 250.10}});
        start("[Hardware]\nPrinter=receipt\n[Options]\nNumberofEndLines=2\n");
        messages();
    }
    QStringList okMessages() { return fixture.takeOkMessages(); }
    static QStringList jobLines(const PrintJob& job)
    {
        QString text = QString::fromLatin1(job.data);
        if (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }
    static QStringList lines(TForm& f, const char* name)
    {
        return f.FindComponent<TRichEdit>(QString::fromLatin1(name))->Lines()->toStringList();
    }
};

TEST_F(ShiftTotalsFormsTest, TheXReportOfAStationIsShownAndPrinted)
{
    QStringList shown;
    fixture.host().expectForm("krcsxtee", [&shown](TForm& f) {
        EXPECT_EQ(f.Caption(), "Current Sales Totals");
        EXPECT_TRUE(textOf(f, "eStat").isEmpty());
        setText(f, "eStat", "S9");
        clickButton(f, "bf1");
        EXPECT_EQ(lines(f, "RichEdit1"), QStringList{"The Station is invalid or not Logged In."});
        setText(f, "eStat", "S2");
        pressKey(control(f, "eStat_edit"), VK_RETURN); // Enter shows it as OK does
        EXPECT_EQ(lines(f, "RichEdit1").value(0), "Station: S2 Drive Thru");
        clickButton(f, "bf1"); // shown once, however often
        shown = lines(f, "RichEdit1");
        clickButton(f, "dxButton2");
        clickButton(f, "dxButton1");
        EXPECT_TRUE(f.ModalCloseAccepted());
    });
    Form1->RunFunction("XT");
    fixture.host().verify();
    ASSERT_EQ(shown.size(), 24);
    EXPECT_EQ(shown[0], "Station: S2 Drive Thru");
    EXPECT_EQ(shown[19], "CS Cash                $250.10");
    ASSERT_EQ(fixture.spooler().jobs().size(), 1);
    // Printed as shown, with no feed lines of its own.
    EXPECT_EQ(jobLines(fixture.spooler().jobs()[0]), shown);
    // Nothing changed.
    EXPECT_FALSE(storedRow("KRCSZFIL", "STN", {"S2"})["DOUT"].toDate().isValid());
}

TEST_F(ShiftTotalsFormsTest, TheZOutCountsTheDrawerAndClosesTheShift)
{
    QStringList report;
    fixture.host().expectForm("krcsztee", [&report](TForm& f) {
        auto& d = static_cast<Tkrcsztee&>(f);
        for (TButtonEdit* edit : d.CountEdits())
            EXPECT_EQ(edit->Text(), "0");
        EXPECT_EQ(d.CountLabels[1]->Caption(), "Nickeles:");
        // 7 pennies, 3 quarters, 12 ones, 2 twenties and Other 3.5 give 56.32.
        setText(f, "cxButtonEdit1", "7");
        setText(f, "cxButtonEdit3", "2.5"); // not whole: no dimes
        setText(f, "cxButtonEdit4", "3");
        setText(f, "cxButtonEdit5", "12");
        setText(f, "cxButtonEdit8", "2");
        setText(f, "cxButtonEdit10", "3.5");
        EXPECT_EQ(d.lTotal->Caption(), "      56.32");
        EXPECT_EQ(d.CountedTotal, Currency::fromRaw(563200));
        setText(f, "cxButtonEdit6", ""); // an emptied edit shows 0 again
        EXPECT_EQ(d.cxButtonEdit6->Text(), "0");
        // Counted 351: 56.32 + 294.68 more in Other.
        setText(f, "cxButtonEdit10", "298.18");
        EXPECT_EQ(d.lTotal->Caption(), "     351.00");
        setText(f, "eStat", "S2");
        clickButton(f, "dxButton3");
        report = lines(f, "RichEdit1");
        clickButton(f, "dxButton2"); // print again: two end lines more
        clickButton(f, "dxButton1");
    });
    fixture.host()
        .expectForm("TwMessageYesNo", mrYes)
        .withText("Are you sure that you want to Z Out the station: S2");
    Form1->RunFunction("ZT");
    fixture.host().verify();
    EXPECT_EQ(okMessages(), QStringList{kCaption + "The Z Out is complete."});

    ASSERT_GE(report.size(), 20);
    EXPECT_EQ(report[1], "Station S2                Reset 3");
    EXPECT_TRUE(report.contains("Over/Short           0.90"));
    EXPECT_TRUE(report.contains("Dimes        0        0.00"));
    EXPECT_TRUE(report.contains("Quarters     3        0.75"));
    const QVariantMap shift = storedRow("KRCSZFIL", "STN", {"S2"});
    EXPECT_EQ(shift["RESET"], "Y");
    EXPECT_DOUBLE_EQ(shift["OVER_SHORT"].toDouble(), 0.90);
    EXPECT_EQ(storedRow("KRCSSTAT", "CODE", {"S2"})["RESET"], 4.0);

    const QList<PrintJob>& jobs = fixture.spooler().jobs();
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobLines(jobs[0]), report);
    EXPECT_EQ(jobLines(jobs[1]), report + QStringList(2, QString()));

    // The station is closed for sales now.
    EXPECT_FALSE(Form1->ValidStation("S2"));
}

TEST_F(ShiftTotalsFormsTest, OpenOrdersOfTheStationRefuseTheZOut)
{
    for (double tran : {1.0, 2.0})
        fixture.addRow("KRCSHEAD", {{"HD_TRAN", tran}, {"HD_STAT", "S2"}, {"HD_TYPE", "O"}});
    fixture.host().expectForm("krcsztee", [](TForm& f) {
        setText(f, "eStat", "S2");
        clickButton(f, "dxButton3");
        EXPECT_TRUE(lines(f, "RichEdit1").isEmpty());
        clickButton(f, "dxButton1");
    });
    Form1->RunFunction("ZT");
    fixture.host().verify();
    EXPECT_EQ(okMessages(), QStringList{"TavroPOS Error: There are 2 open order(s), you can not "
                                        "perform a Z-Out at this time."});
    EXPECT_NE(storedRow("KRCSZFIL", "STN", {"S2"})["RESET"], "Y");
    EXPECT_TRUE(fixture.spooler().jobs().isEmpty());
}

TEST_F(ShiftTotalsFormsTest, NeitherRunsDuringASale)
{
    ASSERT_TRUE(Form1->StartSale("CASH"));
    okMessages();
    Form1->RunFunction("XT");
    Form1->RunFunction("ZT");
    EXPECT_EQ(okMessages(), (QStringList{kCaption + kSaleStarted, kCaption + kSaleStarted}));
}

} // namespace

namespace {

// With a student export on, the Z-out asks the reset form's grading check first;
// that check reports every question as answered until the food-service work
// builds it, so the Z-out dialog opens as without the export.
TEST_F(ShiftTotalsFormsTest, TheGradingCheckComesFirstWithAStudentExport)
{
    changeSettings([](tavro::terminal::TerminalSettings& s) {
        s.FameExport = true;
        s.FameGrade = true;
    });
    fixture.host().expectForm("krcsztee", mrCancel);
    Form1->RunFunction("ZT");
    fixture.host().verify();
    EXPECT_EQ(okMessages(), QStringList());
}

} // namespace
