// The sale screen's customer work: customer maintenance, the change of a
// customer code and the reward points shown for the sale's customer, with
// their function codes. Thin adapters over the customer dialogs and the core
// (terminal/sale/customer_code_change.h, customer_rewards.cpp). Terminal layer.
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "platform/db/tbtable.h"
#include "platform/rtl/numbers.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/label.h"
#include "terminal/dialogs/krarccod_form.h"
#include "terminal/dialogs/krarmcst_form.h"
#include "terminal/sale/customer_code_change.h"
#include "terminal/sale/function_table.h"
#include "terminal/sale/sale_steps.h"
#include "terminal/tillbrookdm.h"

#include <memory>

namespace {

// The scanner types into the item box after the customer work, however it ended.
struct BackToItemBox
{
    TForm1& form;
    ~BackToItemBox() { form.eMain->SetFocus(); }
};

// The data module's views of the tables a code change writes read the change.
void refreshRenamedTables()
{
    if (!dm)
        return;
    for (TtbTable* table :
         {dm->tbKRARMAIN, dm->tbKRARINVS, dm->tbkrcshead, dm->tbKRCSHHST, dm->tbKRINHIST,
          dm->tbKRARINFO, dm->tbKRARLONG, dm->tbKRCRHIST, dm->tbKRRMHEAD}) {
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
    }
}

} // namespace

void TForm1::MaintainCustomer(const QString& Code)
{
    if (!Krarmcst)
        return;
    const BackToItemBox focus{*this};
    TKrarmcst& form = *Krarmcst;
    form.RequestedCode = Code;
    form.Activated = false;
    // Changes left from the last showing are dropped.
    for (TtbTable* table : {form.MainTable, form.tbKRARINFO, form.tbKRARCONT}) {
        if (table->Active() && (table->State() == dsEdit || table->State() == dsInsert))
            table->Cancel();
    }
    form.ShowModal();
    // The code of the customer shown goes back to the caller; the running sale's
    // customer is the sale's own and does not change here.
    MaintainedCustomer = form.RequestedCode;
    if (dm && dm->tbKRARMAIN->Active())
        dm->tbKRARMAIN->Refresh();
}

bool TForm1::MaintainCustomerFromLookup(const QString& Code, QString& Shown)
{
    if (!FunctionAllowed(QStringLiteral("MC")))
        return false;
    MaintainCustomer(Code);
    Shown = MaintainedCustomer;
    return true;
}

void TForm1::ChangeCustomerCode()
{
    const BackToItemBox focus{*this};
    std::unique_ptr<Twkrarccod> dialog(tavro::vcl::createForm<Twkrarccod>(this));
    if (dialog->ShowModal() != mrOk)
        return;
    const QString oldCode = dialog->txtFrom->Text();
    const QString newCode = dialog->txtTo->Text();
    dialog.reset();
    tavro::terminal::CodeChangeResult result;
    try {
        result = tavro::terminal::changeCustomerCode(Core(), oldCode, newCode);
    } catch (...) {
        refreshRenamedTables(); // every table is as it was; the views read it again
        throw;
    }
    refreshRenamedTables();
    if (result != tavro::terminal::CodeChangeResult::Changed) {
        const tavro::terminal::CodeChangeMessage message
            = tavro::terminal::codeChangeMessage(result);
        MessageOk(message.text, message.caption);
    }
}

void TForm1::ShowPoints()
{
    if (!Core().CustomerRewards)
        return;
    lPointslbl->Show();
    lPoints->Show();
    const double points = tavro::terminal::CustomerPoints(Core(), Context().CustomerCode());
    lPoints->setCaption(IntToStr(static_cast<qint64>(points)));
}

namespace tavro::terminal {

void addCustomerFunctionCodes(FunctionTable& table, TForm1& form)
{
    // MC maintains customers from an empty customer code.
    table.add(QStringLiteral("MC"), FunctionNeeds::Anything,
              [&form](const QString&) { form.MaintainCustomer(QString()); });
    table.add(QStringLiteral("CC"), FunctionNeeds::NoSale,
              [&form](const QString&) { form.ChangeCustomerCode(); });
}

} // namespace tavro::terminal
