// The end of every sale. Terminal layer (the sale's core).
#include "terminal/sale/sale_finish.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/textfile.h"
#include "terminal/sale/kitchen_tickets.h"
#include "terminal/sale/receipt_finish.h"
#include "terminal/sale/restaurant_tables.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/student_questions.h"
#include "terminal/tillbrookdm.h"

#include <QList>

#include <algorithm>

namespace tavro::terminal {

using namespace tavro::db;

namespace {

// Closes a sale by sending kitchen tickets, completing the receipt, saving and printing it, and
// then resetting the context and the screen. The receipt is built up on the screen, so lines must
// be added before it is saved and printed. The tables are shared through dm, so the header and the
// station are located again between steps instead of relying on earlier positions. Printer and
// drawer failures become messages; other exceptions are passed on once the sale has been ended on
// the screen.
const QString errorCaption = QStringLiteral("TavroPOS Error");

// Adds each item's values times its quantity: 120 at quantity 2 and 80 at quantity 1 give 320. The
// sums live in the sale's context and are not cleared here, so a second run on the same sums would
// count the lines twice.
QStringList nutritionOfSale(SaleCore& core)
{
    TtbTable& body = *dm->tbkrcsbody;
    TtbTable& detl = *dm->tbKRINDETL;
    TtbTable& nutr = *dm->tbKRINNUTR;
    auto& sums = core.context().Sale.NutritionTotals;
    if (!detl.Active())
        detl.Open();
    for (body.First(); !body.Eof(); body.Next()) {
        if (str(body, "BD_TYPE") != QLatin1String("I"))
            continue;
        // An item without a detail row adds nothing to the totals.
        if (!detl.FindKey({str(body, "BD_ITEM")}))
            continue;
        const double quantity = num(body, "BD_QUAN");
        // The numbered table fields start at 1 and the arrays at 0, hence k + 1 here and in the
        // loop for names and units.
        for (int k = 0; k < nutritionValueCount; ++k)
            sums[k] += numAt(detl, "DETL_INFO", k + 1) * quantity;
    }
    if (!nutr.Active()) {
        nutr.Open();
        nutr.First();
    }
    NutritionValues totals;
    std::copy(sums.begin(), sums.end(), totals.begin());
    NutritionTexts names, units;
    for (int k = 0; k < nutritionValueCount; ++k) {
        names[k] = strAt(nutr, "Code", k + 1);
        units[k] = strAt(nutr, "UOM", k + 1);
    }
    return nutritionLines(totals, names, units);
}

// Finds the notes in two steps: the customer's row supplies the type, and type plus code then find
// the notes row. A miss in either step gives no lines.
QStringList customerNotes(const QString& customer)
{
    TtbTable& info = *dm->tbKRARINFO;
    TtbTable& customers = *dm->tbKRARMAIN;
    // The notes table opens at start-up only with the setting; without it, or
    // for a customer no longer on file, there are no notes to add.
    if (!info.Active() || !customers.Active()
        || !findOn(customers, QStringLiteral("CODE"), {customer}))
        return {};
    if (!info.FindKey({str(customers, "TYPE"), customer}))
        return {};
    QStringList subFields;
    for (int k = 1; k <= 15; ++k)
        subFields << strAt(info, "INFO_FLD1S", k);
    return customerNoteLines(str(info, "INFO_FLD1"), str(info, "INFO_FLD2"), subFields);
}

// Both the normal and the failing end of FinishSale come through here, so a failure does not leave
// the finished sale on the screen.
void endSaleOnScreen(SaleCore& core)
{
    core.context().finishSale();
    core.screen().ClearReceipt();
    core.screen().ShowSaleFinished();
}

// An item line not yet sent to the kitchen, remembered by its place in the sale so that a second
// pass can find it again, with one bit for each ticket it went on.
struct UnsentLine
{
    int position = 0; // among the sale's lines, first = 0
    std::bitset<kitchenPrinterCount> tickets;
};

} // namespace

void FinishSale(SaleCore& core, bool DoPrint, bool ForcePrint)
{
    const TerminalSettings& settings = core.settings();
    SaleScreen& screen = core.screen();
    TtbTable& stat = *dm->tbkrcsstat;
    QString greeting;
    try {
        TtbTable& head = locateSaleHeader(core);
        locateStation(core);
        // Read now and kept outside the try block, because it is shown only after the sale has
        // been reset.
        greeting = Copy(str(stat, "PD_MESS"), 1, poleWidth);
        if (str(stat, "IPR") == QLatin1String("Y"))
            KitchenTickets(core);

        if (settings.UseNutrition)
            screen.AddReceiptLines(nutritionOfSale(core));

        locateStation(core);
        screen.AddReceiptLines(
            stationMessageLines(str(stat, "MESS1"), str(stat, "MESS2"), str(stat, "MESS3")));

        locateSaleHeader(core);
        const QString customer = str(head, "HD_CODE");
        if (settings.CustomerNotes && customer != QLatin1String("CASH"))
            screen.AddReceiptLines(customerNotes(customer));

        screen.AddReceiptLines(feedLines(settings.EndLines));

        locateSaleHeader(core);
        // Saved before the drawer and the printer are used, so the copy exists even if printing is
        // declined or fails. It already includes the feed lines.
        if (settings.SaveReceipts)
            tavro::rtl::saveLines(screen.ReceiptLines(), receiptFileName(num(head, "HD_TRAN")));

        if (DoPrint) {
            // The drawer opens only for a sale with a nonzero tender, and before the receipt
            // question, so it does not wait for that reply.
            if (num(head, "HD_TEND") != 0) {
                try {
                    screen.OpenCashDrawer();
                } catch (const Exception& e) {
                    screen.MessageOk(QStringLiteral("The cash drawer could not be opened: ")
                                         + e.Message(),
                                     errorCaption);
                }
            }
            // A forced print skips the question. Otherwise "Y" prints, "A" asks, and other
            // settings print nothing.
            bool print = settings.AskPrintReceipt == QLatin1String("Y") || ForcePrint;
            if (!print && settings.AskPrintReceipt == QLatin1String("A"))
                print = screen.MessageYesNo(QStringLiteral("Would you like to print a receipt?"),
                                            QStringLiteral("Print Receipt"), QStringLiteral("&Yes"),
                                            QStringLiteral("&No"))
                        == 6;
            if (print) {
                try {
                    // The force flag is passed on because PrintReceipt makes its own check of the
                    // station, which could otherwise still stop the printing.
                    PrintReceipt(core, ForcePrint);
                } catch (const Exception& e) {
                    screen.MessageOk(QStringLiteral("The receipt could not be printed: ")
                                         + e.Message(),
                                     errorCaption);
                }
            }
        }

        TtbTable& sale = locateSaleHeader(core);
        if (core.UseTables)
            releaseTableOfSale(str(sale, "HD_TYPE"), num(sale, "HD_TRAN"));
        if ((settings.FameExport || settings.GemCorExport)
            && str(sale, "HD_TYPE") == QLatin1String("I")) {
            // With a salesperson other than "NONE" the operator is asked the invoice questions;
            // with "NONE" the header is marked directly.
            if (str(sale, "HD_SLSP") != QLatin1String("NONE")) {
                screen.InvoiceQuestions(num(sale, "HD_TRAN"));
            } else {
                sale.Edit();
                setStr(sale, "HD_DINE_IN", QStringLiteral("Y"));
                sale.Post();
            }
        }
    } catch (...) {
        endSaleOnScreen(core);
        throw;
    }
    endSaleOnScreen(core);
    // Reached only when all steps succeeded; after a failure the exception has already left and
    // the pole is not changed here.
    screen.PoleDisplay(greeting, QStringLiteral(" "));
}

void PrintReceipt(SaleCore& core, bool Force)
{
    if (!locateStation(core))
        return;
    const QString print = str(*dm->tbkrcsstat, "PRINT");
    // Stations set to "X" or "L" print only when forced.
    if ((print == QLatin1String("X") || print == QLatin1String("L")) && !Force)
        return;
    // The lines are read once, so every copy is the same. A count of zero prints nothing.
    const QStringList lines = core.screen().ReceiptLines();
    const int copies
        = receiptCopyCount(core.context().ReceiptCopies(), core.context().Sale.ExtraCopies);
    for (int copy = 0; copy < copies; ++copy)
        core.screen().PrintLines(lines, core.settings().PrinterName);
}

void AddNotesFile(SaleCore& core, const QString& FileName)
{
    core.screen().AddReceiptLines(tavro::rtl::loadLines(FileName));
}

// Works in two passes over the sale's lines. The first builds the tickets and notes the unsent
// lines; the second flags those lines once the outcome of each printer is known. Both passes must
// meet the lines in the same order, since they are matched by position.
void KitchenTickets(SaleCore& core)
{
    const TerminalSettings& settings = core.settings();
    if (!locateStation(core))
        return;
    TtbTable& stat = *dm->tbkrcsstat;
    TtbTable& head = locateSaleHeader(core);
    TtbTable& body = *dm->tbkrcsbody;
    // The field that marks a line as sent depends on the settings, so both passes use this one
    // name.
    const char* const sentField = kitchenSentField(settings);

    std::array<QString, kitchenPrinterCount> patterns;
    for (int k = 0; k < kitchenPrinterCount; ++k) {
        const TField& field = stat.FieldByName(numberedField("IPR_CAT", k + 1));
        if (!field.IsNull())
            patterns[k] = field.AsString();
    }

    std::array<QStringList, kitchenPrinterCount> tickets;
    QList<UnsentLine> unsent;
    int position = 0;
    // The position also advances for skipped lines, because continue still runs the loop's
    // increment; it counts all lines, not just the unsent ones.
    for (body.First(); !body.Eof(); body.Next(), ++position) {
        if (str(body, sentField) == QLatin1String("Y") || str(body, "BD_TYPE") != QLatin1String("I"))
            continue;
        const auto match = kitchenTicketsFor(str(body, "BD_CAT"), patterns);
        const QString line = kitchenItemLine(num(body, "BD_QUAN"), str(body, "BD_DESC"));
        for (int k = 0; k < kitchenPrinterCount; ++k) {
            if (match[k])
                tickets[k] << line;
        }
        // Lines that matched no printer are listed too, so that the second pass flags them and
        // they are not looked at again.
        unsent << UnsentLine{position, match};
    }
    if (unsent.isEmpty())
        return;

    const KitchenTicketSale sale{str(head, "HD_OPER"), str(head, "HD_STAT"), str(head, "HD_CODE"),
                                 time(head, "HD_STIME"), num(head, "HD_TRAN")};
    std::bitset<kitchenPrinterCount> failed;
    QStringList failures;
    for (int k = 0; k < kitchenPrinterCount; ++k) {
        const QString& printer = settings.RemotePrinters[k];
        // A ticket without a printer is passed over and not marked as failed, so it does not hold
        // back its lines.
        if (tickets[k].isEmpty() || printer.isEmpty())
            continue;
        try {
            core.screen().PrintLines(kitchenTicketLines(sale, tickets[k], settings.EndLines),
                                     printer);
        } catch (const Exception& e) {
            // One failed printer does not stop the others. The messages are kept until the flags
            // are stored, so no dialog waits between printing and flagging.
            failed[k] = true;
            failures << QStringLiteral("The kitchen ticket for %1 could not be printed: %2")
                            .arg(printer, e.Message());
        }
    }

    // A line is flagged only when every ticket it went on was printed, so a
    // failed ticket's lines go to the kitchen again the next time the sale is
    // finished; a line without a ticket or printer counts as sent.
    locateSaleHeader(core);
    position = 0;
    auto next = unsent.cbegin();
    for (body.First(); !body.Eof() && next != unsent.cend(); body.Next(), ++position) {
        if (position != next->position)
            continue;
        // A line on tickets 0 and 2 stays unflagged if ticket 2 failed, while a line only on
        // ticket 0 is flagged. The next time, the first line goes to both printers again.
        if ((next->tickets & failed).none()) {
            body.Edit();
            setStr(body, sentField, QStringLiteral("Y"));
            body.Post();
        }
        ++next;
    }

    for (const QString& failure : failures)
        core.screen().MessageOk(failure, errorCaption);
}

} // namespace tavro::terminal
