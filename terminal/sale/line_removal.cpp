// Taking one line of the running sale back. Terminal layer (the sale's core).
#include "terminal/sale/line_removal.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/row_locks.h"
#include "terminal/sale/sale_constants.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_steps.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/sale_tax.h"
#include "terminal/sale/sale_tender.h"
#include "terminal/sale/sale_totals.h"
#include "terminal/sale/serial_release.h"
#include "terminal/sale/shared_services.h"
#include "terminal/sale/stock_return.h"
#include "terminal/sale/stored_receipt.h"
#include "terminal/tillbrookdm.h"

#include <QPair>

namespace tavro::terminal {

using namespace tavro::db;

namespace {

// Takes one line of the running sale back and brings stock, serial numbers, rewards, header totals
// and receipt into step with it. DeleteLine reads the sale's lines once and branches on the chosen
// one: a tender is handed to Tender, while a comment or an item is handled in a single
// transaction. For an item the stock rows are locked first, then lines are deleted or return lines
// written, and the stock is posted before the commit. Receipt lines and counts follow only after
// the commit.
const QString messageCaption = QStringLiteral("TavroPOS Message");
const QString lineIndex = QStringLiteral("BD_TRAN;BD_REF");

StockWaits removalWaits()
{
    return {{QStringLiteral("Inventory record is locked. Click OK to try again."), 0, nullptr},
            {QStringLiteral("Store File is locked. Click OK to try again."), 0, nullptr}};
}

// Every field of the current row, to copy it into a new row.
QList<QPair<QString, QVariant>> rowValues(const TtbTable& table)
{
    QList<QPair<QString, QVariant>> values;
    for (TField* field : table.Fields())
        values.append({field->FieldName(), field->Value()});
    return values;
}

// The line `ref` of sale `tran` as the current row of the sale's line view.
void locateLine(TtbTable& body, double tran, double ref)
{
    // Throwing, rather than reporting false, makes DeleteLine give up the whole removal when one
    // of its lines has gone.
    if (!findOn(body, lineIndex, {tran, ref}))
        throw EDatabaseError(
            Format(QStringLiteral("Line %.0f of the sale is no longer on file."), ref));
}

// The sale's line view back on its usual order, whatever happened.
class LineOrder
{
public:
    explicit LineOrder(TtbTable& body)
        : m_body(body)
    {}
    ~LineOrder()
    {
        // An exception leaving a destructor while another is in flight would end the program, so a
        // failure to reset the order is swallowed.
        try {
            m_body.setIndexFieldNames(QStringLiteral("BD_TRAN"));
        } catch (...) {
            // The next operation sets the order it needs.
        }
    }
    LineOrder(const LineOrder&) = delete;
    LineOrder& operator=(const LineOrder&) = delete;

private:
    TtbTable& m_body;
};

void takeBackRewards(SaleCore& core, const StoredLine& line, const QString& customer)
{
    // Takes the sold line, not its return: a line of 3 is passed on as -3. A line already negated
    // would come out positive and count as a sale.
    UpdateRewards(core, {line.type, line.item, -line.quantity, customer, line.tran});
}

} // namespace

QList<DeleteLineEntry> deleteLineEntries(const QList<StoredLine>& lines)
{
    QList<DeleteLineEntry> entries;
    for (const StoredLine& line : lines) {
        entries.append({line.item, line.desc,
                        line.isItem() ? Format(QStringLiteral("%11.2f"), line.quantity) : QString(),
                        Format(QStringLiteral("%11.2f"), line.ext),
                        static_cast<int>(Round(line.ref))});
    }
    return entries;
}

StoredLine returnLineFor(const StoredLine& line, double ref, double parentRef)
{
    // The copy keeps the fields not set below, the unit price among them: 2 at 5.00 with extension
    // 10.00 becomes -2 at 5.00 with -10.00.
    StoredLine r = line;
    r.ref = ref;
    r.parentRef = parentRef;
    r.quantity = -line.quantity;
    r.ext = -line.ext;
    r.cost = -line.cost;
    r.tax = -line.tax;
    r.discAmt = -line.discAmt;
    return r;
}

QStringList returnLineReceipt(const StoredLine& line, const TerminalSettings& settings,
                              const QString& manfCode, bool package)
{
    QStringList receipt;
    if (settings.NoCode)
        receipt << descriptionAmountLine(line.desc, line.ext);
    else
        receipt << itemAmountLine(settings.PrintManuf ? manfCode : line.item, line.ext)
                << line.desc;
    // A return of a single item has quantity -1, so it does print its quantity line; only exactly
    // 1 is left out.
    if (line.quantity != 1) {
        if (package)
            receipt << packageQuantityLine(line.quantity);
        receipt << quantityAtPriceLine(line.quantity, line.price);
    }
    return receipt;
}

LineRemoval DeleteLine(SaleCore& core, double ref)
{
    LineRemoval result;
    // Without a running sale the result stays NotFound and the operator is told nothing.
    if (!core.context().SaleStarted())
        return result;
    SaleScreen& screen = core.screen();
    TtbTable& head = locateSaleHeader(core);
    TtbTable& body = *dm->tbkrcsbody;
    // Finding lines by reference changes the view's index; this restores it on every way out,
    // early returns and exceptions included.
    LineOrder usualOrder(body);
    const double tran = num(head, "HD_TRAN");
    const QString saleStore = str(head, "HD_STORE");
    const QString customer = str(head, "HD_CODE");
    const QDate saleDate = date(head, "HD_DATE");
    // A snapshot: the later steps work from these values, so deleting and appending rows does not
    // disturb their loops.
    const QList<StoredLine> lines = readLines(body);

    const std::optional<StoredLine> chosen = lineByRef(lines, ref);
    if (!chosen) {
        screen.MessageOk(QStringLiteral("The line that you selected is no longer on this sale.  "
                                        "No line was deleted."),
                         messageCaption);
        return result;
    }
    result.chosen = *chosen;
    const bool allowDelete = core.settings().AllowDelete;
    // With AllowDelete the receipt and totals are rebuilt from what is left,
    // whatever the line was.
    const auto rebuild = [&core, allowDelete, tran] {
        // The reversing tender may have finished the sale, and then there is nothing left to
        // reload.
        if (!allowDelete || !core.context().SaleStarted())
            return;
        core.screen().ClearReceipt();
        ReloadSale(core, tran);
        ShowTotals(core);
    };
    if (chosen->type == QLatin1String("T")) {
        result.kind = LineRemovalKind::Tender;
        // The opposite amount goes in as if typed: a tender line of 20 is answered with "-20".
        // This runs outside the transaction opened further down.
        result.saleClosed
            = Tender(core, chosen->tcode, FloatToStr(-chosen->ext)) == TenderResult::Closed;
        rebuild();
        return result;
    }
    if (chosen->type != QLatin1String("C") && !chosen->isItem()) {
        result.kind = LineRemovalKind::Other;
        rebuild();
        return result;
    }

    // The lines taken back: a comment alone; an item with the lines added
    // because of it, those first.
    QList<StoredLine> taken;
    if (chosen->isItem())
        taken = childLines(lines, ref);
    // The chosen line has to stay last, because the return branch drops the last entry to get the
    // follow-on lines alone.
    taken.append(*chosen);

    QList<StoredLine> returned;
    try {
        // Declared before the transaction and so destroyed after it: the locks outlast the
        // transaction on success and on failure.
        RowLocks locks;
        for (const StoredLine& line : taken) {
            if (line.isItem())
                returnToStock(
                    locks,
                    {line.item, saleStore, line.quantity, line.price, line.cost, line.itemType},
                    saleDate, removalWaits());
        }

        // Opened only once the stock rows are held, so waiting for a locked row does not keep a
        // transaction open.
        TtbTransaction transaction(*dm->tbSession1);
        locateSaleHeader(core);
        if (chosen->type == QLatin1String("C")) {
            locateLine(body, tran, ref);
            body.Delete();
        } else if (allowDelete) {
            // Follow-on lines go first and the chosen line last, each with its serial numbers and
            // rewards, all within the same transaction.
            for (const StoredLine& line : taken) {
                if (line.isItem()) {
                    releaseSoldSerials(*dm->tbkrcsserl, tran, saleStore, line.ref, true);
                    takeBackRewards(core, line, customer);
                }
                locateLine(body, tran, line.ref);
                body.Delete();
            }
        } else {
            // The chosen line's return first, then those of its follow-on lines,
            // each numbered as a new line is.
            QList<StoredLine> order{*chosen};
            for (const StoredLine& child : taken.mid(0, taken.size() - 1)) {
                // Only item lines get a return; a follow-on line of another kind stays on the sale
                // without one.
                if (child.isItem())
                    order.append(child);
            }
            head.Edit();
            double nextRef = num(head, "HD_REF");
            double parentOfReturns = 0;
            for (const StoredLine& line : order) {
                nextRef += lineRefStep;
                // The chosen line comes first in the order, so its new reference is known before a
                // follow-on line needs it as parent. The chosen line's own return has parent 0.
                StoredLine r = returnLineFor(line, nextRef, line.ref == ref ? 0 : parentOfReturns);
                if (line.ref == ref)
                    parentOfReturns = r.ref;
                if (line.isItem()) {
                    // The return's amounts are already negative, so adding them lowers the totals:
                    // extension -10.00 and cost -6.00 take 10.00 off the gross and 4.00 off the
                    // margin.
                    addNum(head, "HD_GROSS", r.ext);
                    addNum(head, "HD_COST", r.cost);
                    addNum(head, "HD_SBTL", r.ext);
                    addNum(head, "HD_MARGIN", r.ext - r.cost);
                    addNum(head, r.taxable == QLatin1String("Y") ? "HD_TXBL" : "HD_NONTXBL", r.ext);
                }
                returned.append(r);
            }
            setNum(head, "HD_REF", nextRef);
            // Goods and tax are rounded separately before they are added: 10.004 and 0.804 give
            // 10.80, where rounding their sum would give 10.81. HD_TAX is still the figure from
            // before the return lines' tax is calculated below.
            setNum(head, "HD_TOTAL",
                   Round2(num(head, "HD_TXBL") + num(head, "HD_NONTXBL"))
                       + Round2(num(head, "HD_TAX")));
            setNum(head, "HD_BAL", Round2(num(head, "HD_TOTAL")) - Round2(num(head, "HD_TEND")));
            head.Post();

            for (int i = 0; i < returned.size(); ++i) {
                // Both lists were filled in the same loop, so index i pairs each return with the
                // line it takes back.
                const StoredLine& original = order.at(i);
                const StoredLine& r = returned.at(i);
                locateLine(body, tran, original.ref);
                // Copied out before Append, which moves the view off the original row onto a new,
                // empty one.
                const QList<QPair<QString, QVariant>> values = rowValues(body);
                body.Append();
                for (const auto& [name, value] : values)
                    body.FieldByName(name).setValue(value);
                // Overwrites what differs from the original; the other fields, such as description
                // and price, keep the copied values.
                setNum(body, "BD_TRAN", tran);
                setNum(body, "BD_REF", r.ref);
                setNum(body, "BD_SHIPPED2", r.parentRef);
                setNum(body, "BD_QUAN", r.quantity);
                setNum(body, "BD_EXT", r.ext);
                setNum(body, "BD_COST", r.cost);
                setNum(body, "BD_TAX", r.tax);
                setNum(body, "BD_DISC_AMT", r.discAmt);
                body.Post();
                if (original.isItem()) {
                    // Serial numbers are filed under the original line's reference, so that is the
                    // one passed, not the return's.
                    releaseSoldSerials(*dm->tbkrcsserl, tran, saleStore, original.ref, true);
                    takeBackRewards(core, original, customer);
                }
            }
        }
        // The stock changes are written inside the transaction, so they are committed together
        // with the lines or not at all.
        locks.postAll();
        // Each return line pays its own (negative) line tax with it.
        for (const StoredLine& r : returned) {
            // CalcLineTax works on the view's current row, so each return line is found again
            // first. After a deletion the list is empty and no tax is calculated here.
            locateLine(body, tran, r.ref);
            CalcLineTax(core, body);
        }
        transaction.Commit();
    } catch (const Exception& e) {
        // The transaction and the locks are already gone when this runs, so the message does not
        // hold up other terminals. Edits still open in these views are dropped so that a later
        // operation cannot post them.
        discardPendingWrites({&head, &body, dm->tbkrcsserl, dm->tbKRINSERL});
        screen.MessageOk(QStringLiteral("The line was NOT deleted: ") + e.Message(),
                         messageCaption);
        result.kind = LineRemovalKind::Failed;
        return result;
    }
    refreshBrowsing({dm->tbkrinmain, dm->tbkrinstor, dm->tbKRINSERL});

    if (chosen->type == QLatin1String("C")) {
        result.kind = LineRemovalKind::Comment;
        rebuild();
        return result;
    }
    if (allowDelete) {
        result.kind = LineRemovalKind::ItemRemoved;
        rebuild();
        return result;
    }

    result.kind = LineRemovalKind::ItemReturned;
    result.returned = returned;
    SaleState& sale = core.context().Sale;
    TtbTable& items = *dm->tbkrinmainlook;
    QStringList receipt;
    for (const StoredLine& r : returned) {
        // Lines with this code are neither printed nor counted, though they were written and are
        // part of the totals.
        if (r.tcode == QLatin1String("NO"))
            continue;
        // If the lookup table is closed or lacks the item, the line prints with an empty
        // manufacturer's code and not as a package.
        const bool found = items.Active() && findOn(items, QStringLiteral("CODE"), {r.item});
        receipt << returnLineReceipt(r, core.settings(),
                                     found ? str(items, "MANF_CODE") : QString(),
                                     found && str(items, "PRICE_HOW") == QLatin1String("P"));
        // A return of 3 lowers the unit count by 3 but raises the line count by 1, since it is a
        // further line on the sale.
        sale.UnitCount += static_cast<int>(Round(r.quantity));
        sale.LineCount += 1;
    }
    screen.AddReceiptLines(receipt);
    // The header is located again so that the balance and total shown come from the stored row
    // after the tax step.
    const TtbTable& after = locateSaleHeader(core);
    screen.ShowBalance(QStringLiteral("Balance:"), Round2(num(after, "HD_BAL")),
                       BalanceColour::Unchanged);
    screen.ShowLineCounts(lineCountsCaption(sale.LineCount, sale.UnitCount));
    // The list cannot be empty here: the return order starts with the chosen line, so the pole
    // display shows that line's return.
    const StoredLine& first = returned.first();
    screen.PoleDisplay(poleItemLine(first.desc, first.quantity, first.ext),
                       poleTotalLine(num(after, "HD_TOTAL")));
    return result;
}

} // namespace tavro::terminal
