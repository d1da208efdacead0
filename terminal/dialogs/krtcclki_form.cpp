// Tkrtcclki: the operator clock in and out dialog. Terminal layer (dialogs).
#include "terminal/dialogs/krtcclki_form.h"

#include "platform/rtl/clock.h"
#include "platform/vcl/button.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/date_edit.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"
#include "platform/vcl/time_edit.h"
#include "terminal/dosmove.h"
#include "terminal/sale/operator_clock.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale_services.h"

// Asks for the operator password and clocks the operator in or out. The caller sets ClockMode and
// the matching captions before showing the form. OK passes the password to clockOperator and shows
// the outcome as a message, and CanClose then tells FormClose whether the dialog may go. The date
// and time boxes are for display and are not read back.
Tkrtcclki* krtcclki = nullptr;

Tkrtcclki::Tkrtcclki(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("krtcclki"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(520, 244);

    Label1 = new TLabel(this, QStringLiteral("Label1"), QStringLiteral("Operator Password:"));
    Label1->setBounds(16, 20, 210, 30);
    eOper = new TButtonEdit(this, QStringLiteral("eOper"));
    eOper->setCharCase(ecUpperCase);
    eOper->setPasswordChar(QLatin1Char('*'));
    eOper->setButtonWidth(48);
    eOper->setBounds(230, 14, 274, 44);
    eOper->OnButtonClick = [this] { eOperButtonClick(); };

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

    bYes = new TButton(this, QStringLiteral("bYes"), QStringLiteral("&OK"));
    // The button asks for a close with mrOk on each press, even when the password is refused. It
    // is FormClose that holds the dialog open then.
    bYes->setModalResult(mrOk);
    bYes->setBounds(90, 186, 160, 48);
    bYes->OnClick = [this] { bYesClick(); };

    bNo = new TButton(this, QStringLiteral("bNo"), QStringLiteral("&CANCEL"));
    bNo->setModalResult(mrCancel);
    bNo->setCancel(true);
    bNo->setBounds(270, 186, 160, 48);
    bNo->OnClick = [this] { bNoClick(); };

    setTabOrder(eOper, bYes);
    setTabOrder(bYes, bNo);

    DosMove1 = new TDosMove(this, QStringLiteral("DosMove1"));
    DosMove1->setActive(true);
    DosMove1->setOptions(moEnter);
}

Tkrtcclki::~Tkrtcclki()
{
    // The end of a run deletes the forms; the global must not outlive this one.
    if (krtcclki == this)
        krtcclki = nullptr;
}

// Changes only the texts. ClockMode decides what OK does, so the two must be set to agree.
void Tkrtcclki::SetClockInCaptions()
{
    Label2->setCaption(QStringLiteral("Date In:"));
    Label3->setCaption(QStringLiteral("Time In:"));
    setCaption(QStringLiteral("Operator Clock In"));
}

void Tkrtcclki::SetClockOutCaptions()
{
    Label2->setCaption(QStringLiteral("Date Out:"));
    Label3->setCaption(QStringLiteral("Time Out:"));
    setCaption(QStringLiteral("Operator Clock Out"));
}

// Runs on each activation, so a form that is kept and shown again does not display an old time.
void Tkrtcclki::FormActivate()
{
    // Display only: the rows take the moment OK is pressed.
    cxDateEdit1->setDate(Date());
    cxTimeEdit1->setTime(Time());
}

void Tkrtcclki::eOperButtonClick()
{
    QString value;
    // A password: the keypad echoes it masked as the box does.
    TouchpadPrompt(QStringLiteral("Enter the operator password."), false, QString(), value, true);
    eOper->setText(value);
}

// Clocks the operator and reports the outcome, whether it succeeded or not. Only an outcome that
// clockDone accepts lets the dialog close.
void Tkrtcclki::bYesClick()
{
    // Kept closed until the change is stored, so a failing write keeps the dialog.
    CanClose = false;
    namespace core = tavro::terminal;
    // A ClockMode of 1 clocks out; any other value clocks in.
    const core::ClockOutcome outcome = core::clockOperator(
        core::saleCore(), ClockMode == 1 ? core::ClockMode::Out : core::ClockMode::In,
        eOper->Text());
    MessageOk(core::clockMessage(outcome), QStringLiteral("TavroPOS Message"));
    if (core::clockDone(outcome)) {
        CanClose = true;
        return;
    }
    // After a refusal the cursor goes back to the password box for another try.
    eOper->SetFocus();
}

void Tkrtcclki::bNoClick()
{
    // Cancelling needs no stored change, so the close is allowed at once.
    CanClose = true;
}

// Turns a close down with caNone while CanClose is false, whatever asked for it.
void Tkrtcclki::FormClose(TCloseAction& Action)
{
    if (!CanClose)
        Action = caNone;
}
