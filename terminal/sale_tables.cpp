// The sale screen's restaurant tables (function code TA): the floor plan is
// shown, a free table starts a sale seated there, a taken table brings its sale
// back to the screen. Terminal layer (TForm1's table section).
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/format.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/dialogs/krremtab_form.h"
#include "terminal/sale/restaurant_tables.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/tillbrookdm.h"

void TForm1::AssignTable()
{
    if (!Core().UseTables)
        return;
    if (!KRREMTAB)
        KRREMTAB = tavro::vcl::createForm<TKRREMTAB>(this);
    KRREMTAB->TableResult = 0;
    KRREMTAB->TableCode.clear();
    KRREMTAB->BuildTableMap();
    KRREMTAB->ShowModal();
    const QString code = KRREMTAB->TableCode;
    // A plan closed without a pick starts nothing.
    if (KRREMTAB->TableResult == 1)
        TakeUpTable(code);
    else if (KRREMTAB->TableResult == 2)
        SeatNewSale(code);
    eMain->SetFocus();
}

void TForm1::TakeUpTable(const QString& Code)
{
    using tavro::terminal::TableState;
    const tavro::terminal::TableStatus status = tavro::terminal::tableStatus(Code);
    // The table's sale was closed since the plan was drawn: never bring a
    // closed invoice back.
    const auto closed = [this, &Code] {
        tavro::terminal::freeTable(Code);
        const QString text
            = QStringLiteral("The sale at table ") + Code + QStringLiteral(" has been closed.");
        if (Context().SaleStarted()) {
            MessageOk(text, QStringLiteral("TavroPOS Message"));
            return;
        }
        if (MessageYesNo(
                text + QStringLiteral(" Would you like to start a new sale at this table?"),
                QStringLiteral("TavroPOS Question"), QStringLiteral("&Yes"), QStringLiteral("&No"))
            == mrYes)
            SeatNewSale(Code);
    };
    switch (status.state) {
    case TableState::Taken:
        break;
    case TableState::Free:
        SeatNewSale(Code);
        return;
    case TableState::Closed:
        closed();
        return;
    case TableState::Missing:
        MessageOk(QStringLiteral("There transaction was not found."),
                  QStringLiteral("Error finding transaction"));
        tavro::terminal::freeTable(Code);
        return;
    case TableState::Unknown:
        return;
    }

    if (!tavro::terminal::takeUpTableSale(Core(), status.tran)) {
        closed();
        return;
    }
    ReloadSale();
    const double balance = tavro::db::num(tavro::terminal::locateSaleHeader(Core()), "HD_BAL");
    ShowBalance(QStringLiteral("Balance"), balance, tavro::terminal::BalanceColour::Red);
    AddReceiptLines({QString(), Format(QStringLiteral("Balance %11.2m"), balance), QString()});
    RichEdit1->ScrollToEnd();
}

void TForm1::SeatNewSale(const QString& Code)
{
    tavro::terminal::SaleState& sale = Context().Sale;
    if (Context().SaleStarted())
        return;
    sale.TableAssigned = true;
    sale.TableCode = Code;
    // A sale that is not started seats nothing: the next sale must not take
    // this table.
    if (!StartSale(QStringLiteral("CASH"))) {
        sale.TableAssigned = false;
        sale.TableCode.clear();
    }
}

namespace tavro::terminal {

void addTableFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(QStringLiteral("TA"), FunctionNeeds::Anything,
              [&form](const QString&) { form.AssignTable(); });
}

} // namespace tavro::terminal
