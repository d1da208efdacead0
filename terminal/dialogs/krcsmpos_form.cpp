// TKRCSMPOS, the paid-out dialog. Terminal layer (dialogs).
#include "terminal/dialogs/krcsmpos_form.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/numbers.h"
#include "platform/vcl/button.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"
#include "terminal/dialogs/krgllkup_form.h"
#include "terminal/dosmove.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale_services.h"
#include "terminal/tillbrookdm.h"

#include <QKeyEvent>

TKRCSMPOS* KRCSMPOS = nullptr;

TKRCSMPOS::TKRCSMPOS(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("KRCSMPOS"));
    setCaption(QStringLiteral("Paid Out"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(600, 300);

    Label1 = new TLabel(this, QStringLiteral("Label1"), QStringLiteral("Paid Out Amount:"));
    Label1->setBounds(16, 20, 230, 30);
    eAmount = new TButtonEdit(this, QStringLiteral("eAmount"));
    eAmount->setButtonWidth(48);
    eAmount->setBounds(250, 14, 334, 44);
    eAmount->OnButtonClick = [this] { eAmountButtonClick(); };

    Label2 = new TLabel(this, QStringLiteral("Label2"), QStringLiteral("Paid Out Description:"));
    Label2->setBounds(16, 76, 230, 30);
    eDesc = new TButtonEdit(this, QStringLiteral("eDesc"));
    eDesc->setMaxLength(25);
    eDesc->setButtonWidth(48);
    eDesc->setBounds(250, 70, 334, 44);
    eDesc->OnButtonClick = [this] { eDescButtonClick(); };

    Label3 = new TLabel(this, QStringLiteral("Label3"), QStringLiteral("Expense Account:"));
    Label3->setBounds(16, 132, 230, 30);
    eAcct = new TEdit(this, QStringLiteral("eAcct"));
    eAcct->setCharCase(ecUpperCase);
    eAcct->setMaxLength(10);
    eAcct->setBounds(250, 126, 150, 44);
    Label4 = new TLabel(this, QStringLiteral("Label4"), QStringLiteral("-"));
    Label4->setBounds(406, 132, 14, 30);
    eDept = new TEdit(this, QStringLiteral("eDept"));
    eDept->setCharCase(ecUpperCase);
    eDept->setMaxLength(5);
    eDept->setBounds(424, 126, 160, 44);

    dxButton1 = new TButton(this, QStringLiteral("dxButton1"), QStringLiteral("&Browse"));
    dxButton1->setBounds(424, 178, 160, 44);
    dxButton1->OnClick = [this] { dxButton1Click(); };

    bYes = new TButton(this, QStringLiteral("bYes"), QStringLiteral("&OK"));
    bYes->setModalResult(mrOk);
    bYes->setBounds(130, 238, 160, 48);
    bYes->OnClick = [this] { bYesClick(); };
    bNo = new TButton(this, QStringLiteral("bNo"), QStringLiteral("&CANCEL"));
    bNo->setModalResult(mrCancel);
    bNo->setCancel(true);
    bNo->setBounds(310, 238, 160, 48);

    setTabOrder(eAmount, eDesc);
    setTabOrder(eDesc, eAcct);
    setTabOrder(eAcct, eDept);
    // Enter walks the entry to OK; the lookup is reached by its button.
    setTabOrder(eDept, bYes);
    setTabOrder(bYes, bNo);
    setTabOrder(bNo, dxButton1);

    DosMove1 = new TDosMove(this, QStringLiteral("DosMove1"));
    DosMove1->setActive(true);
    DosMove1->setOptions(moEnter);
}

TKRCSMPOS::~TKRCSMPOS()
{
    if (KRCSMPOS == this)
        KRCSMPOS = nullptr;
}

void TKRCSMPOS::FormCreate()
{
    // Nothing is kept from one run to the next; PaidOut fills the entry each time.
    eAmount->Clear();
    eDesc->Clear();
}

void TKRCSMPOS::keyPressEvent(QKeyEvent* event)
{
    // Enter moves on to the next field (DosMove1); a button presses only when it
    // has the focus itself. The account and department boxes must not pass it
    // on to OK, which would record the paid out before the entry is complete.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    TForm::keyPressEvent(event);
}

void TKRCSMPOS::eAmountButtonClick()
{
    QString value;
    TouchpadPrompt(QStringLiteral("Enter the amount of the paid out."), true, QString(), value);
    eAmount->setText(value);
}

void TKRCSMPOS::eDescButtonClick()
{
    QString value;
    TouchpadPrompt(QStringLiteral("Enter the description of the paid out."), false, QString(),
                   value);
    eDesc->setText(value);
}

void TKRCSMPOS::dxButton1Click()
{
    if (!krgllkup)
        return;
    TtbTable& accounts = *dm->tbKRGLACCT;
    // An empty search stands on the first account.
    if (accounts.Active())
        accounts.First();
    krgllkup->prepareSearch();
    if (krgllkup->ShowModal() != mrOk)
        return;
    if (!accounts.Active() || accounts.IsEmpty())
        return;
    eAcct->setText(FloatToStr(tavro::db::num(accounts, "ACCT_NUM")));
    eDept->setText(tavro::db::str(accounts, "ACCT_DEPT"));
    // The entry is complete: Enter now records it.
    setActiveControl(bYes);
}

void TKRCSMPOS::bYesClick()
{
    // The dialog closes after OK in every case, a refusal included.
    PostPaidOut();
}

void TKRCSMPOS::PostPaidOut()
{
    tavro::terminal::SaleCore& core = tavro::terminal::saleCore();
    const std::optional<tavro::terminal::PaidOutPosted> posted = tavro::terminal::PostPaidOut(
        core, {eAmount->Text(), eDesc->Text(), eAcct->Text(), eDept->Text()});
    if (!posted)
        return;
    m_receipt = posted->receipt;
    if (posted->print)
        PrintPaidOutReceipt();
    MessageOk(QStringLiteral("Paid Out is complete."), QStringLiteral("TavroPOS Message"));
}

void TKRCSMPOS::PrintPaidOutReceipt()
{
    tavro::terminal::PrintPaidOutReceipt(tavro::terminal::saleCore(), m_receipt);
}
