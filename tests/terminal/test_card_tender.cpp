// A card tender through the sale screen: the card slot asks the card dialog
// (answered by the simulator process), an approval closes the sale with the
// approval on its tender line and receipt, a refusal writes nothing, and a tip
// added later finds the card and the approval the sale kept.
#include "tests/terminal/card_fixture.h"

#include "platform/vcl/calc_edit.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/timer.h"
#include "terminal/dialogs/creditcard.h"
#include "tests/support/gui/gui_actions.h"

using namespace tavro::test;

namespace {

// Each test first calls startSelling, which writes the tender slots, opens the station and sells
// one item, so that a sale for 2.50 is running. It then creates a Simulator, queues the dialog's
// answers with expectCard and only then calls Form1->Tender, because the queued handler runs while
// Tender has the dialog open. The results are read back from the stored rows, the spooled receipt
// and the messages. The number kept in tran finds the header and the tender line even after the
// sale has closed.
class CardTenderTest : public cardtest::CardTest
{
protected:
    // Station S1 with cash in slot 1 and a card slot 3 that asks for authorisation.
    void startSelling(const QString& extra = QString())
    {
        // The same slots go into two tables under different field names, TN_ in KRCSSTAT and TEND_
        // in KRCSZFIL. Both rows of S1 must already exist, since they are edited and not inserted.
        for (const char* table : {"KRCSSTAT", "KRCSZFIL"}) {
            TtbTable t;
            t.setTableName(table);
            t.setIndexFieldNames(QString::fromLatin1(table) == "KRCSSTAT" ? "CODE" : "STN");
            t.Open();
            ASSERT_TRUE(t.FindKey({"S1"}));
            t.Edit();
            const bool station = QString::fromLatin1(table) == "KRCSSTAT";
            t.FieldByName(station ? "TN_CODE1" : "TEND_TYPE1").setAsString("CS");
            t.FieldByName(station ? "TN_DESC1" : "TEND_DESC1").setAsString("Cash");
            t.FieldByName(station ? "TN_CODE3" : "TEND_TYPE3").setAsString("CC");
            t.FieldByName(station ? "TN_DESC3" : "TEND_DESC3").setAsString("Credit Card");
            if (station) {
                t.FieldByName("CHECK_CHECK3").setAsString("C");
                t.FieldByName("PRINT_SIGN3").setAsString("Y");
            }
            t.Post();
        }
        // The slots are posted before this call and ValidStation, so the station is opened with
        // them in place.
        startWithCards(extra);
        ASSERT_TRUE(Form1->ValidStation(QStringLiteral("S1")));
        // Two COLA at 1.25 make the 2.50 that expectCard and the tenders rely on.
        Form1->AddItem("COLA", "2", "", "Y", "Y", 0);
        ASSERT_TRUE(Form1->Context().SaleStarted());
        tran = Form1->Context().Tran();
    }
    // The card dialog answered with a keyed card; Cancel when it stays open.
    void expectCard()
    {
        fixture.host().expectForm(QStringLiteral("TwCreditCard"), [](TForm& form) {
            auto& cc = static_cast<TwCreditCard&>(form);
            EXPECT_EQ(cc.eAmount->Text(), QStringLiteral("2.50"));
            setText(form, QStringLiteral("eCC"), QStringLiteral("4111111111111111"));
            setText(form, QStringLiteral("eMonth"), QStringLiteral("12"));
            setText(form, QStringLiteral("eYear"), QStringLiteral("25"));
            clickButton(form, QStringLiteral("dxButton1"));
            // The handler keeps the thread busy, so the timer is driven by hand: up to 500 rounds
            // with a 10 ms sleep, about five seconds, or until the dialog switches the timer off.
            for (int i = 0; cc.Timer1->Enabled() && i < 500; ++i) {
                QThread::msleep(10);
                cc.Timer1Timer();
            }
            // Approved is false after a refusal and also when the rounds run out. Either way the
            // dialog is closed here, so Tender can return.
            if (!cc.Approved)
                clickButton(form, QStringLiteral("dxButton2"));
        });
    }
    // With nothing printed, value(0) gives an empty job, so the text is empty and no index is out
    // of range.
    QString printedReceipt() { return QString::fromLatin1(fixture.spooler().jobs().value(0).data); }
    // The tender line of the sale (the item took line 5).
    QVariantMap tenderLine() { return line(tran, 10); }

