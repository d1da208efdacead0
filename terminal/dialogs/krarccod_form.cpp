// Twkrarccod, "Change Customer Code". Terminal layer (dialogs).
#include "terminal/dialogs/krarccod_form.h"

#include "platform/vcl/button.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"
#include "terminal/dosmove.h"

// Builds the dialog that collects a customer's old and new code. It renames nothing: both fields
// force upper case and start empty, and after mrOk or mrCancel the caller reads their texts and
// acts on them.
Twkrarccod::Twkrarccod(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("wkrarccod"));
    setCaption(QStringLiteral("Change Customer Code"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(560, 210);

    Label1 = new TLabel(this, QStringLiteral("Label1"), QStringLiteral("Old Customer Code:"));
    Label1->setBounds(16, 24, 220, 30);
    txtFrom = new TButtonEdit(this, QStringLiteral("txtFrom"));
    txtFrom->setCharCase(ecUpperCase);
    txtFrom->setButtonWidth(48);
    txtFrom->setBounds(240, 16, 300, 44);
    Label2 = new TLabel(this, QStringLiteral("Label2"), QStringLiteral("New Customer Code:"));
    Label2->setBounds(16, 80, 220, 30);
    txtTo = new TButtonEdit(this, QStringLiteral("txtTo"));
    txtTo->setCharCase(ecUpperCase);
    txtTo->setButtonWidth(48);
    txtTo->setBounds(240, 72, 300, 44);
    // The ellipsis buttons of both codes do nothing.

    bYes = new TButton(this, QStringLiteral("bYes"), QStringLiteral("&OK"));
    bYes->setModalResult(mrOk);
    bYes->setDefault(true);
    bYes->setBounds(110, 142, 160, 52);
    bNo = new TButton(this, QStringLiteral("bNo"), QStringLiteral("&CANCEL"));
    bNo->setModalResult(mrCancel);
    // Ties Escape to this button, so leaving by keyboard gives mrCancel as well.
    bNo->setCancel(true);
    bNo->setBounds(290, 142, 160, 52);
    // The chain links the inner line edits rather than the button edits around them: old code, new
    // code, then OK.
    setTabOrder(txtFrom->lineEdit(), txtTo->lineEdit());
    setTabOrder(txtTo->lineEdit(), bYes);

    DosMove1 = new TDosMove(this, QStringLiteral("DosMove1"));
    DosMove1->setActive(true);
    DosMove1->setOptions(moEnter);
    // Comes after txtFrom is created, and makes the old code the first thing typed.
    setActiveControl(txtFrom);
}
