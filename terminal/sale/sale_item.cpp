// Selling one item on the running sale. Terminal layer (the sale's core).
#include "terminal/sale/sale_item.h"

#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/moment.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"
#include "terminal/period_totals.h"
#include "terminal/sale/lock_retry.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/sale_comments.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_steps.h"
#include "terminal/sale/sale_price.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/sale_start.h"
#include "terminal/sale/sale_tax.h"
#include "terminal/sale/serials.h"
#include "terminal/sale/shared_services.h"
#include "terminal/tillbrookdm.h"

#include <QStringList>

namespace tavro::terminal {

using namespace tavro::db;

namespace {

// Adds one item to the running sale in a fixed order: checks that may refuse it, a SaleLineValues
// worked out from the rows and the operator's answers, the writes in one transaction, then the
// receipt, pole and kitchen display. The description, serial and student prompts come before the
// row locks. The tables are shared through dm, so rows are located again before they are relied
// on. A code that is not found may be sold through a nested AddItem under another code, and
// follow-on items queued on the way are started at the end.
const QString messageCaption = QStringLiteral("TavroPOS Message");
const QString headerLocked
    = QStringLiteral("Sales Header record is locked. Click OK to try again.");
const QString itemLocked = QStringLiteral("Inventory record is locked. Click OK to try again.");
const QString storeLocked = QStringLiteral("Store File is locked. Click OK to try again.");
constexpr int quietTries = 5;
// Upper limit on the note lines printed for an item, whatever count the note row holds: a stored
// count of 25 prints 20.
constexpr int itemNoteLines = 20;

// Back to the stored row after a failed write: the pending change is dropped
// (its record lock released) and what memory holds is read again.
void restore(TtbTable& table) noexcept
{
    // Nothing may leave a noexcept function, or the program ends. Catching here also lets the
    // caller's loop go on to the next table.
    try {
        if (table.State() == dsEdit || table.State() == dsInsert)
            table.Cancel();
        else if (table.Active())
            table.Refresh();
    } catch (...) {
        // The failure being reported already says the item was not added.
    }
}

// What the receipt shows of the item besides the line itself.
struct ItemReceipt
{
    // Printed in place of the item code when the PrintManuf setting is on.
    QString manufacturerCode;
    bool printExtraDescriptions = false;
    QStringList extraDescriptions;
    // Set when PRICE_HOW is "P"; it adds a package line to the receipt if the quantity is not 1.
    bool package = false;
};

// Works from plain values only and must run inside the caller's transaction. If a field or the
// Post fails, the row is still pending, and AddItem's catch cancels it through restore.
void writeLine(TtbTable& body, const SaleLineValues& line, double tran, double lineRef,
               const std::optional<double>& lineTax)
{
    body.Append();
    setNum(body, "BD_TRAN", tran);
    setNum(body, "BD_QUAN", line.quantity);
    setNum(body, "BD_REF", lineRef);
    // Written only for a line that has a parent. Real parent numbers are above 0, and childLines
    // relies on that when it looks for the lines belonging to another.
    if (line.parentRef > 0)
        setNum(body, "BD_SHIPPED2", line.parentRef);
    setStr(body, "BD_ITEM", line.item);
    setStr(body, "BD_DESC", line.desc);
    setNum(body, "BD_PRICE", line.price);
    setNum(body, "BD_EXT", line.extension);
    setNum(body, "BD_COST", line.cost);
    setDate(body, "BD_DATE", line.date);
    setStr(body, "BD_STORE", line.store);
    setStr(body, "BD_SLSP", line.slsp);
    setStr(body, "BD_TYPE", QStringLiteral("I"));
    setStr(body, "BD_TXBL", line.taxable);
    setStr(body, "BD_CAT", line.category);
    setStr(body, "BD_CLASS", line.itemClass);
    setStr(body, "BD_ITEM_TYPE", line.itemType);
    setNum(body, "BD_ORG_PRICE", line.orgPrice);
    setNum(body, "BD_SACCT", line.salesAccount);
    setStr(body, "BD_SDEPT", line.salesDepartment);
    if (!line.printed)
        setStr(body, "BD_TCODE", QStringLiteral("NO"));
    // Empty unless the rates are by category, in which case BD_TAX is not written at all.
    if (lineTax)
        setNum(body, "BD_TAX", *lineTax);
    body.Post();
}

// The header totals of one new line: extension, cost and margin, the taxable or
// non-taxable subtotal, total and balance, then the line's tax code by code.
void addLineToHeader(TtbTable& head, const SaleLineValues& line, const LineTaxPlan& tax)
{
    // With an extension of 10.00 and a cost of 6.00, gross and subtotal rise by 10.00, cost by
    // 6.00 and margin by 4.00.
    const double ext = line.extension;
    addNum(head, "HD_GROSS", ext);
    addNum(head, "HD_COST", line.cost);
    addNum(head, "HD_SBTL", ext);
    addNum(head, "HD_MARGIN", ext - line.cost);
    // Anything other than "Y", an empty flag included, counts as non-taxable.
    addNum(head, line.taxable == QLatin1String("Y") ? "HD_TXBL" : "HD_NONTXBL", ext);
    // Built from the subtotals just raised, so it must follow them. HD_TAX here is still the tax
    // of the earlier lines, because applyLineTax runs last: 20.00 taxable, 5.00 non-taxable and
    // 1.60 tax give 26.60.
    setNum(head, "HD_TOTAL",
           Round2(num(head, "HD_TXBL") + num(head, "HD_NONTXBL")) + Round2(num(head, "HD_TAX")));
    // Reads the HD_TOTAL set just above, so the two cannot change places. A total of 26.60 with
    // 10.00 tendered leaves 16.60.
    setNum(head, "HD_BAL", Round2(num(head, "HD_TOTAL")) - Round2(num(head, "HD_TEND")));
    applyLineTax(head, tax);
}

// Both rows must already be in edit, which AddItem's editWithRetry calls see to, because this
// function changes and posts them without locking anything itself.
void takeFromStock(TtbTable& item, TtbTable& stor, const SaleLineValues& line)
{
    const double quan = line.quantity;
    // Type "N" items keep their ONHAND in both tables, but their sales figures are still updated.
    // For other types a negative quantity raises ONHAND again.
    const bool stocked = line.itemType != QLatin1String("N");
    if (stocked)
        addNum(item, "ONHAND", -quan);
    setDate(item, "LAST_SDATE", line.date);
    PeriodTotals totals(item, line.date);
    totals.add(QStringLiteral("UNITS_SOLD"), quan);
    // The line's cost is already average cost times quantity, so it is not multiplied again. Two
    // units at 5.00 with a line cost of 6.00 add 6.00 to COGS, 10.00 to SALES and 4.00 to NET.
    totals.add(QStringLiteral("COGS"), line.cost);
    totals.add(QStringLiteral("SALES"), quan * line.price);
    totals.add(QStringLiteral("NET"), quan * line.price - line.cost);
    item.Post();

    if (stocked)
        addNum(stor, "ONHAND", -quan);
    addNum(stor, "SOLD", -quan);
    stor.Post();
}

} // namespace

// PriceText is an amount in cents for the whole line, not a unit price; when it is empty, UsePrice
// "N" skips the price lookup and leaves the price at 0. Only a PrintLine of "Y" prints and counts
// the line. A ParentRef above 0 ties the line to the one that caused it.
ItemOutcome AddItem(SaleCore& core, const QString& Code, const QString& Quantity,
                    const QString& PriceText, const QString& UsePrice, const QString& PrintLine,
                    double ParentRef)
{
    // Selling the item is one moment: the rows it reads are checked against the
    // store once, not before every use (a question asked on the way starts anew).
    const tavro::rtl::Moment moment;
    SaleContext& context = core.context();
    SaleScreen& screen = core.screen();
    const TerminalSettings& settings = core.settings();
    auto progress = [&core](const QString& text) { core.progress(text); };
    TtbTable& body = *dm->tbkrcsbody;
    TtbTable& item = *dm->tbkrinmain;
    TtbTable& stor = *dm->tbkrinstor;
    TtbTable& stat = *dm->tbkrcsstat;
    // Starts as not added with the focus on the item box, so each refusal below sets only what
    // differs.
    ItemOutcome refused;

    // --- the checks: a refusal writes nothing.
    // The operator who sells is the accepted one, found by its code.
    if (!locateOperator(core)) {
        screen.MessageOk(QStringLiteral("Invalid operator code to start a sale."), messageCaption);
        refused.focus = ItemFocus::OperatorBox;
        return refused;
    }
    // A sale started here keeps running even if a later check refuses the item.
    if (!context.SaleStarted()) {
        progress(QStringLiteral("Starting Sale"));
        const StartOutcome started = StartSale(core, QStringLiteral("CASH"));
        if (started != StartOutcome::Started) {
            refused.focus = started == StartOutcome::StationRefused ? ItemFocus::StationBox
                                                                    : ItemFocus::ItemBox;
            return refused;
        }
    }

    double typed = 0;
    const bool quantityIsNumber = TryStrToFloat(Quantity, typed);
    // A limit of 0 means no limit. With a limit of 100, 100 passes and 101 is refused; text that
    // is not a number passes here and is dealt with once the item type is known.
    if (quantityIsNumber && typed > core.MaxQuantity && core.MaxQuantity != 0) {
        screen.MessageOk(QStringLiteral("You have tried to sell to many items."), messageCaption);
        return refused;
    }

    progress(QStringLiteral("setting to item code index"));
    progress(QStringLiteral("finding inventory item ") + Code);
    const QString upperCode = UpperCase(Code);
    if (!findOn(item, QStringLiteral("CODE"), {upperCode})) {
        // A label is tried only after the plain code has failed. The nested call brings the
        // label's own quantity and price and goes through every check again, and its outcome
        // becomes this call's outcome.
        if (const std::optional<LabelItem> label = RandomWeightLabel(settings, Code))
            return AddItem(core, label->code, label->quantity, label->priceText,
                           QStringLiteral("Y"), QStringLiteral("Y"), 0);
        if (settings.CrossReference) {
            // Unlike a label, a cross reference changes only the code: the typed quantity and
            // price text are passed on as they are.
            const QString realCode = FindCrossReference(core, Code);
            if (!realCode.isEmpty())
                return AddItem(core, realCode, Quantity, PriceText, QStringLiteral("Y"),
                               QStringLiteral("Y"), 0);
        }
        screen.MessageOk(QStringLiteral("The item code that you entered was not found."),
                         messageCaption);
        return refused;
    }

    progress(QStringLiteral("Finding Store Record"));
    // Held as a pointer so that it can be set anew each time the sale's header is located again
    // below.
    TtbTable* head = &locateSaleHeader(core);
    const QString saleStore = str(*head, "HD_STORE");
    if (!findOn(stor, QStringLiteral("CODE;NUM"), {upperCode, saleStore})) {
        screen.MessageOk(QStringLiteral("The item code:") + Code
                             + QStringLiteral(" that you entered was not found for this store:")
                             + saleStore,
                         messageCaption);
        return refused;
    }

    const QString itemCode = str(item, "CODE");
    const QString itemType = str(item, "TYPE");
    const bool serialItem = itemType == QLatin1String("S");
    const bool weighedItem = str(item, "UOM").startsWith(QLatin1Char('#'));
    // Serial and weighed items convert the quantity again; a text that does not
    // convert is refused here, before a line exists.
    if ((serialItem || weighedItem) && !quantityIsNumber) {
        // TryStrToFloat only says that the text failed. Converting once more raises the error
        // whose message the operator is shown; the item is refused either way.
        try {
            StrToFloat(Quantity);
        } catch (const EConvertError& e) {
            screen.MessageOk(e.Message(), messageCaption);
        }
        return refused;
    }
    QStringList serials;
    // Asked before anything is written, so giving up costs nothing but the quantity box going back
    // to 1. The numbers are stored later, inside the transaction.
    if (serialItem && !screen.EnterSerials(itemCode, typed, serials)) {
        screen.MessageOk(QStringLiteral("There was a problem entering the serial numbers. The item "
                                        "was NOT added to the sale."),
                         messageCaption);
        refused.quantityText = QStringLiteral("1");
        return refused;
    }

    // --- the line, worked out from the rows read and the operator's answers.
    progress(QStringLiteral("Add Body Record"));
    SaleLineValues line;
    line.item = itemCode;
    // A quantity that is not a number counts as 1 here; serial and weighed items with such a text
    // were already refused above.
    line.quantity
        = WeighLine(core, str(item, "UOM"), num(item, "WEIGHT"), quantityIsNumber ? typed : 1);
    line.parentRef = ParentRef;

    progress(QStringLiteral("Looking for follow on items"));
    head = &locateSaleHeader(core);
    // The last argument is the number this line is going to get, worked out ahead because HD_REF
    // itself is raised only inside the transaction.
    QueueFollowOnItems(core, Code, line.quantity, num(*head, "HD_REF") + lineRefStep);

    progress(QStringLiteral("Editing the body record"));
    const QString itemDesc = str(item, "DESC");
    const QString entDesc = locateStation(core) ? str(stat, "ENT_DESC") : QString();
    const QString entSlsp = str(stat, "ENT_SLSP");
    // "Y" asks for a description on each item, "B" only when the item has none of its own. If the
    // station row is not found the setting is empty and the item's description is used.
    if (entDesc == QLatin1String("Y") || (entDesc == QLatin1String("B") && itemDesc.isEmpty()))
        line.desc = screen.CommentsPrompt(QStringLiteral("Enter Description"),
                                          QStringLiteral("Enter Description"), 1, 30);
    else
        line.desc = itemDesc;

    // The item row may have moved, or changed, while a prompt was open.
    locateOn(item, QStringLiteral("CODE"), {upperCode});
    const double listPrice = num(item, "PRICE_LVLS1");
    if (PriceText.isEmpty()) {
        if (UsePrice != QLatin1String("N")) {
            // The lookup may also settle the extension and the quantity. Where it gives no
            // extension, the field stays 0 and is filled in further down from quantity times
            // price.
            const LinePrice price = LookupItemPrice(core, item, line.quantity);
            line.price = price.price;
            if (price.extension)
                line.extension = *price.extension;
            if (price.quantity)
                line.quantity = *price.quantity;
        }
    } else {
        double cents = 0;
        // The quantity is worked backwards from the amount: "598" at a list price of 2.99 gives an
        // extension of 5.98 and a quantity of 2. The list price is the divisor, so 0 has to be
        // kept out.
        if (TryStrToFloat(PriceText, cents) && listPrice != 0) {
            line.extension = cents / 100;
            line.price = listPrice;
            line.quantity = line.extension / listPrice;
        }
    }
    locateOn(item, QStringLiteral("CODE"), {upperCode});
    head = &locateSaleHeader(core);
    // Must come after the pricing above, which may have changed the quantity. An average cost of
    // 1.50 and a quantity of 2 give 3.00.
    line.cost = num(item, "AVG_COST") * line.quantity;
    line.date = date(*head, "HD_DATE");
    line.store = saleStore;
    line.slsp = str(*head, "HD_SLSP");
    // Only the sale's own customer, found by its code, may make the line untaxed.
    const bool exempt = saleIsTaxExempt(core);
    // A customer marked "N" overrides the item's own flag; otherwise the item decides. The
    // exemption is a separate matter, handed to planLineTax on its own.
    line.taxable = locateSaleCustomer(core) && str(*dm->tbKRARMAIN, "TXBL") == QLatin1String("N")
                       ? QStringLiteral("N")
                       : str(item, "TXBL");
    line.category = str(item, "CAT");
    CategoryMessage(core, line.category);
    line.itemClass = str(item, "CLASS");
    line.itemType = itemType;
    line.orgPrice = listPrice;
    // Copied out now because the receipt is built after the writes, when the item view may stand
    // on another row.
    const ItemReceipt shown{
        str(item, "MANF_CODE"),
        str(item, "PRINT_EXPD") == QLatin1String("Y"),
        {str(item, "EXP_DESC1"), str(item, "EXP_DESC2"), str(item, "EXP_DESC3")},
        str(item, "PRICE_HOW") == QLatin1String("P")};

    progress(QStringLiteral("Finding the store record"));
    // If no store row matches, the sales account stays 0 and the department empty, and the sale
    // goes on.
    if (locateOn(stor, QStringLiteral("CODE;NUM"), {line.item, line.store})) {
        line.salesAccount = num(stor, "SAL_ACCT");
        line.salesDepartment = str(stor, "SAL_DEPT");
    }
    // An extension set by the lookup or by the price text is kept. Otherwise 3 at 2.50 gives 7.50.
    // This has to come before the tax is planned, since the plan takes the extension.
    if (line.extension == 0)
        line.extension = line.quantity * line.price;
    // "L" asks for each line and replaces the code taken from the header, so it must come before
    // the student check below.
    if (entSlsp == QLatin1String("L"))
        line.slsp = screen.StudentChoicePanel();

    QStringList receipt;
    QString studentShown;
    if (settings.PrintStudent && dm->tbKRSTMAIN->Active()) {
        TtbTable& students = *dm->tbKRSTMAIN;
        // A student's name is printed only when the code differs from the last one shown, so
        // consecutive lines of one student share a single heading.
        if (findOn(students, QStringLiteral("CODE"), {line.slsp})
            && line.slsp != context.Sale.LastStudentCode) {
            receipt << studentLine(line.slsp, str(students, "LASTNAME"),
                                   str(students, "FIRSTNAME"));
            studentShown = line.slsp;
        }
    }
    line.printed = PrintLine == QLatin1String("Y");

    head = &locateSaleHeader(core);
    TaxRates rates = stationTaxRates(core);
    const LineTaxPlan tax = planLineTax(rates, str(*head, "HD_TAX_AUTH"), line.category,
                                        line.extension, line.taxable == QLatin1String("Y"), exempt);

    // --- the writes: the rows locked first, each under its own loop and with no
    // transaction open; then the line reference, the line, the header totals with
    // the line's tax, the rewards and the stock in one durable unit.
    progress(QStringLiteral("Editing the header record"));
    // Declared outside the try because the kitchen display, the recipes and the line questions
    // need both numbers after the commit.
    double lineRef = 0;
    double tran = 0;
    QStringList rewardLines;
    QStringList serialLines;
    try {
        // The lock applies to the current row, so each table is located just before its edit. The
        // edits also have to be open before any field below is set.
        head = &locateSaleHeader(core);
        editWithRetry(*head, headerLocked, quietTries);
        progress(QStringLiteral("Updating Inventory Record"));
        locateOn(item, QStringLiteral("CODE"), {upperCode});
        editWithRetry(item, itemLocked, quietTries);
        progress(QStringLiteral("Updating Store Record"));
        locateOn(stor, QStringLiteral("CODE;NUM"), {upperCode, saleStore});
        editWithRetry(stor, storeLocked, 0);

        TtbTransaction transaction(body.Session());
        tran = num(*head, "HD_TRAN");
        // The counter is raised first and read back as this line's number: with HD_REF at 4 and a
        // step of 1, the line becomes 5. The header is in edit meanwhile.
        addNum(*head, "HD_REF", lineRefStep);
        lineRef = num(*head, "HD_REF");
        writeLine(body, line, tran, lineRef, rates.byCategory() ? tax.lineTax : std::nullopt);
        addLineToHeader(*head, line, tax);
        head->Post();

        progress(QStringLiteral("Updating the customer rewards"));
        // The lines it returns are held back until after the commit, so a refused item prints no
        // rewards.
        rewardLines = UpdateRewards(
            core, {QStringLiteral("I"), line.item, line.quantity, str(*head, "HD_CODE"), tran});

        takeFromStock(item, stor, line);
        progress(QStringLiteral("Complete Updating Store Record"));

        // The sold numbers, and their reservation, belong to the line: a number
        // another sale took meanwhile refuses the whole item.
        progress(QStringLiteral("serial number check tax"));
        if (serialItem)
            serialLines = recordSerials(tran, lineRef, line.item, saleStore, serials, typed > 0);
        transaction.Commit();
    } catch (const Exception& e) {
        // Pending edits are dropped before the message opens, so no row stays locked while it
        // waits for the operator. The serial tables are included because recordSerials is part of
        // the same unit.
        for (TtbTable* table : {&body, head, &item, &stor, dm->tbkrcsserl, dm->tbKRINSERL})
            restore(*table);
        screen.MessageOk(QStringLiteral("The item was NOT added to the sale: ") + e.Message(),
                         messageCaption);
        return refused;
    }
    // Only a stored line is the last student's line on the receipt.
    if (!studentShown.isEmpty())
        context.Sale.LastStudentCode = studentShown;

    // --- what the stored line shows: receipt, serials, pole, kitchen display.
    if (line.printed) {
        // With NoCode the description and amount share one line; otherwise the code carries the
        // amount and the description follows on its own line.
        if (settings.NoCode) {
            receipt << descriptionAmountLine(line.desc, line.extension);
        } else {
            receipt << itemAmountLine(settings.PrintManuf ? shown.manufacturerCode : line.item,
                                      line.extension)
                    << line.desc;
        }
    }
    // Depends on the item's PRINT_EXPD alone, so these lines appear even when the item line itself
    // is not printed.
    if (shown.printExtraDescriptions) {
        for (const QString& extra : shown.extraDescriptions) {
            if (!extra.isEmpty())
                receipt << extra;
        }
    }
    receipt << rewardLines;
    if (line.quantity != 1) {
        if (shown.package)
            receipt << packageQuantityLine(line.quantity);
        if (line.printed)
            receipt << quantityAtPriceLine(line.quantity, line.price);
    }
    if (str(*dm->tbkrmninfo, "DEF_NOTES") == QLatin1String("Y") && dm->tbKRINNOTE->Active()) {
        TtbTable& notes = *dm->tbKRINNOTE;
        if (notes.FindKey({line.item}) && str(notes, "IN_NOTE_PRINT") == QLatin1String("I")) {
            const int count = integer(notes, "IN_NOTE_NUM_LN");
            for (int i = 1; i <= count && i <= itemNoteLines; ++i)
                receipt << strAt(notes, "in_note_notes", i);
        }
    }
    // Sent as one batch, and only after the commit, so a failed item leaves nothing on the
    // receipt.
    screen.AddReceiptLines(receipt);
    progress(QStringLiteral("Calculating tax"));
    head = &locateSaleHeader(core);
    screen.ShowBalance(QStringLiteral("Balance:"), Round2(num(*head, "HD_BAL")),
                       BalanceColour::Unchanged);

    screen.AddReceiptLines(serialLines);

    head = &locateSaleHeader(core);
    screen.PoleDisplay(poleItemLine(line.desc, line.quantity, line.extension),
                       poleTotalLine(num(*head, "HD_TOTAL")));

    progress(QStringLiteral("KDS"));
    // Posted after the commit and so outside the sale's transaction: a failure here does not take
    // the stored line back.
    if (settings.UseKDS) {
        TtbTable& kds = *dm->tbKRKDBODY;
        kds.Append();
        setNum(kds, "BD_TRAN", tran);
        setNum(kds, "BD_REF", lineRef);
        setStr(kds, "BD_ITEM_CODE", line.item);
        setStr(kds, "BD_DESC", line.desc);
        setStr(kds, "BD_CAT", str(*head, "HD_STAT"));
        setStr(kds, "BD_CLASS", line.itemClass);
        setStr(kds, "BD_TYPE", QStringLiteral("I"));
        setNum(kds, "BD_QUAN", line.quantity);
        setStr(kds, "BD_STATUS", QStringLiteral("N"));
        kds.Post();
    }

    progress(QStringLiteral("Check Recipe"));
    screen.CheckRecipes(Code, lineRef);
    progress(QStringLiteral("End Check Recipe"));

    if (line.printed) {
        // Counts whole units, so a weighed 1.35 adds 1. Unprinted lines change neither count.
        context.Sale.UnitCount += static_cast<int>(Round(line.quantity));
        context.Sale.LineCount += 1;
        screen.ShowLineCounts(lineCountsCaption(context.Sale.LineCount, context.Sale.UnitCount));
    }
    if (settings.FameExport || settings.GemCorExport)
        screen.AskLineQuestions(tran, lineRef);

    progress(QStringLiteral("see if any recipes to add"));
    ItemOutcome added;
    added.added = true;
    added.quantityText = QStringLiteral("1.00");
    // Runs once this item is stored, and its result does not alter the outcome returned here.
    if (!context.Sale.FollowOnItems.isEmpty())
        AddNextFollowOnItem(core, ParentRef);

    // Where a sale's items leave the item and store views: on their first rows.
    item.First();
    stor.First();
    progress(QStringLiteral("Done"));
    return added;
}

} // namespace tavro::terminal
