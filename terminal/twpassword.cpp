// TwPassword: the password box. Terminal layer (shared dialogs).
#include "terminal/twpassword.h"

#include "platform/vcl/button.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"
#include "terminal/dosmove.h"
#include "terminal/sale_services.h"

TwPassword* wPassword = nullptr;

TwPassword::TwPassword(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("wPassword"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setCaption(QStringLiteral("Enter Password"));
    setClientSize(632, 212);

    Label1 = new TLabel(this, QStringLiteral("Label1"), QStringLiteral("Password:"));
    Label1->setAutoSize(false);
    Label1->setBounds(16, 14, 600, 30);

    ePass = new TButtonEdit(this, QStringLiteral("ePass"));
    ePass->setCharCase(ecUpperCase);
    ePass->setPasswordChar(QLatin1Char('*'));
    ePass->setButtonWidth(48);
    ePass->setBounds(16, 56, 600, 48);
    ePass->OnButtonClick = [this] { ePassButtonClick(); };

    bYes = new TButton(this, QStringLiteral("bYes"), QStringLiteral("&OK"));
    bYes->setModalResult(mrOk);
    bYes->setDefault(true);
    bYes->setBounds(132, 140, 176, 52);
    bYes->OnClick = [this] { Cancelled = false; };

    bNo = new TButton(this, QStringLiteral("bNo"), QStringLiteral("&CANCEL"));
    bNo->setModalResult(mrCancel);
    bNo->setCancel(true);
    bNo->setBounds(324, 140, 176, 52);
    bNo->OnClick = [this] { Cancelled = true; };

    DosMove1 = new TDosMove(this, QStringLiteral("DosMove1"));
    DosMove1->setActive(true);
    DosMove1->setOptions(moEnter);
    setActiveControl(ePass);
}

void TwPassword::FormActivate()
{
    Cancelled = false;
}

void TwPassword::ePassButtonClick()
{
    QString value;
    TouchpadPrompt(QStringLiteral("Enter the password"), false, QString(), value, true);
    ePass->setText(value);
}

void TwPassword::FormClose(TCloseAction& Action)
{
    if (Cancelled)
        return;
    if (ePass->Text() != ExpectedPassword) {
        MessageOk(QStringLiteral("You have entered an invalid password."),
                  QStringLiteral("TavroPOS Message"));
        ePass->SetFocus();
        Action = caNone;
    }
}
