// The card dialog through the real simulator process: approved, refused, timed
// out, a late answer, a half-written answer and cancel while waiting; the swipe
// capture, the validation, the request log, and the pre-authorisation row whose
// card data never reaches the store file in the clear.
#include "tests/terminal/card_fixture.h"

#include "platform/vcl/button.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/progress_bar.h"
#include "platform/vcl/timer.h"
#include "terminal/dialogs/creditcard.h"
#include "terminal/sale/card_protection.h"
#include "tests/support/gui/gui_actions.h"

using namespace tavro::test;
using tavro::terminal::CardAuthorisation;

namespace {

// A widely used test number. Its last four digits give the masked form "*****1111" that the
// receipt and the log are compared with.
const QString card = QStringLiteral("4111111111111111");
const QString messageCaption = QStringLiteral("TavroPOS Message");

class CardDialogTest : public cardtest::CardTest
{
protected:
    // The card dialog shown for `amount`, operated by `script`; the result.
    bool authorise(double amount, const std::function<void(TwCreditCard&)>& script)
    {
        // The transaction is given twice: as text in the header, which ends up in the request, and
        // as a number, which keys the KRCSTIPS row and is needed again to recover the card data.
        // keepForTip asks for that row.
        CardAuthorisation what;
        what.header.oper = QStringLiteral("OP1");
        what.header.stat = QStringLiteral("S1");
        what.header.tran = QStringLiteral("1052");
        what.tran = 1052;
        what.amount = amount;
        what.keepForTip = true;
        fixture.host().expectForm(QStringLiteral("TwCreditCard"), [script](TForm& form) {
            script(static_cast<TwCreditCard&>(form));
        });
        wCreditCard->Prepare(what);
        // ShowModal returns only once the dialog closes, so the script is registered beforehand
        // and has to bring that about: by pumping until an approval closes it, or by clicking
        // dxButton2 to cancel. A script that does neither would leave the test hanging.
        wCreditCard->ShowModal();
        fixture.host().verify();
        return wCreditCard->Approved;
    }
    static void keyIn(TwCreditCard& cc, const QString& number = card,
                      const QString& month = QStringLiteral("12"),
                      const QString& year = QStringLiteral("25"))
    {
        // Fills the three fields and presses OK. The month and year are keyed separately, and the
        // request joins them with the year first: 12 and 25 become "2512".
        setText(cc, QStringLiteral("eCC"), number);
        setText(cc, QStringLiteral("eMonth"), month);
        setText(cc, QStringLiteral("eYear"), year);
        clickButton(cc, QStringLiteral("dxButton1"));
    }
    // Ticks the once-a-second poll until it stops, `pause` ms between ticks.
    static int pump(TwCreditCard& cc, int pause = 20)
    {
        // Calls the timer's handler directly, so no real seconds pass. The pause is what gives the
        // simulator process time to answer; with a pause of 0 the dialog's time-out runs down
        // almost at once. The cap of 1000 ticks stops a dialog that never finishes, and the caller
        // then gets 1000 back.
        int ticks = 0;
        while (cc.Timer1->Enabled() && ticks < 1000) {
            QThread::msleep(static_cast<unsigned long>(pause));
            cc.Timer1Timer();
            ++ticks;
        }
        return ticks;
    }
    static QString message(const QString& text)
    {
        return messageCaption + QStringLiteral(": ") + text;
    }
};

TEST_F(CardDialogTest, AnApprovedCardAddsTheReceiptLinesAndAProtectedTipRow)
{
    startWithCards(QStringLiteral("Food=1\nLog=1"));
    const cardtest::Simulator simulator(ccDir, {});
    EXPECT_TRUE(authorise(9.99, [](TwCreditCard& cc) {
        keyIn(cc);
        pump(cc);
    }));
    EXPECT_EQ(wCreditCard->ApprovalText, QStringLiteral("000001"));
    EXPECT_EQ(boxes(), QStringList{message(QStringLiteral("Accepted: 000001"))});
    EXPECT_EQ(receipt().mid(receipt().size() - 2),
              (QStringList{QStringLiteral("CC# *****1111"), QStringLiteral("Approval: 000001")}));
    // Both exchange files must be gone after an approval. An answer left behind would be found by
    // the next card as a late one.
    EXPECT_FALSE(QFileInfo::exists(ccFile("ICVER1.REQ")));
    EXPECT_FALSE(QFileInfo::exists(ccFile("ICVER1.ANS")));
    // The request log keeps the masked line.
    EXPECT_EQ(cardtest::fileBytes(ccFile("cclog.001")),
              QByteArray(R"("CA","OP1 S1","Tran#1052","*****1111","2512","   9.99")") + "\r\n");

    const QVariantMap tip = saletest::storedRow("KRCSTIPS", "TRAN", {1052.0});
    ASSERT_FALSE(tip.isEmpty());
    EXPECT_DOUBLE_EQ(tip["ORIG_AMT"].toDouble(), 9.99);
    EXPECT_EQ(tip["STAT"].toString(), QStringLiteral("S1"));
    // The stored value differs from the number but is still 16 characters long, so it fits the
    // same column. It turns back into the card only with the key file and the same transaction
    // number, 1052.
    EXPECT_NE(tip["CARD"].toString(), card);
    EXPECT_EQ(tip["CARD"].toString().size(), 16);
    const tavro::terminal::CardProtection protection(keyFile);
    EXPECT_EQ(protection.unprotectNumber(tip["CARD"].toString(), 1052), card);
    const auto expiry = protection.unprotectExpiry(
        {tip["EXP_YEAR"].toString(), tip["EXP_MONTH"].toString()}, 1052);
    EXPECT_EQ(expiry.year + expiry.month, QStringLiteral("2512"));
    // The store holds neither the number nor a long part of it: not in the rows
    // as stored, nor, for a store file, anywhere in its bytes.
    for (const QVariantMap& row : fixture.store().rows(QStringLiteral("KRCSTIPS")))
        for (const QVariant& value : row)
            EXPECT_FALSE(value.toString().contains(QStringLiteral("4111111111")));
    if (!fixture.store().onServer()) {
        const QByteArray bytes = storeBytes();
        // Checked first, because the two searches that follow would pass on an empty read without
        // proving anything.
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_FALSE(bytes.contains(card.toLatin1()));
        EXPECT_FALSE(bytes.contains("4111111111"));
    }
}

// The simulator declines 150.00, where it approves 9.99. The dialog must return to its starting
// state, with the OK button visible and the progress bar hidden, so that another card can be
// tried. It stays open, and the script has to cancel it, which adds the second message.
TEST_F(CardDialogTest, ARefusalLeavesTheDialogOpenForAnotherTry)
{
    startWithCards(QStringLiteral("Food=1"));
    const cardtest::Simulator simulator(ccDir, {});
    EXPECT_FALSE(authorise(150.00, [](TwCreditCard& cc) {
        keyIn(cc);
        pump(cc);
        EXPECT_FALSE(cc.AwaitingAnswer);
        EXPECT_TRUE(cc.dxButton1->isVisibleTo(&cc));
        EXPECT_FALSE(cc.ProgressBar1->isVisibleTo(&cc));
        clickButton(cc, QStringLiteral("dxButton2"));
    }));
    EXPECT_EQ(boxes(),
              (QStringList{message(QStringLiteral("Denial: DECLINED")),
                           message(QStringLiteral("Credit Card validation has been cancelled by "
                                                  "the user."))}));
    EXPECT_TRUE(saletest::storedRow("KRCSTIPS", "TRAN", {1052.0}).isEmpty());
    EXPECT_EQ(receipt(), QStringList());
}

// No simulator runs here, so the request file stays where it is. With a time-out of 5 the poll
// stops after 5 - 1 = 4 ticks.
TEST_F(CardDialogTest, ARequestNobodyTakesTimesOutAndIsWithdrawn)
{
    timeOut = 5;
    startWithCards();
    EXPECT_FALSE(authorise(9.99, [this](TwCreditCard& cc) {
        keyIn(cc);
        EXPECT_TRUE(QFileInfo::exists(ccFile("ICVER1.REQ")));
        EXPECT_EQ(pump(cc, 0), 4); // CCTimeOut - 1 ticks
        EXPECT_TRUE(cc.AwaitingAnswer);
        // The request is taken back at the time-out. If it stayed, a processor starting later
        // could still charge a card that the clerk has been told was not charged.
        EXPECT_FALSE(QFileInfo::exists(ccFile("ICVER1.REQ")));
        // The close box is refused while the dialog still awaits; Cancel ends it.
        cc.Close();
        EXPECT_FALSE(cc.tryCloseModal());
        clickButton(cc, QStringLiteral("dxButton2"));
    }));
    EXPECT_EQ(
        boxes(),
        (QStringList{message(QStringLiteral("Error - The credit card request file was never "
                                            "processed.  The credit card has NOT been charged.")),
                     message(QStringLiteral("Credit Card validation has been "
                                            "cancelled by the user."))}));
}

TEST_F(CardDialogTest, ALateAnswerIsLoggedAndReportedAsOutcomeUnknown)
{
    timeOut = 5;
    startWithCards();
    const cardtest::Simulator simulator(ccDir, {QStringLiteral("--delay"), QStringLiteral("600")});
    EXPECT_FALSE(authorise(9.99, [this](TwCreditCard& cc) {
        keyIn(cc);
        // Waits until the simulator has taken the request. If the time-out came earlier, the
        // request would be withdrawn as never processed and no late answer could follow.
        ASSERT_TRUE(cardtest::waitFor([&] { return !QFileInfo::exists(ccFile("ICVER1.REQ")); }));
        pump(cc, 0);
        // The simulator answers after 600 ms, while the ticks without a pause run out long before
        // that. The answer therefore reaches a dialog that has already given up.
        ASSERT_TRUE(cardtest::waitFor([&] { return QFileInfo::exists(ccFile("ICVER1.ANS")); }));
        // OK again finds the late answer first: it is reported and nothing is sent.
        clickButton(cc, QStringLiteral("dxButton1"));
        EXPECT_FALSE(cc.AwaitingAnswer);
        EXPECT_FALSE(cc.Timer1->Enabled());
        EXPECT_FALSE(QFileInfo::exists(ccFile("ICVER1.ANS")));
        EXPECT_FALSE(QFileInfo::exists(ccFile("ICVER1.REQ")));
        clickButton(cc, QStringLiteral("dxButton2"));
    }));
    const QStringList shown = boxes();
    // The order matters: first the time-out, then the notice that an answer file was found, then
    // the unknown outcome quoting the answer, and last the box for Cancel. The late "Y000001" is
    // an approval, yet the dialog does not count it as one and authorise() returns false.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], message(tavro::terminal::unansweredText(false)));
    EXPECT_EQ(shown[1],
              message(QStringLiteral("An answer file currently exists on your system. This answer "
                                     "file will be deleted. Path=")
                      + ccFile("ICVER1.ANS")));
    EXPECT_TRUE(shown[2].startsWith(message(QStringLiteral("Outcome unknown"))));
    EXPECT_TRUE(shown[2].contains(QStringLiteral("\"Y000001\"")));
    // The answer file itself is deleted, so this log is what remains of the late approval for
    // settling the charge by hand.
    EXPECT_TRUE(cardtest::fileBytes(ccFile("cclate.log")).contains("\"Y000001\""));
}

TEST_F(CardDialogTest, AHalfWrittenAnswerIsWaitedFor)
{
    startWithCards();
    const cardtest::Simulator simulator(ccDir, {QStringLiteral("--half"), QStringLiteral("300")});
    EXPECT_TRUE(authorise(9.99, [](TwCreditCard& cc) {
        keyIn(cc);
        // The second half follows after 300 ms, about 15 ticks of 20 ms. More than 5 ticks shows
        // that the dialog kept polling with an unfinished file in place instead of reading it as
        // an answer.
        EXPECT_GT(pump(cc), 5);
    }));
    EXPECT_EQ(boxes(), QStringList{message(QStringLiteral("Accepted: 000001"))});
}

TEST_F(CardDialogTest, AnAnswerLeftHalfWrittenEndsInOutcomeUnknown)
{
    timeOut = 15;
    startWithCards();
    const cardtest::Simulator simulator(ccDir, {QStringLiteral("--half-only")});
    EXPECT_FALSE(authorise(9.99, [this](TwCreditCard& cc) {
        keyIn(cc);
        // The half answer has to be on disk before the ticks start, because they run without a
        // pause and would otherwise use up all 15 before the file appears.
        ASSERT_TRUE(cardtest::waitFor([&] { return QFileInfo::exists(ccFile("ICVER1.ANS")); }));
        pump(cc, 0);
        clickButton(cc, QStringLiteral("dxButton2"));
    }));
    // The text is the one for an unanswered request, not the one saying that the card was not
    // charged: the request was taken, so the dialog cannot know.
    EXPECT_EQ(boxes(), (QStringList{message(tavro::terminal::unansweredText(false)),
                                    message(QStringLiteral("Credit Card validation has been "
                                                           "cancelled by the user."))}));
}

TEST_F(CardDialogTest, CancelWhileWaiting)
{
    startWithCards();
    {
        // Not yet taken: the request is withdrawn and the card was never charged.
        EXPECT_FALSE(authorise(9.99, [this](TwCreditCard& cc) {
            keyIn(cc);
            cc.Timer1Timer();
            clickButton(cc, QStringLiteral("dxButton2"));
            EXPECT_FALSE(QFileInfo::exists(ccFile("ICVER1.REQ")));
        }));
        EXPECT_EQ(boxes(), QStringList{message(QStringLiteral(
                               "Credit Card validation has been cancelled by the user."))});
    }
    // The simulator starts only now, so that it could not take the first request. Its delay of
    // 5000 ms keeps the answer away until after Cancel.
    const cardtest::Simulator simulator(ccDir, {QStringLiteral("--delay"), QStringLiteral("5000")});
    EXPECT_FALSE(authorise(9.99, [this](TwCreditCard& cc) {
        keyIn(cc);
        ASSERT_TRUE(cardtest::waitFor([&] { return !QFileInfo::exists(ccFile("ICVER1.REQ")); }));
        cc.Timer1Timer();
        clickButton(cc, QStringLiteral("dxButton2"));
    }));
    // Once the request has been taken, Cancel shows a second box saying that no answer came. The
    // first half of the test has only the cancel message, because there the request could still be
    // withdrawn.
    EXPECT_EQ(boxes(), (QStringList{message(QStringLiteral(
                                        "Credit Card validation has been cancelled by the user.")),
                                    message(tavro::terminal::unansweredText(false))}));
    // Cancelling must release the exchange even with an answer outstanding, or the next card could
    // not be sent.
    EXPECT_FALSE(tavro::terminal::cardExchange().busy());
}

TEST_F(CardDialogTest, ValidationRefusesWithTheMessagesAndSendsNothing)
{
    startWithCards();
    struct Case
    {
        const char* name;
        QString number, month, year;
        QString text;
    };
    // Each case has one wrong field and is otherwise valid, so the message names the check that
    // failed. Months 13 and 0 lie just outside the range on either side.
    const Case cases[] = {
        {"blank inside the number", "4111 1111", "12", "25",
         "Invalid credit card number.  Try again."},
        {"month 13", card, "13", "25", "Invalid month.  Try again."},
        {"month 0", card, "0", "25", "Invalid month.  Try again."},
        {"year not a number", card, "12", "2x", "Invalid year.  Try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(authorise(9.99, [&](TwCreditCard& cc) {
            keyIn(cc, c.number, c.month, c.year);
            EXPECT_FALSE(cc.AwaitingAnswer);
            EXPECT_FALSE(QFileInfo::exists(ccFile("ICVER1.REQ")));
            clickButton(cc, QStringLiteral("dxButton2"));
        }));
        const QStringList shown = boxes();
        ASSERT_FALSE(shown.isEmpty());
        // Only the first box is compared, since the Cancel that ends each script adds one of its
        // own. The caption here is "Invalid Card", not the usual one, so message() is not used.
        EXPECT_EQ(shown.first(), QStringLiteral("Invalid Card: ") + c.text);
    }
    // An empty number passes, and year 99 too.
    EXPECT_FALSE(authorise(9.99, [this](TwCreditCard& cc) {
        // The number is sent as an empty field, and 01 and 99 become "9901". Passing validation is
        // visible in two ways: the dialog awaits an answer and the request file exists.
        keyIn(cc, QString(), QStringLiteral("01"), QStringLiteral("99"));
        EXPECT_TRUE(cc.AwaitingAnswer);
        EXPECT_EQ(cardtest::fileBytes(ccFile("ICVER1.REQ")),
                  QByteArray(R"("C1","OP1 S1","Tran#1052","","9901","   9.99")") + "\r\n");
        clickButton(cc, QStringLiteral("dxButton2"));
    }));
}

TEST_F(CardDialogTest, ASwipeOfBothTracksFillsTheFieldsAndSendsTheTrackData)
{
    startWithCards(QStringLiteral("CCType=PC\nMID=88123\nLog=1"));
    // Both tracks in one string: the first runs from "%" to "?", the second from ";" to "?". The
    // expiry is written year first, so "2512" has to fill the year field with 25 and the month
    // field with 12.
    const QString swipe
        = QStringLiteral("%B4111111111111111^DOE/JANE^2512101000?;4111111111111111=25121010?");
    EXPECT_FALSE(authorise(9.99, [&](TwCreditCard& cc) {
        cc.eCC->setFocus();
        typeText(cc.eCC, swipe);
        // Enter at the end of the swipe both splits the text into the fields and sends the
        // request; dxButton1 is never clicked.
        pressKey(cc.eCC, VK_RETURN);
        EXPECT_EQ(cc.eCC->Text(), card);
        EXPECT_EQ(cc.eYear->Text(), QStringLiteral("25"));
        EXPECT_EQ(cc.eMonth->Text(), QStringLiteral("12"));
        // The second track keeps its leading ";" and loses the closing "?".
        EXPECT_EQ(cc.Track2, QStringLiteral(";4111111111111111=25121010"));
        EXPECT_TRUE(cc.AwaitingAnswer);
        const QByteArray request = cardtest::fileBytes(ccFile("USER1.INP"));
        // With CCType=PC the request is a record of fixed width, so every field must stay at its
        // offset: the number fills 20 characters from 36, and the expiry follows at 56, month
        // first this time. The track's 26 characters are padded with blanks to 40.
        EXPECT_EQ(request.size(), 258);
        EXPECT_EQ(request.mid(36, 20), QByteArray("4111111111111111    "));
        EXPECT_EQ(request.mid(56, 7), QByteArray("12251 1"));
        EXPECT_EQ(request.mid(80, 40), QByteArray(";4111111111111111=25121010").leftJustified(40));
        // The log keeps neither the number nor the track data.
        const QByteArray log = cardtest::fileBytes(ccFile("cclog.001"));
        // The mask is padded to the full 20 characters, so the logged record keeps the same
        // offsets as the one sent. The track field is blanked over its whole width for the same
        // reason.
        EXPECT_EQ(log.mid(36, 20), QByteArray("*****1111").leftJustified(20));
        EXPECT_FALSE(log.contains("4111111111111111"));
        EXPECT_EQ(log.mid(80, 40), QByteArray(40, ' '));
        clickButton(cc, QStringLiteral("dxButton2"));
    }));
}

TEST_F(CardDialogTest, ASwipeHoldingACommaIsRefused)
{
    startWithCards();
    EXPECT_FALSE(authorise(9.99, [this](TwCreditCard& cc) {
        cc.eCC->setFocus();
        typeText(cc.eCC,
                 QStringLiteral("%B4111111111111111^DOE,JANE^2512?;4111111111111111=2512?"));
        pressKey(cc.eCC, VK_RETURN);
        // The swipe is well formed apart from the comma in the name. Nothing is sent, Swiped stays
        // false and the number field is emptied, so the next swipe does not run on from the old
        // text.
        EXPECT_FALSE(cc.AwaitingAnswer);
        EXPECT_FALSE(cc.Swiped);
        EXPECT_TRUE(cc.eCC->Text().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(ccFile("ICVER1.REQ")));
        clickButton(cc, QStringLiteral("dxButton2"));
    }));
    // value(0) gives an empty string when there was no box, so a missing message fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(boxes().value(0), QStringLiteral("Invalid Card: Invalid card swipe.  Try again."));
}

TEST_F(CardDialogTest, TheCardKeptIsTheOneSentWhateverTheFieldsShowLater)
{
    startWithCards(QStringLiteral("Food=1"));
    const cardtest::Simulator simulator(ccDir, {});
    EXPECT_TRUE(authorise(9.99, [](TwCreditCard& cc) {
        keyIn(cc);
        EXPECT_TRUE(cc.eCC->isReadOnly());
        // Read-only stops typing, but setText still goes through in Qt, so the field now shows
        // another number. The receipt and the stored row must come from the card kept when OK was
        // pressed; "0004" in either would mean that the field was read again.
        cc.eCC->setText(QStringLiteral("5500000000000004"));
        pump(cc);
    }));
    EXPECT_TRUE(receipt().contains(QStringLiteral("CC# *****1111")));
    const tavro::terminal::CardProtection protection(keyFile);
    EXPECT_EQ(protection.unprotectNumber(
                  saletest::storedRow("KRCSTIPS", "TRAN", {1052.0})["CARD"].toString(), 1052),
              card);
}

} // namespace
