// The sale screen's corrections of the running sale: deleting the sale (F4,
// DS), discounting it (F6, DI) and deleting a line (DL). Each is a thin method
// over its work in the sale's core (terminal/sale/sale_deletion, sale_discount,
// line_removal) that shows what came back. Terminal layer (TForm1).
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/format.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/label.h"
#include "platform/vcl/rich_edit.h"
#include "platform/vcl/timer.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/sale_deletion.h"
#include "terminal/sale/sale_discount.h"
#include "terminal/sale/sale_rows.h"

#include <QColor>

using namespace tavro::terminal;

void TForm1::DeleteSale()
{
    if (const std::optional<bool> print = tavro::terminal::DeleteSale(Core())) {
        FinishSale(*print, false);
        Timer2->setEnabled(true);
        if (Settings().ScreenMode != QLatin1String("Y"))
            LoadPanel(QStringLiteral("default.tpp"));
    }
    eMain->SetFocus();
}

void TForm1::DiscountSale()
{
    const std::optional<DiscountDone> done = tavro::terminal::DiscountSale(Core());
    if (done)
        eMain->Clear();
    eMain->SetFocus();
    if (!done)
        return;
    CalcSaleTax();
    const TtbTable& head = locateSaleHeader(Core());
    const double balance = tavro::db::num(head, "HD_BAL");
    lTitle->setFontColor(Qt::red);
    lBalance->setFontColor(Qt::red);
    lTitle->setCaption(QStringLiteral("Balance"));
    RichEdit1->Lines()->Add(Format(QStringLiteral("Balance              %11.2m"), balance));
    lBalance->setCaption(Format(QStringLiteral("%11.2m"), balance));
    if (done->line)
        PoleDisplay(discountPoleLine(done->line->quantity, done->line->ext, done->line->desc),
                    poleTotalLine(tavro::db::num(head, "HD_TOTAL")));
}

namespace tavro::terminal {

void addDeleteSaleFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(
        QStringLiteral("DS"), FunctionNeeds::Sale, [&form](const QString&) { form.DeleteSale(); },
        QStringLiteral("There is no sale started so there is no sale to remove."));
}

void addDiscountFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(
        QStringLiteral("DI"), FunctionNeeds::Sale, [&form](const QString&) { form.DiscountSale(); },
        QStringLiteral("There is no sale started so a discount can not be made."));
}

} // namespace tavro::terminal
