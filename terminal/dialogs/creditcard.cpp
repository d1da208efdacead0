// TwCreditCard: card capture, validation, the request and the answer poll.
// Terminal layer (dialogs).
#include "terminal/dialogs/creditcard.h"

#include "platform/rtl/numbers.h"
#include "platform/vcl/button.h"
#include "platform/vcl/calc_edit.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/fc_button_group.h"
#include "platform/vcl/fc_shape_btn.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"
#include "platform/vcl/progress_bar.h"
#include "platform/vcl/timer.h"
#include "terminal/dialogs/manualcard.h"
#include "terminal/dosmove.h"
#include "terminal/sale/card_exchange.h"
#include "terminal/sale/card_swipe.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale_services.h"

#include <QAbstractButton>

#include <algorithm>

TwCreditCard* wCreditCard = nullptr;

using namespace tavro::terminal;

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");
const QString invalidCaption = QStringLiteral("Invalid Card");

bool digitsOnly(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

TwCreditCard::TwCreditCard(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("wCreditCard"));
    setCaption(QStringLiteral("Credit Card Information"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(560, 330);
    setKeyPreview(true);

    Label1 = new TLabel(this, QStringLiteral("Label1"),
                        QStringLiteral("Swipe credit card now or enter credit card information"));
    Label1->setBounds(16, 14, 530, 26);
    Label2 = new TLabel(this, QStringLiteral("Label2"), QStringLiteral("Credit Card:"));
    Label2->setBounds(16, 62, 140, 26);
    eCC = new TEdit(this, QStringLiteral("eCC"));
    eCC->setBounds(160, 54, 300, 42);

    Label3 = new TLabel(this, QStringLiteral("Label3"), QStringLiteral("Expiration:"));
    Label3->setBounds(16, 114, 140, 26);
    eMonth = new TEdit(this, QStringLiteral("eMonth"));
    eMonth->setMaxLength(2);
    eMonth->setBounds(160, 106, 56, 42);
    Label5 = new TLabel(this, QStringLiteral("Label5"), QStringLiteral("/"));
    Label5->setBounds(222, 114, 12, 26);
    eYear = new TEdit(this, QStringLiteral("eYear"));
    eYear->setMaxLength(2);
    eYear->setBounds(238, 106, 56, 42);
    Label6 = new TLabel(this, QStringLiteral("Label6"), QStringLiteral("Month/Year"));
    Label6->setBounds(304, 114, 140, 26);

    Label4 = new TLabel(this, QStringLiteral("Label4"), QStringLiteral("Amount:"));
    Label4->setBounds(16, 166, 140, 26);
    eAmount = new TCalcEdit(this, QStringLiteral("eAmount"));
    eAmount->setReadOnly(true);
    eAmount->setFocusPolicy(Qt::NoFocus);
    eAmount->setDecimalPlaces(2);
    eAmount->setBounds(160, 158, 160, 42);

    dxButton1 = new TButton(this, QStringLiteral("dxButton1"), QStringLiteral("OK"));
    dxButton1->setBounds(40, 262, 150, 52);
    dxButton1->OnClick = [this] { dxButton1Click(); };
    dxButton2 = new TButton(this, QStringLiteral("dxButton2"), QStringLiteral("Cancel"));
    dxButton2->setCancel(true);
    // Enter never cancels a wait; Esc and a press of the button do.
    dxButton2->setAutoDefault(false);
    dxButton2->setBounds(205, 262, 150, 52);
    dxButton2->OnClick = [this] { dxButton2Click(); };
    dxButton3 = new TButton(this, QStringLiteral("dxButton3"), QStringLiteral("Manual"));
    dxButton3->setBounds(370, 262, 150, 52);
    dxButton3->OnClick = [this] { dxButton3Click(); };

    lMessage = new TLabel(this, QStringLiteral("lMessage"),
                          QStringLiteral("Waiting for response . . ."));
    lMessage->setBounds(16, 212, 300, 26);
    lMessage->Hide();
    ProgressBar1 = new TProgressBar(this, QStringLiteral("ProgressBar1"));
    ProgressBar1->setBounds(320, 214, 224, 22);
    ProgressBar1->Hide();

    Timer1 = new TTimer(this, QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setEnabled(false);
    Timer1->OnTimer = [this] { Timer1Timer(); };

    setTabOrder(eCC, eMonth);
    setTabOrder(eMonth, eYear);
    setTabOrder(eYear, dxButton1);
    DosMove1 = new TDosMove(this, QStringLiteral("DosMove1"));
    DosMove1->setActive(true);
    DosMove1->setOptions(moEnter);
}

TwCreditCard::~TwCreditCard()
{
    if (wCreditCard == this)
        wCreditCard = nullptr;
}

void TwCreditCard::FormCreate()
{
    setKeyPreview(true);
}

void TwCreditCard::Prepare(const CardAuthorisation& what)
{
    m_what = what;
    Timer1->setEnabled(false);
    dxButton1->Show();
    dxButton2->Show();
    dxButton3->Show();
    SwipeBuffer.clear();
    Track2.clear();
    Approved = false;
    ApprovalText.clear();
    AwaitingAnswer = false;
    m_requestOut = false;
    ProgressBar1->Hide();
    lMessage->Hide();
    Swiped = false;
    for (TEdit* field : {eCC, eMonth, eYear}) {
        field->setReadOnly(false);
        field->Clear();
    }
    eAmount->setValue(what.amount);
    setActiveControl(eCC);
}

CardEntry TwCreditCard::entry() const
{
    CardEntry card;
    card.number = eCC->Text();
    card.expYear = eYear->Text();
    card.expMonth = eMonth->Text();
    card.swiped = Swiped;
    card.swipe = SwipeBuffer;
    card.track2 = Track2;
    return card;
}

void TwCreditCard::showEntry()
{
    for (TEdit* field : {eCC, eMonth, eYear})
        field->setReadOnly(false);
    dxButton1->Show();
    dxButton2->Show();
    dxButton3->Show();
    lMessage->Hide();
    ProgressBar1->Hide();
}

void TwCreditCard::showWaiting()
{
    // The card sent stays as it was sent while its answer is awaited.
    for (TEdit* field : {eCC, eMonth, eYear})
        field->setReadOnly(true);
    // Cancel stays, so a wait can be given up at any time.
    dxButton1->Hide();
    dxButton3->Hide();
    lMessage->Show();
    ProgressBar1->Show();
}

void TwCreditCard::refuseEntry(const QString& text, TEdit* focus)
{
    MessageOk(text, invalidCaption);
    focus->SetFocus();
}

void TwCreditCard::FormKeyPress(QChar& Key)
{
    TForm::FormKeyPress(Key);
    swipeKey(Key);
    // Enter moves on to the next field (DosMove1); only on a button does it press it.
    if (Key == QChar(13) && !qobject_cast<QAbstractButton*>(focusWidget()))
        Key = QChar();
}

void TwCreditCard::swipeKey(QChar& Key)
{
    if (Key == QLatin1Char('%')) {
        SwipeBuffer.clear();
        Swiped = true;
    }
    if (!Swiped)
        return;
    if (Key != QChar(13)) {
        SwipeBuffer += Key;
        return;
    }
    if (AwaitingAnswer)
        return;
    if (!swipeIsSafe(SwipeBuffer)) {
        // Never sent: such characters would move the request's fields.
        SwipeBuffer.clear();
        Track2.clear();
        Swiped = false;
        eCC->Clear();
        eMonth->Clear();
        eYear->Clear();
        Key = QChar();
        refuseEntry(QStringLiteral("Invalid card swipe.  Try again."), eCC);
        return;
    }
    if (const auto fields = parseSwipe(SwipeBuffer)) {
        SwipeBuffer = fields->buffer;
        Track2 = fields->track2;
        eCC->setText(fields->number);
        eYear->setText(fields->expYear);
        eMonth->setText(fields->expMonth);
    }
    Key = QChar(); // the swipe's Enter has done its work
    dxButton1Click();
}

void TwCreditCard::dxButton1Click()
{
    if (!digitsOnly(eCC->Text())) {
        eMonth->Clear();
        eYear->Clear();
        refuseEntry(QStringLiteral("Invalid credit card number.  Try again."), eCC);
        return;
    }
    int month = 0;
    if (!TryStrToInt(eMonth->Text(), month) || month < 1 || month > 12) {
        refuseEntry(QStringLiteral("Invalid month.  Try again."), eMonth);
        return;
    }
    int year = 0;
    if (!TryStrToInt(eYear->Text(), year)) {
        refuseEntry(QStringLiteral("Invalid year.  Try again."), eYear);
        return;
    }
    if (Swiped && !swipeIsSafe(SwipeBuffer)) {
        SwipeBuffer.clear();
        Track2.clear();
        Swiped = false;
        refuseEntry(QStringLiteral("Invalid card swipe.  Try again."), eCC);
        return;
    }
    showWaiting();
    AwaitingAnswer = true;
    m_sent = entry();
    if (sendCardRequest(saleCore(), m_what, m_sent) != CardSend::Sent) {
        AwaitingAnswer = false;
        showEntry();
        eCC->SetFocus();
        return;
    }
    m_requestOut = true;
    m_ticks = 1;
    ProgressBar1->setMax(std::max(saleCore().settings().CCTimeOut, 1));
    ProgressBar1->setPosition(m_ticks);
    Timer1->setEnabled(true);
}

void TwCreditCard::dxButton2Click()
{
    AwaitingAnswer = false;
    Timer1->setEnabled(false);
    QString outcome;
    CardExchange& exchange = cardExchange();
    const bool waiting = exchange.busy();
    try {
        if (m_requestOut) {
            const CardExchange::Abandoned left = exchange.abandon(saleCore().settings());
            if (left.lateAnswer)
                outcome = lateAnswerText(*left.lateAnswer, false);
            else if (waiting && !left.withdrawn)
                outcome = unansweredText(false);
        }
    } catch (const std::exception& e) {
        saleCore().screen().HandleException(e);
    }
    m_requestOut = false;
    MessageOk(QStringLiteral("Credit Card validation has been cancelled by the user."),
              messageCaption);
    if (!outcome.isEmpty())
        MessageOk(outcome, messageCaption);
    Approved = false;
    setModalResult(mrCancel);
}

void TwCreditCard::dxButton3Click()
{
    if (!wManual)
        return;
    wManual->Prepare();
    if (wManual->ShowModal() != mrOk)
        return;
    eCC->setText(wManual->eValue->Text());
    const TfcShapeBtn* month = wManual->fcButtonGroup1->Selected();
    const TfcShapeBtn* year = wManual->fcButtonGroup2->Selected();
    eMonth->setText(month ? month->Caption() : QString());
    eYear->setText(year ? year->Caption().mid(2, 2) : QString());
    dxButton1Click();
}

void TwCreditCard::Timer1Timer()
{
    Timer1->setEnabled(false);
    ++m_ticks;
    ProgressBar1->setPosition(m_ticks);
    SaleCore& core = saleCore();
    CardExchange& exchange = cardExchange();
    try {
        const CardExchange::Answer answer = exchange.poll(core.settings());
        if (answer.state == CardExchange::AnswerState::Ready) {
            AwaitingAnswer = false;
            m_requestOut = false;
            const CardVerdict verdict
                = judgeCardAnswer(cardFormatOf(core.settings().CCType), answer.line);
            if (verdict.approved) {
                ApprovalText = verdict.text;
                core.screen().AddReceiptLines(approvalReceiptLines(m_sent.number, ApprovalText));
                MessageOk(QStringLiteral("Accepted: ") + ApprovalText, messageCaption);
                keepTipPreauthorisation(core, m_what, m_sent);
                Approved = true;
                setModalResult(mrOk);
                return;
            }
            Approved = false;
            MessageOk(verdict.text, messageCaption);
            showEntry();
            return;
        }
        if (m_ticks < ProgressBar1->Max()) {
            Timer1->setEnabled(true);
            return;
        }
        // Time-out: the timer stays off and AwaitingAnswer set, so only Cancel
        // or a new OK leaves this state.
        const CardExchange::Abandoned left = exchange.abandon(core.settings());
        if (left.lateAnswer)
            MessageOk(lateAnswerText(*left.lateAnswer, false), messageCaption);
        else if (left.withdrawn)
            MessageOk(QStringLiteral("Error - The credit card request file was never processed.  "
                                     "The credit card has NOT been charged."),
                      messageCaption);
        else
            MessageOk(unansweredText(false), messageCaption);
        showEntry();
    } catch (const std::exception& e) {
        // An answer that cannot be read: back to entry, where Cancel ends it.
        core.screen().HandleException(e);
        showEntry();
    }
}

void TwCreditCard::FormClose(TCloseAction& Action)
{
    if (AwaitingAnswer)
        Action = caNone;
}
