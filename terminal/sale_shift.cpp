// The sale screen's functions of the station's shift: operator clock in and out
// (TI, TO), the current sales totals (XT), the Z-out (ZT) and the paid out (PO).
// Each prepares and shows its dialog; the work is in the sale's core
// (terminal/sale/operator_clock, x_totals, z_out, paid_out). Terminal layer.
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "platform/vcl/button_edit.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/dialogs/krcsmpos_form.h"
#include "terminal/dialogs/krcsrset_form.h"
#include "terminal/dialogs/krcsxtee_form.h"
#include "terminal/dialogs/krcsztee_form.h"
#include "terminal/dialogs/krtcclki_form.h"
#include "terminal/sale/paid_out.h"

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");

void showClockDialog(int mode)
{
    if (!krtcclki)
        return;
    krtcclki->ClockMode = mode;
    if (mode == 0)
        krtcclki->SetClockInCaptions();
    else
        krtcclki->SetClockOutCaptions();
    krtcclki->eOper->Clear();
    krtcclki->setActiveControl(krtcclki->eOper);
    krtcclki->ShowModal();
}

} // namespace

void TForm1::ClockIn()
{
    showClockDialog(0);
}

void TForm1::ClockOut()
{
    showClockDialog(1);
}

void TForm1::XTotals()
{
    if (!krcsxtee)
        return;
    krcsxtee->RichEdit1->Clear();
    krcsxtee->eStat->Clear();
    krcsxtee->setActiveControl(krcsxtee->eStat);
    krcsxtee->ShowModal();
}

void TForm1::ZTotals()
{
    if (!GradingLetsGoOn(QStringLiteral("Not all grading questions have been answered.  Would "
                                        "you like to continue?")))
        return;
    if (!krcsztee)
        return;
    // Each edit cleared shows "0" again (the recount).
    for (TButtonEdit* edit : krcsztee->CountEdits())
        edit->Clear();
    krcsztee->RichEdit1->Clear();
    krcsztee->eStat->Clear();
    krcsztee->setActiveControl(krcsztee->eStat);
    krcsztee->ShowModal();
}

void TForm1::PaidOut()
{
    if (!KRCSMPOS)
        return;
    const QString refusal = tavro::terminal::paidOutRefusal(Core());
    if (!refusal.isEmpty()) {
        MessageOk(refusal, messageCaption);
        eMain->SetFocus();
        return;
    }
    const tavro::terminal::PaidOutAccount account = tavro::terminal::defaultPaidOutAccount(Core());
    KRCSMPOS->eAmount->Clear();
    KRCSMPOS->eDesc->Clear();
    KRCSMPOS->eAcct->setText(account.account);
    KRCSMPOS->eDept->setText(account.department);
    KRCSMPOS->setActiveControl(KRCSMPOS->eAmount);
    KRCSMPOS->ShowModal();
}

namespace tavro::terminal {

void addClockFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(QStringLiteral("TI"), FunctionNeeds::Anything,
              [&form](const QString&) { form.ClockIn(); });
    table.add(QStringLiteral("TO"), FunctionNeeds::Anything,
              [&form](const QString&) { form.ClockOut(); });
}

void addXTotalsFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(QStringLiteral("XT"), FunctionNeeds::NoSale,
              [&form](const QString&) { form.XTotals(); });
}

void addZOutFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(QStringLiteral("ZT"), FunctionNeeds::NoSale,
              [&form](const QString&) { form.ZTotals(); });
}

void addPaidOutFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(QStringLiteral("PO"), FunctionNeeds::NoSale,
              [&form](const QString&) { form.PaidOut(); });
}

} // namespace tavro::terminal
