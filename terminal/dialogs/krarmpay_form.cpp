// Twkrarmpay: the payment on account form. Terminal layer (dialogs).
#include "terminal/dialogs/krarmpay_form.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/button.h"
#include "platform/vcl/calc_edit.h"
#include "platform/vcl/combo_box.h"
#include "platform/vcl/date_edit.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"
#include "terminal/dosmove.h"
#include "terminal/sale/sale_constants.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/tillbrookdm.h"

#include <QAbstractButton>

#include <algorithm>

Twkrarmpay* krarmpay = nullptr;

namespace {

TLabel* label(TForm* form, const char* name, const char* caption, int top)
{
    auto* l = new TLabel(form, QString::fromLatin1(name), QString::fromLatin1(caption));
    l->setBounds(16, top + 8, 150, 26);
    return l;
}

} // namespace

Twkrarmpay::Twkrarmpay(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("krarmpay"));
    setCaption(QStringLiteral("Payment on Account"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(540, 540);

    Label1 = label(this, "Label1", "Code:", 10);
    lCode = new TLabel(this, QStringLiteral("lCode"));
    lCode->setBounds(170, 18, 350, 26);
    Label2 = label(this, "Label2", "Name:", 46);
    lName = new TLabel(this, QStringLiteral("lName"));
    lName->setBounds(170, 54, 350, 26);
    Label9 = label(this, "Label9", "Balance:", 82);
    lBalance = new TLabel(this, QStringLiteral("lBalance"));
    lBalance->setBounds(170, 90, 350, 26);

    Label8 = label(this, "Label8", "Payment Type:", 126);
    cxComboBox1 = new TComboBox(this, QStringLiteral("cxComboBox1"));
    cxComboBox1->setStyle(csDropDownList);
    cxComboBox1->setBounds(170, 126, 350, 42);
    Label3 = label(this, "Label3", "Amount:", 178);
    cxCurrencyEdit1 = new TCalcEdit(this, QStringLiteral("cxCurrencyEdit1"));
    cxCurrencyEdit1->setDecimalPlaces(2);
    cxCurrencyEdit1->setBounds(170, 178, 200, 42);
    Label4 = label(this, "Label4", "Check#:", 230);
    cxTextEdit1 = new TEdit(this, QStringLiteral("cxTextEdit1"));
    cxTextEdit1->setMaxLength(15);
    cxTextEdit1->setBounds(170, 230, 350, 42);
    Label5 = label(this, "Label5", "Date:", 282);
    cxDateEdit1 = new TDateEdit(this, QStringLiteral("cxDateEdit1"));
    cxDateEdit1->setEnabled(false);
    cxDateEdit1->setTabStop(false);
    cxDateEdit1->setBounds(170, 282, 200, 42);
    Label6 = label(this, "Label6", "Desc.:", 334);
    cxTextEdit2 = new TEdit(this, QStringLiteral("cxTextEdit2"));
    cxTextEdit2->setMaxLength(15);
    cxTextEdit2->setBounds(170, 334, 350, 42);
    Label7 = label(this, "Label7", "Approval:", 386);
    cxTextEdit3 = new TEdit(this, QStringLiteral("cxTextEdit3"));
    cxTextEdit3->setMaxLength(20);
    cxTextEdit3->setBounds(170, 386, 350, 42);

    bYes = new TButton(this, QStringLiteral("bYes"), QStringLiteral("&OK"));
    bYes->setModalResult(mrOk);
    bYes->setBounds(100, 460, 160, 52);
    bNo = new TButton(this, QStringLiteral("bNo"), QStringLiteral("&CANCEL"));
    bNo->setModalResult(mrCancel);
    bNo->setCancel(true);
    bNo->setBounds(280, 460, 160, 52);

    setTabOrder(cxComboBox1, cxCurrencyEdit1);
    setTabOrder(cxCurrencyEdit1, cxTextEdit1);
    setTabOrder(cxTextEdit1, cxTextEdit2);
    setTabOrder(cxTextEdit2, cxTextEdit3);
    setTabOrder(cxTextEdit3, bYes);
    setTabOrder(bYes, bNo);
    DosMove1 = new TDosMove(this, QStringLiteral("DosMove1"));
    DosMove1->setActive(true);
    DosMove1->setOptions(moEnter);
}

Twkrarmpay::~Twkrarmpay()
{
    if (krarmpay == this)
        krarmpay = nullptr;
}

void Twkrarmpay::FormKeyPress(QChar& Key)
{
    TForm::FormKeyPress(Key);
    // Enter moves on to the next field (DosMove1); only on a button does it press it.
    if (Key == QChar(13) && !qobject_cast<QAbstractButton*>(focusWidget()))
        Key = QChar();
}

void Twkrarmpay::PreparePayment(const QString& CustomerCode)
{
    using namespace tavro::terminal;
    using tavro::db::num;
    using tavro::db::str;
    using tavro::db::strAt;
    SaleCore& core = saleCore();
    TtbTable& customers = *dm->tbKRARMAIN;
    if (findOn(customers, QStringLiteral("CODE"), {CustomerCode})) {
        lCode->setCaption(str(customers, "CODE"));
        lName->setCaption(str(customers, "NAME"));
        lBalance->setCaption(
            Format(QStringLiteral("%m"), num(customers, "OPEN_BAL") + num(customers, "CUR_AR")));
    } else {
        lCode->setCaption(CustomerCode);
        lName->setCaption(QString());
        lBalance->setCaption(QString());
    }
    setActiveControl(cxComboBox1);
    cxCurrencyEdit1->setValue(0);
    cxTextEdit1->Clear();
    cxTextEdit2->Clear();
    cxTextEdit3->Clear();
    cxDateEdit1->setDate(Date());

    // The list is built again; the payment type chosen last stays chosen, and
    // the first slot's is offered when there was none.
    const QString chosen = cxComboBox1->Text();
    cxComboBox1->Items()->Clear();
    if (locateStation(core)) {
        const TtbTable& stat = *dm->tbkrcsstat;
        for (int i = 1; i <= tenderSlotCount; ++i) {
            const QString code = strAt(stat, "TN_CODE", i);
            if (tavro::rtl::FilledBeyondBlanks(code, 2))
                cxComboBox1->Items()->Add(code + QStringLiteral(" - ") + strAt(stat, "TN_DESC", i));
        }
    }
    cxComboBox1->setItemIndex(std::max(cxComboBox1->findText(chosen), 0));
}
