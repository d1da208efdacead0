// Open orders. Terminal layer (the sale's core).
#include "terminal/sale/open_orders.h"

#include "platform/db/field_access.h"
#include "platform/db/filter_parser.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/textfile.h"
#include "terminal/sale/receipt_finish.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/sale_constants.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_finish.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/sale_tax.h"
#include "terminal/sale/sale_totals.h"
#include "terminal/sale/shared_services.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

using namespace tavro::db;

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");
const QString errorCaption = QStringLiteral("TavroPOS Error");

} // namespace

// A null `taxLines` leaves out the whole tax block, while a pointer to an empty list still adds
// its closing empty line, so the caller passes null when the station prints no tax detail.
QStringList depositReceiptLines(const DepositAmounts& amounts, const QStringList* taxLines,
                                const QString& taxLabel, bool ccFood)
{
    QStringList lines;
    if (taxLines)
        lines << *taxLines << QString();
    lines << subtotalAndTaxLines(amounts.total, amounts.tax, taxLabel);
    if (ccFood) {
        // A tip receipt leaves Tip and Total as blanks to be filled in by hand, so neither the
        // tendered amount nor the balance appears on it.
        lines << Format(QStringLiteral("Amount         %11.2m"), amounts.total)
              << QStringLiteral("Tip        _______________")
              << QStringLiteral("Total      _______________");
    } else {
        // The balance is the header's own figure rounded to the cent, not total less tendered
        // worked out here: with HD_TOTAL 20, HD_TEND 5 and HD_BAL 15 the three lines show 20.00,
        // 5.00 and 15.00.
        lines << Format(QStringLiteral("Total          %11.2m"), amounts.total)
              << Format(QStringLiteral("Tendered       %11.2m"), amounts.tend)
              << Format(QStringLiteral("Balance        %11.2m"), Round2(amounts.bal));
    }
    return lines;
}

// The match is exact, so a lower-case "y", a padded "Y " or an empty setting all end up as Never.
DepositPrint depositPrint(const QString& askDepositReceipt)
{
    if (askDepositReceipt == QLatin1String("Y"))
        return DepositPrint::Ask;
    if (askDepositReceipt == QLatin1String("P"))
        return DepositPrint::Now;
    return DepositPrint::Never;
}

// Steps run in a fixed order: station rules, receipt text, printing, drawer, and only then
// FinishSale, because the receipt and the amounts come from the sale while it is still running.
// None is also returned, without a message, when no sale has started.
std::optional<SavedOrder> SaveOrder(SaleCore& core)
{
    if (!core.context().SaleStarted())
        return std::nullopt;
    SaleScreen& screen = core.screen();
    const TerminalSettings& settings = core.settings();
    // Without a station row none of the station's switches apply: the ALLOW_OSALE test is skipped
    // and the clear, operator and tax flags stay false.
    const bool station = locateStation(core);
    const TtbTable& stat = *dm->tbkrcsstat;
    if (station && str(stat, "ALLOW_OSALE") == QLatin1String("N")) {
        screen.MessageOk(
            QStringLiteral("You are not allowed to have open orders for this station."),
            messageCaption);
        return std::nullopt;
    }
    SavedOrder saved;
    // Both flags are read here, ahead of FinishSale, and only handed back at the end; the caller
    // acts on them once the order is stored.
    saved.clearStation = station && str(stat, "CLEAR_STAT") == QLatin1String("Y");
    saved.enterOperator = station && str(stat, "ENT_OPER") == QLatin1String("Y");
    const bool printTax = station && str(stat, "PRINT_TAX") == QLatin1String("Y");

    const TtbTable& head = locateSaleHeader(core);
    // Plain copies of the amounts, so the drawer test further down does not depend on where the
    // header view stands by then.
    const DepositAmounts amounts{num(head, "HD_TOTAL"), num(head, "HD_TAX"), num(head, "HD_TEND"),
                                 num(head, "HD_BAL")};
    const QStringList taxLines = printTax ? taxDetailLines(head) : QStringList();
    // The title goes in at index 0, ahead of the sale's lines already on the receipt, while the
    // amounts are added after them.
    screen.InsertReceiptLine(0, CenterText(QStringLiteral("Deposit Receipt"), receiptWidth));
    screen.AddReceiptLines(QStringList{QString()}
                           + depositReceiptLines(amounts, printTax ? &taxLines : nullptr,
                                                 settings.TaxLabel, settings.CCFood));
    const QString notes = Trim(str(head, "HD_STAT")) + QStringLiteral("_Message.txt");
    if (FileExists(notes))
        screen.AddReceiptLines(tavro::rtl::loadLines(notes));

    bool print = false;
    switch (depositPrint(settings.AskDepositReceipt)) {
    case DepositPrint::Ask:
        print = screen.MessageYesNo(
                    QStringLiteral("Would you like to print a Deposit Receipt before saving?"),
                    messageCaption, QStringLiteral("&Yes"), QStringLiteral("&No"))
                == 6;
        if (print)
            screen.AddReceiptLines(feedLines(settings.EndLines));
        break;
    case DepositPrint::Now:
        print = true;
        break;
    case DepositPrint::Never:
        break;
    }
    // The order is kept whatever the printer or the drawer does.
    if (print) {
        try {
            // Read back from the screen after the title, amounts and notes were added, so each
            // printed copy carries the complete receipt.
            const QStringList lines = screen.ReceiptLines();
            const int copies
                = receiptCopyCount(core.context().ReceiptCopies(), core.context().Sale.ExtraCopies);
            for (int copy = 0; copy < copies; ++copy)
                screen.PrintLines(lines, settings.PrinterName);
        } catch (const Exception& e) {
            screen.MessageOk(QStringLiteral("The deposit receipt could not be printed: ")
                                 + e.Message(),
                             errorCaption);
        }
    }
    // Tested apart from `print` and guarded by its own try block: a deposit opens the drawer even
    // when no receipt is wanted or the printer has just failed.
    if (amounts.tend != 0) {
        try {
            screen.OpenCashDrawer();
        } catch (const Exception& e) {
            screen.MessageOk(QStringLiteral("The cash drawer could not be opened: ") + e.Message(),
                             errorCaption);
        }
    }
    // Reached after a printer or drawer Exception too, since both handlers above only show a
    // message and carry on.
    FinishSale(core, false, false);
    // The order has left the screen: its balance is collected when it is
    // found again, not from the next customer.
    screen.ShowBalance(QStringLiteral("Balance:"), 0, BalanceColour::Lime);
    return saved;
}

