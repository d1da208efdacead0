// Card tips through the sale screen and the real simulator: the tip request of
// both formats, the approval written into the pre-authorisation row, refusals,
// the 25-second time-out, a second tip that asks first, and the tips refused
// without a usable key or a pre-authorisation.
#include "tests/terminal/card_fixture.h"

#include "platform/db/fault_injector.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/progress_bar.h"
#include "platform/vcl/timer.h"
#include "terminal/dialogs/creditcard.h"
#include "terminal/sale/card_protection.h"
#include "tests/support/gui/gui_actions.h"

using namespace tavro::test;

namespace {

const QString card = QStringLiteral("4111111111111111");

class TipTest : public cardtest::CardTest
{
protected:
    void SetUp() override
    {
        cardtest::CardTest::SetUp();
        fixture.addRow("KRCSHEAD", {{"HD_TRAN", 1052.0},
                                    {"HD_OPER", "OP1"},
                                    {"HD_STAT", "S1"},
                                    {"HD_TYPE", "I"},
                                    {"HD_ORDNUM", "T12"},
                                    {"HD_TAX", 0.8},
                                    {"HD_BNAME", "Jane Doe"}});
        fixture.addRow("KRCSHEAD", {{"HD_TRAN", 1053.0}, {"HD_OPER", "OP1"}, {"HD_STAT", "S1"}});
        fixture.addRow("KRCSBODY", {{"BD_TRAN", 1052.0},
                                    {"BD_REF", 5.0},
                                    {"BD_TYPE", "T"},
                                    {"BD_TCODE", "CC"},
                                    {"BD_EXT", 20.0},
                                    {"BD_TAPRV", "AB12CD34EF"}});
    }
    // A pre-authorisation of sale 1052 as the card dialog keeps it.
    void keepPreauthorisation(const QString& processed = QString(), double tipped = 0)
    {
        const tavro::terminal::CardProtection protection(keyFile);
        const auto expiry
            = protection.protectExpiry(QStringLiteral("25"), QStringLiteral("12"), 1052);
        fixture.addRow("KRCSTIPS", {{"TRAN", 1052.0},
                                    {"CARD", protection.protectNumber(card, 1052)},
                                    {"EXP_YEAR", expiry.year},
                                    {"EXP_MONTH", expiry.month},
                                    {"ORIG_AMT", 20.0},
                                    {"TIP_AMT", tipped},
                                    {"PROCESSED", processed},
                                    {"STAT", "S1"}});
    }
    // AddTip with the tip dialog answered; `more` queues the dialogs after it.
    void addTip(const QString& tran, const QString& tip, int result = mrOk,
                const std::function<void()>& more = {})
    {
        fixture.host().expectForm(
            QStringLiteral("TwGetTran"),
            [=](TForm& f) {
                EXPECT_EQ(textOf(f, QStringLiteral("txtTran")), QStringLiteral("0"));
                setText(f, QStringLiteral("txtTran"), tran);
                setText(f, QStringLiteral("txtTip"), tip);
            },
            result);
        if (more)
            more();
        Form1->AddTip();
    }
    // Ticks the 250 ms poll until it ends; the ticks it took.
    static int pump(int pause = 10)
    {
        int ticks = 0;
        while (Form1->ccTimer->Enabled() && ticks < 200) {
            QThread::msleep(static_cast<unsigned long>(pause));
            Form1->ccTimerTimer();
            ++ticks;
        }
        return ticks;
    }
    QVariantMap tipRow() { return saletest::storedRow("KRCSTIPS", "TRAN", {1052.0}); }
};

TEST_F(TipTest, AnApprovedTipIsWrittenIntoThePreauthorisation)
{
    keepPreauthorisation();
    startWithCards(QStringLiteral("Food=1"));
    {
        addTip(QStringLiteral("1052"), QStringLiteral("3.5"));
        EXPECT_TRUE(Form1->ProgressBar1->isVisibleTo(Form1));
        EXPECT_EQ(cardtest::fileBytes(ccFile("ICVER1.REQ")),
                  QByteArray(R"("CT","OP1 S1","Tran#1052","*tip.card*",)"
                             R"("*tip.exp.year*tip.exp.month*","   3.50")")
                      + "\r\n");
        // The simulator takes the request already written.
        const cardtest::Simulator simulator(ccDir, {});
        pump();
    }
    EXPECT_FALSE(Form1->ProgressBar1->isVisibleTo(Form1));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("TavroPOS Message: Tip amount has been added.")});
    EXPECT_DOUBLE_EQ(tipRow()["TIP_AMT"].toDouble(), 3.5);
    EXPECT_EQ(tipRow()["PROCESSED"].toString(), QStringLiteral("Y"));
    EXPECT_FALSE(QFileInfo::exists(ccFile("ICVER1.ANS")));

    // A second tip on the sale asks first; No sends nothing.
    addTip(QStringLiteral("1052"), QStringLiteral("1"), mrOk,
           [this] { fixture.host().expectForm(QStringLiteral("TwMessageYesNo"), mrNo); });
    EXPECT_FALSE(Form1->ccTimer->Enabled());
    EXPECT_FALSE(QFileInfo::exists(ccFile("ICVER1.REQ")));
    fixture.host().verify();
}