    double tran = 0;
};

TEST_F(CardTenderTest, AnApprovedCardClosesTheSaleWithItsApproval)
{
    startSelling(QStringLiteral("Food=1"));
    const cardtest::Simulator simulator(ccDir, {});
    expectCard();
    Form1->Tender(QStringLiteral("CC"), QStringLiteral("2.50"));
    fixture.host().verify();

    // A closed sale has type I; the refused tender below leaves it at O.
    EXPECT_EQ(header(tran)["HD_TYPE"].toString(), QStringLiteral("I"));
    EXPECT_EQ(tenderLine()["BD_TCODE"].toString(), QStringLiteral("CC"));
    EXPECT_EQ(tenderLine()["BD_TAPRV"].toString(), QStringLiteral("000001"));
    EXPECT_DOUBLE_EQ(tenderLine()["BD_EXT"].toDouble(), 2.5);
    const QString printed = printedReceipt();
    // Only the last four digits of the keyed number are printed, behind five asterisks.
    EXPECT_TRUE(printed.contains(QStringLiteral("CC# *****1111\r\nApproval: 000001\r\n")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Signature  X _________________________")));
    EXPECT_FALSE(printed.contains(QStringLiteral("4111111111111111")));
    const QVariantMap tip = saletest::storedRow("KRCSTIPS", "TRAN", {tran});
    EXPECT_DOUBLE_EQ(tip["ORIG_AMT"].toDouble(), 2.5);
    EXPECT_EQ(tip["STAT"].toString(), QStringLiteral("S1"));
}

TEST_F(CardTenderTest, ARefusedCardLeavesNoTenderAndNoTotals)
{
    startSelling();
    // The limit of 1 is below the 2.50 tendered, which makes the simulator decline.
    const cardtest::Simulator simulator(ccDir, {QStringLiteral("--limit"), QStringLiteral("1")});
    expectCard();
    Form1->Tender(QStringLiteral("CC"), QStringLiteral("2.50"));
    fixture.host().verify();
    EXPECT_TRUE(Form1->Context().SaleStarted());
    EXPECT_EQ(header(tran)["HD_TYPE"].toString(), QStringLiteral("O"));
    EXPECT_DOUBLE_EQ(header(tran)["HD_TEND"].toDouble(), 0);
    EXPECT_TRUE(tenderLine().isEmpty());
    // TEND_AMOUNT3 is the shift total of slot 3, the card slot, so a refusal must not have added
    // the 2.50 to it.
    EXPECT_DOUBLE_EQ(saletest::storedRow("KRCSZFIL", "STN", {"S1"})["TEND_AMOUNT3"].toDouble(), 0);
    EXPECT_TRUE(messages().join('\n').contains(QStringLiteral("Denial: DECLINED")));
}

TEST_F(CardTenderTest, ATipOnAFixedWidthSaleSendsTheKeptCardAndApproval)
{
    startSelling(QStringLiteral("Food=1\nCCType=PC\nMID=M1"));
    {
        // The block ends the simulator before the tip is added, so the request in USER1.INP is
        // read with no simulator running.
        const cardtest::Simulator simulator(ccDir, {});
        expectCard();
        Form1->Tender(QStringLiteral("CC"), QStringLiteral("2.50"));
        fixture.host().verify();
    }
    EXPECT_EQ(tenderLine()["BD_TAPRV"].toString(), QStringLiteral("000001"));
    fixture.host().expectForm(
        QStringLiteral("TwGetTran"),
        [this](TForm& f) {
            // Format f with no decimals writes the number in plain digits; the default format
            // would turn 1000000 into 1e+06.
            setText(f, QStringLiteral("txtTran"), QString::number(tran, 'f', 0));
            setText(f, QStringLiteral("txtTip"), QStringLiteral("0.75"));
        },
        mrOk);
    Form1->AddTip();
    const QByteArray request = cardtest::fileBytes(ccFile("USER1.INP"));
    // The offsets below count from zero and hold only for a record of this exact length, so a
    // wrong size stops the test.
    ASSERT_EQ(request.size(), 258);
    // The 16 digits are padded with spaces to a field of 20, and the approval further down is
    // padded from 6 to 8.
    EXPECT_EQ(request.mid(36, 20), QByteArray("4111111111111111    "));
    EXPECT_EQ(request.mid(56, 7), QByteArray("1225130"));
    EXPECT_EQ(request.mid(80, 8), QByteArray("000001  "));
}

} // namespace
