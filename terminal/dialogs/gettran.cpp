// TwGetTran: the tip dialog. Terminal layer (dialogs).
#include "terminal/dialogs/gettran.h"

#include "platform/vcl/button.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"
#include "terminal/dosmove.h"
#include "terminal/sale_services.h"

#include <QLineEdit>

// Builds the tip dialog in code and lets either number be typed or entered on the touch keypad.
// Each field's button runs its handler, which goes through askNumber to TouchpadPrompt and puts
// the answer back into the field. OK and Cancel end the dialog with mrOk or mrCancel, and the
// texts stay in txtTran and txtTip for the caller to read.
TwGetTran* wGetTran = nullptr;

namespace {

// The keypad's number replaces the field's text; a cancelled keypad leaves it.
void askNumber(TButtonEdit* field, const QString& caption)
{
    // Value starts empty, and an empty value afterwards means there is no answer to take over.
    // With 12 in the field, a keypad answer of 45 leaves 45, not 1245.
    QString value;
    TouchpadPrompt(caption, true, QString(), value);
    if (!value.isEmpty())
        field->setText(value);
}

} // namespace

TwGetTran::TwGetTran(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("wGetTran"));
    setCaption(QStringLiteral("Enter Tip Info."));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(480, 200);

    Label1 = new TLabel(this, QStringLiteral("Label1"), QStringLiteral("Enter Transaction#:"));
    Label1->setBounds(16, 22, 200, 26);
    txtTran = new TButtonEdit(this, QStringLiteral("txtTran"));
    txtTran->setCharCase(ecUpperCase);
    txtTran->setButtonWidth(48);
    txtTran->setText(QStringLiteral("0"));
    txtTran->setBounds(220, 14, 244, 44);
    // The field is a child of this form, so the captured pointer is valid for as long as its
    // button can be clicked.
    txtTran->OnButtonClick = [this] { txtTranPropertiesButtonClick(); };

    Label2 = new TLabel(this, QStringLiteral("Label2"), QStringLiteral("Tip Amount:"));
    Label2->setBounds(16, 78, 200, 26);
    txtTip = new TButtonEdit(this, QStringLiteral("txtTip"));
    txtTip->setCharCase(ecUpperCase);
    txtTip->setButtonWidth(48);
    txtTip->setText(QStringLiteral("0"));
    txtTip->setBounds(220, 70, 244, 44);
    txtTip->OnButtonClick = [this] { txtTipPropertiesButtonClick(); };

    dxButton11 = new TButton(this, QStringLiteral("dxButton11"), QStringLiteral("&OK"));
    dxButton11->setModalResult(mrOk);
    dxButton11->setBounds(70, 136, 160, 48);
    bNo = new TButton(this, QStringLiteral("bNo"), QStringLiteral("&Cancel"));
    bNo->setModalResult(mrCancel);
    bNo->setCancel(true);
    bNo->setBounds(250, 136, 160, 48);

    // Focus runs from the transaction number to the tip, then to OK and Cancel.
    setTabOrder(txtTran, txtTip);
    setTabOrder(txtTip, dxButton11);
    setTabOrder(dxButton11, bNo);
    DosMove1 = new TDosMove(this, QStringLiteral("DosMove1"));
    DosMove1->setActive(true);
    DosMove1->setOptions(moEnter);
}

TwGetTran::~TwGetTran()
{
    // The global is cleared only by the instance it names, so destroying a second dialog leaves
    // the pointer to the first intact.
    if (wGetTran == this)
        wGetTran = nullptr;
}

void TwGetTran::FormShow()
{
    // The "0" is selected, so the first digit typed replaces it.
    txtTran->SetFocus();
    txtTran->lineEdit()->selectAll();
}

void TwGetTran::txtTranPropertiesButtonClick()
{
    askNumber(txtTran, QStringLiteral("Enter the transaction number."));
}

void TwGetTran::txtTipPropertiesButtonClick()
{
    askNumber(txtTip, QStringLiteral("Enter the tip amount."));
}