TEST_F(TipTest, AnApprovedTipThatCannotBeRecordedSaysSo)
{
    keepPreauthorisation();
    startWithCards(QStringLiteral("Food=1"));
    addTip(QStringLiteral("1052"), QStringLiteral("3"));
    const cardtest::Simulator simulator(ccDir, {});
    tavro::db::FaultInjector::setFailAfter(0);
    pump();
    const bool fired = tavro::db::FaultInjector::fired();
    tavro::db::FaultInjector::reset();
    ASSERT_TRUE(fired);
    const QStringList shown = boxes();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("TavroPOS Message: Tip amount has been added, but it "
                                           "could not be recorded with transaction 1052."));
    EXPECT_DOUBLE_EQ(tipRow()["TIP_AMT"].toDouble(), 0);
    EXPECT_TRUE(tipRow()["PROCESSED"].toString().isEmpty());
}

TEST_F(TipTest, ACardDialogCancelledWhileATipWaitsLeavesTheTipRequest)
{
    keepPreauthorisation();
    startWithCards(QStringLiteral("Food=1"));
    addTip(QStringLiteral("1052"), QStringLiteral("2"));
    ASSERT_TRUE(QFileInfo::exists(ccFile("ICVER1.REQ")));
    fixture.host().expectForm(QStringLiteral("TwCreditCard"), [](TForm& form) {
        setText(form, QStringLiteral("eCC"), card);
        setText(form, QStringLiteral("eMonth"), QStringLiteral("12"));
        setText(form, QStringLiteral("eYear"), QStringLiteral("25"));
        clickButton(form, QStringLiteral("dxButton1"));
        clickButton(form, QStringLiteral("dxButton2"));
    });
    tavro::terminal::CardAuthorisation what;
    what.tran = 1053;
    what.amount = 5;
    wCreditCard->Prepare(what);
    wCreditCard->ShowModal();
    fixture.host().verify();
    EXPECT_FALSE(wCreditCard->Approved);
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("TavroPOS Message: A card request of this "
                                                   "station is waiting for its answer.  Try "
                                                   "again when it has been answered."),
                                    QStringLiteral("TavroPOS Message: Credit Card validation has "
                                                   "been cancelled by the user.")}));
    // The tip's request is still out, and its answer still ends the tip.
    EXPECT_TRUE(QFileInfo::exists(ccFile("ICVER1.REQ")));
    const cardtest::Simulator simulator(ccDir, {});
    pump();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("TavroPOS Message: Tip amount has been added.")});
    EXPECT_DOUBLE_EQ(tipRow()["TIP_AMT"].toDouble(), 2);
}