// The order is checked and moved to this station before startSale, so a failed station write
// leaves no sale running. Only then are the receipt, totals and balance rebuilt, each step relying
// on the sale started before it.
std::optional<RebuiltReceipt> TakeUpOrder(SaleCore& core, double tran)
{
    SaleContext& context = core.context();
    SaleScreen& screen = core.screen();
    TtbTable& head = *dm->tbkrcshead;
    // Another terminal may have finished or deleted the order since it was listed, so the view is
    // brought up to date before the search.
    head.Refresh();
    // The tests run left to right: a running sale stops the search altogether, and HD_TYPE is read
    // only once findOn has put the view on the row.
    if (context.SaleStarted() || !findOn(head, QStringLiteral("HD_TRAN"), {tran})
        || str(head, "HD_TYPE") != QLatin1String("O")) {
        screen.MessageOk(QStringLiteral("There transaction was not found."),
                         QStringLiteral("Error finding transaction"));
        return std::nullopt;
    }
    // An order saved at another station runs at this one from now on: its
    // tenders and totals go to this station's shift.
    const QString station = context.StationCode();
    // Both codes are trimmed, so padding alone causes no write. An empty station code leaves the
    // order with the station that saved it.
    if (!station.isEmpty() && Trim(str(head, "HD_STAT")) != Trim(station)) {
        // Edit stands outside the try block: if it throws, there is no pending change to cancel.
        head.Edit();
        try {
            setStr(head, "HD_STAT", station);
            head.Post();
        } catch (...) {
            head.Cancel();
            throw;
        }
    }
    context.startSale(tran);
    screen.ShowSaleStarted();
    std::optional<RebuiltReceipt> rebuilt = ReloadSale(core, tran);
    ShowTotals(core);
    // The header is located afresh instead of read through `head`, so the balance does not depend
    // on where ReloadSale and ShowTotals left the view.
    const double balance = num(locateSaleHeader(core), "HD_BAL");
    screen.ShowBalance(QStringLiteral("Balance"), balance, BalanceColour::Red);
    screen.AddReceiptLines(
        {QString(), Format(QStringLiteral("Balance        %11.2m"), balance), QString()});
    return rebuilt;
}

// For type "O" and station "01" the result asks for hd_type equal to "O" and hd_stat equal to
// "01", each as a quoted literal. When `ownStationOnly` is false the station is ignored and stored
// sales of all stations match.
QString storedSaleFilter(const QString& type, bool ownStationOnly, const QString& station)
{
    QString filter = QStringLiteral("hd_type = ") + QuotedFilterValue(type);
    if (ownStationOnly)
        filter += QStringLiteral(" and hd_stat = ") + QuotedFilterValue(station);
    return filter;
}

} // namespace tavro::terminal
