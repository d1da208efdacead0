// Tkrcslgin: the station login and logout dialog; the shift row itself is the
// core's (terminal/sale/station_shift.h). Terminal layer (dialogs).
#include "terminal/dialogs/krcslgin_form.h"

#include "platform/rtl/clock.h"
#include "platform/vcl/button.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/date_edit.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"
#include "platform/vcl/time_edit.h"
#include "terminal/dosmove.h"
#include "terminal/sale/station_shift.h"
#include "terminal/sale_services.h"

Tkrcslgin* krcslgin = nullptr;

using tavro::terminal::ShiftChange;
using tavro::terminal::ShiftOutcome;

Tkrcslgin::Tkrcslgin(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("krcslgin"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(520, 300);

    Label1 = new TLabel(this, QStringLiteral("Label1"), QStringLiteral("Enter Station Code:"));
    Label1->setBounds(16, 20, 200, 30);
    eStat = new TButtonEdit(this, QStringLiteral("eStat"));
    eStat->setCharCase(ecUpperCase);
    eStat->setButtonWidth(48);
    eStat->setBounds(230, 14, 274, 44);
    eStat->OnButtonClick = [this] { eStatButtonClick(); };

    Label2 = new TLabel(this, QStringLiteral("Label2"), QStringLiteral("Date In:"));
    Label2->setBounds(16, 76, 200, 30);
    cxDateEdit1 = new TDateEdit(this, QStringLiteral("cxDateEdit1"));
    cxDateEdit1->setEnabled(false);
    cxDateEdit1->setTabStop(false);
    cxDateEdit1->setBounds(230, 70, 274, 44);

    Label3 = new TLabel(this, QStringLiteral("Label3"), QStringLiteral("Time In:"));
    Label3->setBounds(16, 132, 200, 30);
    cxTimeEdit1 = new TTimeEdit(this, QStringLiteral("cxTimeEdit1"));
    cxTimeEdit1->setEnabled(false);
    cxTimeEdit1->setTabStop(false);
    cxTimeEdit1->setBounds(230, 126, 274, 44);

    Label4 = new TLabel(this, QStringLiteral("Label4"), QStringLiteral("Starting Cash:"));
    Label4->setBounds(16, 188, 200, 30);
    eStartCash = new TButtonEdit(this, QStringLiteral("eStartCash"));
    eStartCash->setButtonWidth(48);
    eStartCash->setBounds(230, 182, 274, 44);
    eStartCash->OnButtonClick = [this] { eStartCashButtonClick(); };

    bYes = new TButton(this, QStringLiteral("bYes"), QStringLiteral("&OK"));
    bYes->setModalResult(mrOk);
    bYes->setBounds(90, 240, 160, 48);
    bYes->OnClick = [this] { bYesClick(); };

    bNo = new TButton(this, QStringLiteral("bNo"), QStringLiteral("&CANCEL"));
    bNo->setModalResult(mrCancel);
    bNo->setCancel(true);
    bNo->setBounds(270, 240, 160, 48);
    bNo->OnClick = [this] { bNoClick(); };

    setTabOrder(eStat, eStartCash);
    setTabOrder(eStartCash, bYes);
    setTabOrder(bYes, bNo);

    DosMove1 = new TDosMove(this, QStringLiteral("DosMove1"));
    DosMove1->setActive(true);
    DosMove1->setOptions(moEnter);
}

Tkrcslgin::~Tkrcslgin()
{
    // The end of a run deletes the forms; the global must not outlive this one.
    if (krcslgin == this)
        krcslgin = nullptr;
}

void Tkrcslgin::FormActivate()
{
    cxDateEdit1->setDate(Date());
    cxTimeEdit1->setTime(Time());
}

void Tkrcslgin::eStatButtonClick()
{
    QString value;
    TouchpadPrompt(QStringLiteral("Enter the station code."), false, QString(), value);
    eStat->setText(value);
}

void Tkrcslgin::eStartCashButtonClick()
{
    QString value;
    TouchpadPrompt(QStringLiteral("Enter the cash amount."), true, QString(), value);
    eStartCash->setText(value);
}

void Tkrcslgin::refuse(const QString& text, bool clearStation)
{
    MessageOk(text, QStringLiteral("TavroPOS Message"));
    if (clearStation)
        eStat->Clear();
    CanClose = false;
    eStat->SetFocus();
}

void Tkrcslgin::bYesClick()
{
    // Kept closed until the change is stored, so a failing write keeps the dialog.
    CanClose = false;
    const ShiftChange change = LoginMode == 0 ? ShiftChange::LogIn : ShiftChange::LogOut;
    switch (tavro::terminal::changeShift(change, eStat->Text(), eStartCash->Text())) {
    case ShiftOutcome::Done:
        CanClose = true;
        break;
    case ShiftOutcome::InvalidStation:
        refuse(QStringLiteral("You have entered an invalid station."), false);
        break;
    case ShiftOutcome::AlreadyIn:
        refuse(QStringLiteral("The station that you have entered is already logged in."), false);
        break;
    case ShiftOutcome::AlreadyOut:
        refuse(QStringLiteral("The station that you have selected has already been logged out."),
               true);
        break;
    case ShiftOutcome::NotIn:
        refuse(QStringLiteral("The station that you have selected has not been logged in."), true);
        break;
    }
}

void Tkrcslgin::bNoClick()
{
    CanClose = true;
}

void Tkrcslgin::FormClose(TCloseAction& Action)
{
    if (!CanClose)
        Action = caNone;
}
