// Tkrgllkup, the general-ledger account lookup. Terminal layer (dialogs).
#include "terminal/dialogs/krgllkup_form.h"

#include "platform/vcl/button.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"

Tkrgllkup* krgllkup = nullptr;

Tkrgllkup::Tkrgllkup(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("krgllkup"));
    setCaption(QStringLiteral("General Ledger Account Lookup"));
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(640, 480);
    Label1 = new TLabel(this, QStringLiteral("Label1"), QStringLiteral("Search:"));
    Label1->setBounds(12, 16, 90, 30);
    eSearch = new TEdit(this, QStringLiteral("eSearch"));
    eSearch->setCharCase(ecUpperCase);
    eSearch->setBounds(104, 10, 250, 40);
    bOK = new TButton(this, QStringLiteral("bOK"), QStringLiteral("&OK"));
    bOK->setModalResult(mrOk);
    bOK->setDefault(true);
    bOK->setBounds(150, 420, 160, 48);
    bCancel = new TButton(this, QStringLiteral("bCancel"), QStringLiteral("&Cancel"));
    bCancel->setModalResult(mrCancel);
    bCancel->setCancel(true);
    bCancel->setBounds(330, 420, 160, 48);
}

Tkrgllkup::~Tkrgllkup()
{
    if (krgllkup == this)
        krgllkup = nullptr;
}
