// The sale screen's stored sales: open orders saved and found again (F11, F12,
// SO, CQ, FO), a stored sale shown again on the receipt (ReloadSale) and a
// closed sale reprinted (RP). Thin methods over the core's work in
// terminal/sale/open_orders and stored_receipt. Terminal layer (TForm1).
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "platform/vcl/group_box.h"
#include "platform/vcl/label.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/sale/stored_receipt.h"

#include <QColor>

using namespace tavro::terminal;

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
