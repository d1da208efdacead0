// TwCreditCard: the modal dialog "Credit Card Information" that authorises one
// card payment before the caller records it: the card is swiped on a
// keyboard-wedge reader, typed, or keyed on the manual wizard; the request goes
// to the card-authorisation program and its answer is polled for once a second.
// The caller (a card tender, a payment on account) prepares it with Prepare and
// reads Approved and ApprovalText afterwards. Terminal layer (dialogs).
//
//            OK or a swipe           approving answer
//   entry ------------------> waiting ----------------> closed (Approved)
//     ^  (refused entry         |  |  refusing answer
//     |   stays here)           |  +-------------------> entry (another try)
//     |                         |  time-out: the request withdrawn, or its
//     +---- Cancel -------------+  outcome unknown -----> timed out (Cancel or OK)
//   Cancel closes from every state with Approved false.
#pragma once

#include "platform/vcl/form.h"
#include "terminal/sale/card_authorisation.h"

class TButton;
class TCalcEdit;
class TDosMove;
class TEdit;
class TLabel;
class TProgressBar;
class TTimer;

class TwCreditCard : public TForm
{
    Q_OBJECT

public:
    explicit TwCreditCard(QWidget* parent = nullptr);
    ~TwCreditCard() override;

    TLabel* Label1;
    TLabel* Label2;
    TEdit* eCC;
    TLabel* Label3;
    TEdit* eMonth;
    TLabel* Label5;
    TEdit* eYear;
    TLabel* Label6;
    TLabel* Label4;
    TCalcEdit* eAmount;
    TButton* dxButton1; // OK
    TButton* dxButton2; // Cancel
    TButton* dxButton3; // Manual
    TLabel* lMessage;
    TProgressBar* ProgressBar1;
    TTimer* Timer1;
    TDosMove* DosMove1;

    // The caller's preparation before ShowModal: the buttons shown, the swipe
    // and track-2 text emptied, not approved, the progress hidden, the card
    // fields emptied, the amount shown and the card field active. `what`
    // describes the sale and the amount; nothing is read from a table's row.
    void Prepare(const tavro::terminal::CardAuthorisation& what);

    // --- the result, and the state of one showing
    bool Approved = false;
    QString ApprovalText;
    QString SwipeBuffer;
    bool Swiped = false;
    QString Track2;
    bool AwaitingAnswer = false;

    void dxButton1Click();
    void dxButton2Click();
    void dxButton3Click();
    void Timer1Timer();

protected:
    void FormCreate() override;
    void FormKeyPress(QChar& Key) override;
    void FormClose(TCloseAction& Action) override;

private:
    // The swipe capture of one key (FormKeyPress).
    void swipeKey(QChar& Key);
    // Entry: OK and Manual shown, the waiting line and bar hidden.
    void showEntry();
    void showWaiting();
    void refuseEntry(const QString& text, TEdit* focus);
    tavro::terminal::CardEntry entry() const;

    tavro::terminal::CardAuthorisation m_what;
    // The card as the last request sent it.
    tavro::terminal::CardEntry m_sent;
    // Ticks since the request went out (the bar shows them; it starts at 1).
    int m_ticks = 0;
    // This showing has a request out (or timed out); Cancel then withdraws it.
    // Another request of the station (a tip) is never this dialog's to withdraw.
    bool m_requestOut = false;
};

extern TwCreditCard* wCreditCard;
