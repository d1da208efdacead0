// The sale screen's lookups: the item lookup (F2), the function menu (F5), the
// student lookup of a sale, finding a customer for the sale and a customer's
// purchases, with their function codes. Thin adapters over the lookup dialogs
// and the core (terminal/sale/customer_lookup.h). Terminal layer.
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/db_grid.h"
#include "platform/vcl/group_box.h"
#include "terminal/dialogs/krarlurp_form.h"
#include "terminal/dialogs/krstlkup_form.h"
#include "terminal/dialogs/twcustlookup.h"
#include "terminal/dialogs/twfuncmenu.h"
#include "terminal/dialogs/twitemlookup.h"
#include "terminal/sale/customer_lookup.h"
#include "terminal/sale/function_table.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/tillbrookdm.h"

#include <memory>

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");

// The scanner types into the item box after a lookup, whichever way it ended.
struct BackToItemBox
{
    TForm1& form;
    ~BackToItemBox() { form.eMain->SetFocus(); }
};

// Leaves the item table as the sale reads it whatever the lookup did: unbound
// from the grid and ordered by code again (keeping the row it stands on).
void endItemLookup()
{
    if (wItemLookup)
        wItemLookup->bindSource(nullptr);
    if (dm && dm->tbkrinmain->Active())
        dm->tbkrinmain->setIndexFieldNames(QStringLiteral("Code"));
}

} // namespace

void TForm1::bf2Click()
{
    if (!wItemLookup || !dm)
        return;
    const BackToItemBox focus{*this};
    TtbTable& items = *dm->tbkrinmain;
    bool chosen = false;
    try {
        wItemLookup->bindSource(dm->dsKRINMAIN);
        items.setIndexFieldNames(Settings().LookupSort);
        wItemLookup->prepareSearch();
        items.First();
        wItemLookup->ChosenCode.clear();
        chosen = wItemLookup->ShowModal() == mrOk;
    } catch (...) {
        endItemLookup();
        throw;
    }
    endItemLookup();
    if (chosen && !wItemLookup->ChosenCode.isEmpty())
        AddItem(wItemLookup->ChosenCode, eQuan->Text(), QString(), QStringLiteral("Y"),
                QStringLiteral("Y"), 0);
}

void TForm1::FunctionMenu()
{
    if (!wFuncMenu)
        return;
    const BackToItemBox focus{*this};
    wFuncMenu->prepareSearch();
    wFuncMenu->ChosenFunction.clear();
    if (wFuncMenu->ShowModal() != mrOk)
        return;
    // The chosen code meets its own password, level and sale checks.
    RunFunction(wFuncMenu->ChosenFunction);
}

QString TForm1::StudentLookup(const QString& Caption)
{
    if (!StudentLookupForm)
        StudentLookupForm = wkrstlkup ? wkrstlkup : tavro::vcl::createForm<Twkrstlkup>(this);
    Twkrstlkup& lookup = *StudentLookupForm;
    lookup.prepareSearch();
    lookup.setCaption(Caption);
    lookup.ChosenCode.clear();
    lookup.ShowModal();
    Application->ProcessMessages();
    return lookup.ChosenCode;
}

void TForm1::AssignCustomer()
{
    if (!Context().CustomerCode().isEmpty()) {
        MessageOk(QStringLiteral("There is already a customer assigned to this sale."),
                  messageCaption);
        return;
    }
    if (!wCustLookup || !dm)
        return;
    const BackToItemBox focus{*this};
    wCustLookup->prepareSearch();
    if (wCustLookup->ShowModal() != mrOk || wCustLookup->ChosenCode.isEmpty())
        return;
    const QString code = wCustLookup->ChosenCode;
    TtbTable& customers = *dm->tbKRARMAIN;
    if (!tavro::terminal::findOn(customers, QStringLiteral("CODE"), {code}))
        return; // removed by another terminal meanwhile
    using tavro::db::str;
    if (const auto notice = tavro::terminal::customerFlagNotice(
            str(customers, "FLAG"), str(customers, "FLAG_MESS1"), str(customers, "FLAG_MESS2"),
            str(customers, "FLAG_MESS3"))) {
        MessageOk(notice->text, notice->caption);
        if (notice->refuses)
            return;
    }
    if (!Context().SaleStarted()) {
        if (StartSale(code))
            gbCust->Show();
        return;
    }
    const tavro::terminal::AssignedCustomer assigned
        = tavro::terminal::assignCustomerToSale(Core(), code);
    if (assigned.taxExempt)
        CalcSaleTax();
    for (int i = 0; i < assigned.receiptLines.size(); ++i)
        InsertReceiptLine(tavro::terminal::customerBlockLine + i, assigned.receiptLines[i]);
    ShowPoints();
    gbCust->Show();
}

void TForm1::CustomerPurchases()
{
    if (!wCustLookup || !dm)
        return;
    const BackToItemBox focus{*this};
    wCustLookup->prepareSearch();
    if (wCustLookup->ShowModal() != mrOk || wCustLookup->ChosenCode.isEmpty())
        return;
    tavro::terminal::limitPurchaseHistory(*dm, wCustLookup->ChosenCode);
    std::unique_ptr<Twkrarlurp> purchases(tavro::vcl::createForm<Twkrarlurp>(this));
    purchases->cxGrid1->setDataSource(dm->dsKRINHIST);
    struct End
    {
        Twkrarlurp& form;
        ~End()
        {
            form.cxGrid1->setDataSource(nullptr);
            tavro::terminal::endPurchaseHistory(*dm);
        }
    } end{*purchases};
    purchases->ShowModal();
}

namespace tavro::terminal {

void addLookupFunctionCodes(FunctionTable& table, TForm1& form)
{
    auto add = [&table](const char* code, FunctionNeeds needs, std::function<void()> run) {
        table.add(QString::fromLatin1(code), needs,
                  [run = std::move(run)](const QString&) { run(); });
    };
    add("IL", FunctionNeeds::Anything, [&form] { form.bf2Click(); });
    add("FC", FunctionNeeds::Anything, [&form] { form.AssignCustomer(); });
    add("LP", FunctionNeeds::NoSale, [&form] { form.CustomerPurchases(); });
    add("FU", FunctionNeeds::Anything, [&form] { form.FunctionMenu(); });
    // FX reaches the menu through the F5 button's handler.
    add("FX", FunctionNeeds::Anything, [&form] { form.bf5Click(); });
}

} // namespace tavro::terminal