TEST_F(TipTest, AFixedWidthTipSendsTheStoredCardAndTheApprovalAndTimesOut)
{
    keepPreauthorisation();
    startWithCards(QStringLiteral("Food=1\nCCType=PC\nMID=M77"));
    addTip(QStringLiteral("1052"), QStringLiteral("2"));
    const QByteArray request = cardtest::fileBytes(ccFile("USER1.INP"));
    ASSERT_EQ(request.size(), 258);
    EXPECT_EQ(request.left(36), QByteArray("M77").leftJustified(36));
    EXPECT_EQ(request.mid(36, 20), card.toLatin1().leftJustified(20));
    EXPECT_EQ(request.mid(56, 7), QByteArray("1225130"));
    EXPECT_EQ(request.mid(63, 9), QByteArray("   2.00  "));
    EXPECT_EQ(request.mid(80, 40), QByteArray("AB12CD34").leftJustified(40));
    EXPECT_EQ(request.mid(120, 25), QByteArray("T12").leftJustified(25));
    EXPECT_EQ(request.mid(145, 9), QByteArray("0.80").leftJustified(9));

    // Nobody answers: 100 ticks, and the request is withdrawn.
    EXPECT_EQ(pump(0), 100);
    EXPECT_FALSE(QFileInfo::exists(ccFile("USER1.INP")));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral(
                           "TavroPOS Message: Error - The credit card tip request file was never "
                           "processed.  The tip has NOT been added to the transaction.")});
    EXPECT_TRUE(tipRow()["PROCESSED"].toString().isEmpty());
}

TEST_F(TipTest, ARefusedTipIsReportedAndChangesNothing)
{
    keepPreauthorisation();
    startWithCards(QStringLiteral("Food=1"));
    const cardtest::Simulator simulator(ccDir, {QStringLiteral("--limit"), QStringLiteral("2")});
    addTip(QStringLiteral("1052"), QStringLiteral("3.5"));
    pump();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("TavroPOS Message: Error: LIMIT")});
    EXPECT_DOUBLE_EQ(tipRow()["TIP_AMT"].toDouble(), 0);
    EXPECT_TRUE(tipRow()["PROCESSED"].toString().isEmpty());
}

TEST_F(TipTest, TipsThatCannotBeSentAreRefusedWithAMessage)
{
    keepPreauthorisation();
    const QString notFound = QStringLiteral(
        "Transaction not found.: You have entered a tran# that doesn't exists. Please try again.");
    startWithCards(QStringLiteral("Food=1"));
    addTip(QStringLiteral("1053"), QStringLiteral("1")); // a sale without a pre-authorisation
    addTip(QStringLiteral("999"), QStringLiteral("1"));  // no such sale
    addTip(QStringLiteral("x"), QStringLiteral("1"));
    addTip(QStringLiteral("1052"), QStringLiteral("1"), mrCancel);
    EXPECT_EQ(boxes(), (QStringList{notFound, notFound, notFound}));
    EXPECT_FALSE(QFileInfo::exists(ccFile("ICVER1.REQ")));

    // One tip at a time: a second one waits for the first's answer.
    addTip(QStringLiteral("1052"), QStringLiteral("1"));
    addTip(QStringLiteral("1052"), QStringLiteral("2"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral(
                           "TavroPOS Message: A card request of this station is waiting for its "
                           "answer.  Try again when it has been answered.")});
}

TEST_F(TipTest, WithoutAUsableKeyTipsAreRefused)
{
    keepPreauthorisation();
    keyFile.clear();
    startWithCards(QStringLiteral("Food=1"));
    addTip(QStringLiteral("1052"), QStringLiteral("1"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral(
                           "TavroPOS Message: Tips can not be added: no card key file is set up "
                           "at this station.")});
    EXPECT_FALSE(QFileInfo::exists(ccFile("ICVER1.REQ")));
}

TEST_F(TipTest, AStaleAnswerIsReportedAndTheTipIsNotSent)
{
    keepPreauthorisation();
    startWithCards(QStringLiteral("Food=1"));
    QFile stale(ccFile("ICVER1.ANS"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("\"Y000009\"\r\n");
    stale.close();
    addTip(QStringLiteral("1052"), QStringLiteral("1"));
    const QStringList shown = boxes();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("This answer file will be deleted. Path=")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("Outcome unknown")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("this tip has not been sent")));
    EXPECT_FALSE(QFileInfo::exists(ccFile("ICVER1.ANS")));
    EXPECT_FALSE(QFileInfo::exists(ccFile("ICVER1.REQ")));
    EXPECT_TRUE(cardtest::fileBytes(ccFile("cclate.log")).contains("\"Y000009\""));
}

} // namespace
