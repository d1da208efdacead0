// The sale screen's corrections: deleting the running sale (F4, DS),
// discounting it (F6, DI), deleting one of its lines (DL), and voiding a stored
// transaction (VO). Each is a thin method over its work in the sale's core
// (terminal/sale/sale_deletion, sale_discount, line_removal, sale_void) that
// keeps the focus, the post-sale clearing and the start page. Terminal layer
// (TForm1).
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "platform/vcl/button_edit.h"
#include "platform/vcl/list_view.h"
#include "platform/vcl/rich_edit.h"
#include "platform/vcl/timer.h"
#include "terminal/sale/line_removal.h"
#include "terminal/sale/sale_deletion.h"
#include "terminal/sale/sale_discount.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_void.h"
#include "terminal/stored_sale_pick.h"
#include "terminal/tillbrookdm.h"
#include "terminal/twdeleteline.h"

using namespace tavro::terminal;

// Connects the sale corrections to the form and to their function codes. Each method leaves the
// change of the data to the function of the same name in tavro::terminal, then brings the screen
// into line and, once past its opening checks, returns the focus to eMain. The functions at the
// end register DS, DI, DL and VO through addFormCode, each with the sale state it needs and a
// refusal text.
void TForm1::DeleteSale()
{
    // The qualified name is needed: inside the class, plain DeleteSale means this method. A false
    // result leaves timer and panel alone.
    if (tavro::terminal::DeleteSale(Core())) {
        Timer2->setEnabled(true);
        if (Settings().ScreenMode != QLatin1String("Y"))
            LoadPanel(QStringLiteral("default.tpp"));
    }
    eMain->SetFocus();
}

void TForm1::DiscountSale()
{
    // The entry is cleared only when the discount was made; otherwise the typed text stays.
    if (tavro::terminal::DiscountSale(Core()))
        eMain->Clear();
    eMain->SetFocus();
}

void TForm1::DeleteLine()
{
    if (!Context().SaleStarted() || !wDeleteLine)
        return;
    locateSaleHeader(Core());
    TListView* list = wDeleteLine->ListView1;
    // The dialog is kept between calls, so the rows of its last showing must go first.
    list->Items()->Clear();
    for (const DeleteLineEntry& entry : deleteLineEntries(readLines(*dm->tbkrcsbody))) {
        TListItem* item = list->Items()->Add();
        item->setCaption(entry.code);
        item->SubItems()->Add(entry.desc);
        item->SubItems()->Add(entry.quantity);
        item->SubItems()->Add(entry.total);
        // The row carries the line's ref, which identifies it for the removal, so two lines with
        // the same code stay distinct.
        item->setData(entry.ref);
    }
    if (wDeleteLine->ShowModal() != mrOk) {
        eMain->SetFocus();
        return;
    }
    const TListItem* selected = list->Selected();
    // OK can be pressed with no row selected, so this case is caught before the selection is used.
    if (!selected) {
        MessageOk(QStringLiteral("You must select an item, then click OK.  No item was deleted."),
                  QStringLiteral("TavroPOS Message"));
        eMain->SetFocus();
        return;
    }

    const LineRemoval removal = tavro::terminal::DeleteLine(Core(), selected->Data().toDouble());
    // Removing a line can close the whole sale, and the screen then follows the same steps as
    // after DeleteSale.
    if (removal.saleClosed) {
        Timer2->setEnabled(true);
        if (Settings().ScreenMode != QLatin1String("Y"))
            LoadPanel(QStringLiteral("default.tpp"));
    }
    RichEdit1->ScrollToEnd();
    eMain->SetFocus();
}

void TForm1::VoidSale()
{
    if (Context().SaleStarted())
        return;
    // There are three outcomes: no pick ends quietly, a pick that was not found gives the message,
    // and a found one is voided.
    const std::optional<PickedSale> picked = pickStoredSale({voidPickFilter(), false});
    if (picked && !picked->found)
        MessageOk(QStringLiteral("The transaction was not found."),
                  QStringLiteral("TavroPOS Message"));
    if (picked && picked->found)
        tavro::terminal::VoidSale(Core(), picked->tran);
    eMain->SetFocus();
}

namespace tavro::terminal {

namespace {

// Each correction is one code whose handler is one method of the form.
void addFormCode(FunctionTable& table, TForm1& form, const QString& code, FunctionNeeds needs,
                 void (TForm1::*method)(), const QString& refusal)
{
    // The handler ignores the text passed to it and holds the form by reference, so the form must
    // outlive the table.
    table.add(
        code, needs, [&form, method](const QString&) { (form.*method)(); }, refusal);
}

} // namespace

void addDeleteSaleFunctionCodes(FunctionTable& table, TForm1& form)
{
    addFormCode(table, form, QStringLiteral("DS"), FunctionNeeds::Sale, &TForm1::DeleteSale,
                QStringLiteral("There is no sale started so there is no sale to remove."));
}

void addDiscountFunctionCodes(FunctionTable& table, TForm1& form)
{
    addFormCode(table, form, QStringLiteral("DI"), FunctionNeeds::Sale, &TForm1::DiscountSale,
                QStringLiteral("There is no sale started so a discount can not be made."));
}

void addDeleteLineFunctionCodes(FunctionTable& table, TForm1& form)
{
    addFormCode(
        table, form, QStringLiteral("DL"), FunctionNeeds::Sale, &TForm1::DeleteLine,
        QStringLiteral("You can not delete a line at this time.  There is no sale started."));
}

// VO alone needs that no sale is running, since it works on a stored transaction.
void addVoidFunctionCodes(FunctionTable& table, TForm1& form)
{
    addFormCode(table, form, QStringLiteral("VO"), FunctionNeeds::NoSale, &TForm1::VoidSale,
                QStringLiteral("You can not Void a sale at this time.  There is a sale started."));
}

} // namespace tavro::terminal
