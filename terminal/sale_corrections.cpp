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
#include "platform/rtl/numbers.h"
#include "platform/vcl/label.h"
#include "platform/vcl/list_view.h"
#include "platform/vcl/rich_edit.h"
#include "platform/vcl/timer.h"
#include "terminal/sale/line_removal.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/sale_deletion.h"
#include "terminal/sale/sale_discount.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_void.h"
#include "terminal/sale/shared_services.h"
#include "terminal/tillbrookdm.h"
#include "terminal/stored_sale_pick.h"
#include "terminal/twdeleteline.h"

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

void TForm1::DeleteLine()
{
    if (!Context().SaleStarted() || !wDeleteLine)
        return;
    locateSaleHeader(Core());
    TListView* list = wDeleteLine->ListView1;
    list->Items()->Clear();
    for (const DeleteLineEntry& entry : deleteLineEntries(readLines(*dm->tbkrcsbody))) {
        TListItem* item = list->Items()->Add();
        item->setCaption(entry.code);
        item->SubItems()->Add(entry.desc);
        item->SubItems()->Add(entry.quantity);
        item->SubItems()->Add(entry.total);
        item->setData(entry.ref);
    }
    if (wDeleteLine->ShowModal() != mrOk) {
        eMain->SetFocus();
        return;
    }
    const TListItem* selected = list->Selected();
    if (!selected) {
        MessageOk(QStringLiteral("You must select an item, then click OK.  No item was deleted."),
                  QStringLiteral("TavroPOS Message"));
        eMain->SetFocus();
        return;
    }

    const LineRemoval removal = tavro::terminal::DeleteLine(Core(), selected->Data().toDouble());
    switch (removal.kind) {
    case LineRemovalKind::NotFound:
    case LineRemovalKind::Failed:
        eMain->SetFocus();
        return;
    case LineRemovalKind::Tender:
        Tender(removal.chosen.tcode, FloatToStr(-removal.chosen.ext));
        break;
    case LineRemovalKind::ItemReturned: {
        for (const QString& line : removal.receipt)
            RichEdit1->Lines()->Add(line);
        // Each return line pays its own (negative) line tax.
        TtbTable& body = *dm->tbkrcsbody;
        for (const StoredLine& line : removal.returned) {
            if (findOn(body, QStringLiteral("BD_TRAN;BD_REF"), {line.tran, line.ref}))
                CalcLineTax();
        }
        body.setIndexFieldNames(QStringLiteral("BD_TRAN"));
        const TtbTable& head = locateSaleHeader(Core());
        lBalance->setCaption(
            Format(QStringLiteral("%11.2m"), Round2(tavro::db::num(head, "HD_BAL"))));
        lTitle->setCaption(QStringLiteral("Balance:"));
        llines->setCaption(lineCountsCaption(Context().Sale.LineCount, Context().Sale.UnitCount));
        const StoredLine& first = removal.returned.first();
        PoleDisplay(poleItemLine(first.desc, first.quantity, first.ext),
                    poleTotalLine(tavro::db::num(head, "HD_TOTAL")));
        RichEdit1->ScrollToEnd();
        break;
    }
    case LineRemovalKind::Comment:
    case LineRemovalKind::ItemRemoved:
    case LineRemovalKind::Other:
        break;
    }
    // The receipt and the totals are rebuilt from the lines that are left.
    if (Settings().AllowDelete && Context().SaleStarted()) {
        RichEdit1->Lines()->Clear();
        ReloadSale();
        ShowTotals();
    }
    eMain->SetFocus();
}

void TForm1::VoidSale()
{
    if (Context().SaleStarted())
        return;
    const std::optional<PickedSale> picked = pickStoredSale({voidPickFilter(), false});
    if (picked && !picked->found)
        MessageOk(QStringLiteral("The transaction was not found."),
                  QStringLiteral("TavroPOS Message"));
    if (picked && picked->found) {
        tavro::terminal::VoidSale(Core(), picked->tran, [this](double voidTran) {
            // PostZTotals posts the transaction the context names, as the
            // sale of its customer.
            SaleContext& context = Context();
            context.startSale(voidTran);
            try {
                const QString customer
                    = tavro::db::str(locateSaleHeader(Core()), "HD_CODE").trimmed();
                context.setCustomer(customer == QLatin1String("CASH") ? QString() : customer, 1);
                PostZTotals();
            } catch (...) {
                context.finishSale();
                throw;
            }
            context.finishSale();
        });
    }
    eMain->SetFocus();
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

void addDeleteLineFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(
        QStringLiteral("DL"), FunctionNeeds::Sale, [&form](const QString&) { form.DeleteLine(); },
        QStringLiteral("You can not delete a line at this time.  There is no sale started."));
}

void addVoidFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(
        QStringLiteral("VO"), FunctionNeeds::NoSale, [&form](const QString&) { form.VoidSale(); },
        QStringLiteral("You can not Void a sale at this time.  There is a sale started."));
}

} // namespace tavro::terminal
