// The sale screen's stored sales: open orders saved and found again (F11, F12,
// SO, CQ, FO), a stored sale shown again on the receipt (ReloadSale) and a
// closed sale reprinted (RP). Thin methods over the core's work in
// terminal/sale/open_orders and stored_receipt. Terminal layer (TForm1).
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "platform/vcl/button_edit.h"
#include "platform/vcl/group_box.h"
#include "platform/vcl/label.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/sale/open_orders.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/stored_receipt.h"

#include <QColor>

using namespace tavro::terminal;

void TForm1::SaveOrder()
{
    const std::optional<SavedOrder> saved = tavro::terminal::SaveOrder(Core());
    if (!saved)
        return;
    FinishSale(false, false);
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
    if (!rebuilt)
        return false;
    RichEdit1->Lines()->Clear();
    for (const QString& line : rebuilt->lines)
        RichEdit1->Lines()->Add(line);
    if (rebuilt->customerSale)
        gbCust->Show();
    llines->setCaption(lineCountsCaption(rebuilt->lineCount, rebuilt->unitCount));
    lTitle->setFontColor(Qt::red);
    lBalance->setFontColor(Qt::red);
    lTitle->setCaption(QStringLiteral("Balance"));
    return true;
}

namespace tavro::terminal {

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
