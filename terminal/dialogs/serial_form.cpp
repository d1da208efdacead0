// TwSerial: the serial number entry. Terminal layer (dialogs).
#include "terminal/dialogs/serial_form.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/vcl/button.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/keys.h"
#include "platform/vcl/label.h"
#include "platform/vcl/list_box.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/serials.h"
#include "terminal/sale_services.h"
#include "terminal/tillbrookdm.h"

#include <cstdlib>

TwSerial* wSerial = nullptr;

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");

// HD_STORE of the running sale; the serials of another store are not this
// sale's stock.
QString saleStore()
{
    using namespace tavro::terminal;
    if (!hasSaleCore() || !saleCore().context().SaleStarted())
        return {};
    return tavro::db::str(locateSaleHeader(saleCore()), "HD_STORE");
}

} // namespace

TwSerial::TwSerial(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("wSerial"));
    setCaption(QStringLiteral("Enter Serial Numbers"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(560, 420);

    Label1 = new TLabel(this, QStringLiteral("Label1"), QStringLiteral("Enter Serial Number:"));
    Label1->setBounds(16, 22, 210, 30);
    eSerial = new TButtonEdit(this, QStringLiteral("eSerial"));
    eSerial->setButtonWidth(48);
    eSerial->setBounds(232, 14, 312, 44);
    // Enter adds the number, as the default button does: a scanner sends one
    // number and Enter at a time.
    eSerial->OnKeyDown = [this](int& key, TShiftState) {
        if (key == VK_RETURN) {
            key = 0;
            bYes->Click();
        }
    };

    Label2 = new TLabel(this, QStringLiteral("Label2"), QStringLiteral("Item:"));
    Label2->setBounds(16, 74, 210, 30);
    lItem = new TLabel(this, QStringLiteral("lItem"));
    lItem->setBounds(232, 74, 312, 30);
    lCount = new TLabel(this, QStringLiteral("lCount"));
    lCount->setBounds(232, 110, 312, 30);

    lbSerials = new TListBox(this, QStringLiteral("lbSerials"));
    lbSerials->setEnabled(false);
    lbSerials->setBounds(16, 148, 528, 196);

    bYes = new TButton(this, QStringLiteral("bYes"), QStringLiteral("&Add"));
    bYes->setDefault(true);
    bYes->setBounds(16, 356, 160, 48);
    bYes->OnClick = [this] { bYesClick(); };

    dxButton1 = new TButton(this, QStringLiteral("dxButton1"), QStringLiteral("&Remove"));
    dxButton1->setBounds(200, 356, 160, 48);

    bNo = new TButton(this, QStringLiteral("bNo"), QStringLiteral("&Cancel"));
    bNo->setCancel(true);
    bNo->setBounds(384, 356, 160, 48);
    bNo->OnClick = [this] { bNoClick(); };

    setTabOrder(eSerial, bYes);
    setTabOrder(bYes, dxButton1);
    setTabOrder(dxButton1, bNo);
    setActiveControl(eSerial);
}

TwSerial::~TwSerial()
{
    if (wSerial == this)
        wSerial = nullptr;
}

void TwSerial::showCount()
{
    lCount->setCaption(
        tavro::terminal::serialCountCaption(lbSerials->Items()->Count(), std::abs(NeededCount)));
}

void TwSerial::bYesClick()
{
    using namespace tavro::terminal;
    const QString number = eSerial->Text();
    // A blank entry names no piece, not even of a return.
    if (number.trimmed().isEmpty()) {
        eSerial->Clear();
        eSerial->SetFocus();
        return;
    }
    if (lbSerials->Items()->IndexOf(number) >= 0) {
        MessageOk(QStringLiteral("The serial number that you entered is already in your list. "
                                 "Try again."),
                  messageCaption);
        eSerial->Clear();
        eSerial->SetFocus();
        return;
    }
    const SerialCheck check
        = checkSerial(lookupSerial(lItem->Caption(), number, saleStore()), NeededCount);
    switch (check) {
    case SerialCheck::Accepted:
        lbSerials->Items()->Add(number);
        break;
    case SerialCheck::Reserved:
        MessageOk(QStringLiteral("The serial number that you entered is reserved for another "
                                 "sale. Please try again."),
                  messageCaption);
        break;
    case SerialCheck::Missing:
        MessageOk(QStringLiteral("The serial number that you entered does not exist. Please "
                                 "try again."),
                  messageCaption);
        break;
    }
    eSerial->Clear();
    eSerial->SetFocus();
    showCount();
    if (check == SerialCheck::Accepted && lbSerials->Items()->Count() == std::abs(NeededCount)) {
        Complete = true;
        Close();
    }
}

void TwSerial::bNoClick()
{
    Complete = false;
    Close();
}

void TwSerial::FormClose(TCloseAction& Action)
{
    if (lbSerials->Items()->Count() >= std::abs(NeededCount))
        return;
    if (MessageYesNo(QStringLiteral("Are you sure that you want to cancel adding this item to "
                                    "the sale?"),
                     messageCaption, QStringLiteral("&Yes"), QStringLiteral("&No"))
        != 6)
        Action = caNone;
}
