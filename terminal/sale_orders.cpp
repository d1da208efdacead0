// The sale screen's stored sales: open orders saved and found again (F11, F12,
// SO, CQ, FO), a stored sale shown again on the receipt (ReloadSale) and a
// closed sale reprinted (RP). Thin methods over the core's work in
// terminal/sale/open_orders and stored_receipt. Terminal layer (TForm1).
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "platform/db/field_access.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/group_box.h"
#include "platform/vcl/rich_edit.h"
#include "platform/vcl/timer.h"
#include "terminal/sale/open_orders.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/stored_receipt.h"
#include "terminal/stored_sale_pick.h"
#include "terminal/tillbrookdm.h"

using namespace tavro::terminal;

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");

// The Find Order list of the accepted station: its own sales only when its
// VIEW_STAT says so. False when no station is accepted (told).
bool stationPick(TForm1& form, const QString& type, bool history, StoredSalePick& pick)
{
    if (!locateStation(form.Core())) {
        form.MessageOk(QStringLiteral("Enter a valid station first."), messageCaption);
        form.eStat->SetFocus();
        return false;
    }
    const bool ownOnly = tavro::db::str(*dm->tbkrcsstat, "VIEW_STAT") == QLatin1String("Y");
    pick.filter = storedSaleFilter(type, ownOnly, form.Context().StationCode());
    pick.historyButton = history;
    return true;
}

} // namespace

void TForm1::SaveOrder()
{
    const std::optional<SavedOrder> saved = tavro::terminal::SaveOrder(Core());
    if (!saved)
        return;
    if (saved->clearStation) {
        eStat->Clear();
        eStat->setEnabled(true);
    }
    if (saved->enterOperator)
        ClearOperator();
    else
        eMain->SetFocus();
}

void TForm1::ReloadSale()
{
    if (Context().SaleStarted())
        ShowStoredSale(Context().Tran());
}

bool TForm1::ShowStoredSale(double Tran)
{
    const std::optional<RebuiltReceipt> rebuilt = tavro::terminal::ReloadSale(Core(), Tran);
    if (rebuilt && rebuilt->customerSale)
        gbCust->Show();
    return rebuilt.has_value();
}

void TForm1::FindOrder()
{
    StoredSalePick pick;
    if (Context().SaleStarted() || !stationPick(*this, QStringLiteral("O"), false, pick))
        return;
    if (const std::optional<PickedSale> picked = pickStoredSale(pick)) {
        const std::optional<RebuiltReceipt> order = TakeUpOrder(Core(), picked->tran);
        if (order && order->customerSale)
            gbCust->Show();
        RichEdit1->ScrollToEnd();
    }
    eMain->SetFocus();
}

void TForm1::ReprintSale()
{
    StoredSalePick pick;
    if (!stationPick(*this, QStringLiteral("I"), true, pick))
        return;
    const std::optional<PickedSale> picked = pickStoredSale(pick);
    if (picked) {
        // The views go back to the current files whatever the reprint does.
        struct BackToCurrent
        {
            bool history;
            ~BackToCurrent()
            {
                if (history)
                    backToCurrentSales();
            }
        } back{picked->history};
        if (picked->found && tavro::terminal::ReprintSale(Core(), picked->tran))
            Timer2->setEnabled(true);
    }
    eMain->SetFocus();
}

namespace tavro::terminal {

void addReprintFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(QStringLiteral("RP"), FunctionNeeds::Anything,
              [&form](const QString&) { form.ReprintSale(); });
}

void addOpenOrderFunctionCodes(FunctionTable& table, TForm1& form)
{
    const QString noSale
        = QStringLiteral("You can not Save at this time.  There is no sale started.");
    table.add(
        QStringLiteral("SO"), FunctionNeeds::Sale, [&form](const QString&) { form.SaveOrder(); },
        noSale);
    table.add(
        QStringLiteral("CQ"), FunctionNeeds::Sale, [&form](const QString&) { form.SaveOrder(); },
        noSale);
    table.add(
        QStringLiteral("FO"), FunctionNeeds::NoSale, [&form](const QString&) { form.FindOrder(); },
        QStringLiteral("You can not Find at this time.  There is a sale started."));
}

} // namespace tavro::terminal
