// Discounting the running sale. Terminal layer (the sale's core).
#include "terminal/sale/sale_discount.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"
#include "terminal/period_totals.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/row_locks.h"
#include "terminal/sale/sale_lines.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/sale_tax.h"
#include "terminal/sale/shared_services.h"
#include "terminal/tillbrookdm.h"

#include <cmath>

namespace tavro::terminal {

using namespace tavro::db;

namespace {

// Lowers line prices by a percentage and carries the difference into the sale's header, the items'
// period totals, the receipt and the displays. DiscountSale first works out every new amount in
// memory, as PlannedLine entries and a DiscountHeader, and only then writes. The items' rows are
// locked and changed before the transaction opens; they are posted inside it with the lines, the
// header and the tax. What the operator sees afterwards comes from the header as stored, not from
// the planned amounts.
const QString messageCaption = QStringLiteral("TavroPOS Message");

// Takes a copy of the amounts, so the arithmetic helpers can work on it without touching the
// table; nothing is stored until writeHeader.
DiscountHeader readHeader(const TtbTable& head)
{
    DiscountHeader h;
    h.txbl = num(head, "HD_TXBL");
    h.nonTxbl = num(head, "HD_NONTXBL");
    h.tax = num(head, "HD_TAX");
    h.tend = num(head, "HD_TEND");
    h.disc = num(head, "HD_DISC");
    h.total = num(head, "HD_TOTAL");
    h.bal = num(head, "HD_BAL");
    return h;
}

// Needs the header already in edit. Tax and tender are left out because the discount arithmetic
// only reads them.
void writeHeader(TtbTable& head, const DiscountHeader& h)
{
    setNum(head, "HD_TXBL", h.txbl);
    setNum(head, "HD_NONTXBL", h.nonTxbl);
    setNum(head, "HD_TOTAL", h.total);
    setNum(head, "HD_DISC", h.disc);
    setNum(head, "HD_BAL", h.bal);
}

// The item may be discounted: its row says so. An item no longer on file may not.
bool discountable(const QString& code)
{
    // The order matters: DISC is read only once the search has found the row, otherwise it would
    // belong to whatever item the lookup table stood on.
    return findOn(*dm->tbkrinmainlook, QStringLiteral("CODE"), {code})
           && str(*dm->tbkrinmainlook, "DISC") == QLatin1String("Y");
}

// One line with its computed discount. The line holds the stored values until its row has been
// posted, then takes the new ones.
struct PlannedLine
{
    StoredLine line; // with the discounted values
    LineDiscount discount;
};

} // namespace

// Price 10, extension 20, quantity 2 at 15 percent give price 8.50, extension 17, change -3 and
// discount 3. Only discAmt is rounded: price 3.33, quantity 1 at 10 percent keeps 2.997 as the
// price and gives 0.33 as discAmt.
LineDiscount discountLine(double price, double ext, double quantity, double percent)
{
    LineDiscount d;
    d.price = price - price * percent / 100;
    d.ext = ext - ext * percent / 100;
    d.change = d.ext - ext;
    d.discount = (price - d.price) * quantity;
    d.discAmt = Round2(d.discount);
    return d;
}

void takeOutOfSubtotal(DiscountHeader& header, bool taxable, double discAmt)
{
    if (taxable)
        header.txbl = Round2(header.txbl - discAmt);
    else
        header.nonTxbl = Round2(header.nonTxbl - discAmt);
}

// Call it once, after every line has been taken out of its subtotal. Subtotals 90 and 10 with tax
// 7.20 and 50 tendered give a total of 107.20 and a balance of 57.20. The tax is still the one
// read before the discount.
void closeSaleDiscount(DiscountHeader& header, double totalDiscount)
{
    header.total = header.txbl + header.nonTxbl + Round2(header.tax);
    header.disc = totalDiscount;
    header.bal = Round2(header.total - header.tend);
}

// Does the subtotal and the closing in one step, for a single line. A taxable discount of 3 on
// subtotals 50 and 20, tax 4 and 10 tendered gives subtotal 47, total 71 and balance 61.
void applyItemDiscount(DiscountHeader& header, bool taxable, double discAmt)
{
    if (taxable)
        header.txbl = Round2(header.txbl - discAmt);
    else
        header.nonTxbl = header.nonTxbl - discAmt;
    header.total = header.txbl + header.nonTxbl + Round2(header.tax);
    header.disc = header.disc + discAmt;
    header.bal = Round2(header.total) - Round2(header.tend);
}

// The description gets what the two numbers leave over. Quantity 2 and extension 17.00 take 1 and
// 5 characters, so 20 - 9 = 11 remain for the description, and the line with its two spaces is at
// most 19 long.
QString discountPoleLine(double quantity, double ext, const QString& description)
{
    const QString q = Trim(Format(QStringLiteral("%11.0f"), quantity));
    const QString e = Trim(Format(QStringLiteral("%11.2f"), ext));
    return q + QLatin1Char(' ') + Copy(description, 1, 20 - (Length(q) + Length(e) + 3))
           + QLatin1Char(' ') + e;
}

bool DiscountSale(SaleCore& core)
{
    if (!core.context().SaleStarted())
        return false;
    SaleScreen& screen = core.screen();

    QString answer;
    screen.TouchpadPrompt(QStringLiteral("Enter the Discount Percentage"), false, QString(),
                          answer);
    // An empty answer ends the operation without a message; only text that is not a number is
    // reported.
    if (answer.isEmpty())
        return false;
    double percent = 0;
    // Text can parse to infinity or not-a-number, which would spread through every amount computed
    // below, so the value must also be finite.
    if (!TryStrToFloat(Trim(answer), percent) || !std::isfinite(percent)) {
        screen.MessageOk(QStringLiteral("You have entered an invalid discount amount."),
                         messageCaption);
        return false;
    }
    // Only reply 6 means the whole sale; any other reply takes the last item.
    const bool wholeSale
        = screen.MessageYesNo(
              QStringLiteral("Would you like to discount the entire sale or the last item?"),
              QStringLiteral("Discount Sale"), QStringLiteral("&Sale"), QStringLiteral("&Item"))
          == 6;

    TtbTable& head = locateSaleHeader(core);
    TtbTable& body = *dm->tbkrcsbody;
    const double tran = num(head, "HD_TRAN");
    const QDate saleDate = date(head, "HD_DATE");
    const QList<StoredLine> lines = readLines(body);

    // What to discount, worked out from the lines read.
    QList<PlannedLine> planned;
    DiscountHeader header = readHeader(head);
    double totalDiscount = 0;
    if (wholeSale) {
        for (const StoredLine& line : lines) {
            if (!line.isItem() || !discountable(line.item))
                continue;
            PlannedLine p{line, discountLine(line.price, line.ext, line.quantity, percent)};
            totalDiscount += p.discount.discount;
            takeOutOfSubtotal(header, line.taxable == QLatin1String("Y"), p.discount.discAmt);
            planned.append(p);
        }
        closeSaleDiscount(header, totalDiscount);
    } else {
        // The last item line: a tender or comment line names no item.
        const std::optional<StoredLine> last = lastItemLine(lines);
        if (!last || !discountable(last->item)) {
            screen.MessageOk(QStringLiteral("The item that you entered is non discountable."),
                             messageCaption);
            return false;
        }
        // The customer's period totals are left alone: the paid sale posts
        // them from its header, which holds the discounted amounts, so moving
        // them here too would take the discount (and add the cost) twice.
        PlannedLine p{*last, discountLine(last->price, last->ext, last->quantity, percent)};
        applyItemDiscount(header, last->taxable == QLatin1String("Y"), p.discount.discAmt);
        planned.append(p);
    }

    // The search for each line names its own key fields, so the body's index is remembered here
    // and put back on both the success and the failure path.
    const QString previousIndex = body.IndexFieldNames();
    try {
        // The items' rows are shared with every terminal: locked first, under
        // their wait, with no transaction open.
        RowLocks locks;
        const LockWait itemWait{
            QStringLiteral("Inventory record is locked. Click OK to try again."), 0, nullptr};
        for (PlannedLine& p : planned) {
            TtbTable* item
                = locks.lock(*dm->tbkrinmain, QStringLiteral("CODE"), {p.line.item}, itemWait);
            // Without a locked row the item's period totals stay as they are, but its line is
            // still discounted.
            if (!item)
                continue;
            // The change is negative for a positive percentage, so adding it lowers the totals: -3
            // takes 3 off SALES and NET. The sale's own date is passed, not today's.
            PeriodTotals totals(*item, saleDate);
            totals.add(QStringLiteral("SALES"), p.discount.change);
            totals.add(QStringLiteral("NET"), p.discount.change);
        }

        TtbTransaction transaction(*dm->tbSession1);
        locateSaleHeader(core);
        for (PlannedLine& p : planned) {
            // A missing line stops everything instead of being skipped, because the planned header
            // already counts its discount and would no longer agree with the lines.
            if (!findOn(body, QStringLiteral("BD_TRAN;BD_REF"), {tran, p.line.ref}))
                throw EDatabaseError(Format(
                    QStringLiteral("Line %.0f of the sale is no longer on file."), p.line.ref));
            body.Edit();
            // The price before the discount must be stored while the plan still holds it; the
            // assignments after the post overwrite it.
            setNum(body, "BD_ORG_PRICE", p.line.price);
            setNum(body, "BD_PRICE", p.discount.price);
            setNum(body, "BD_EXT", p.discount.ext);
            setNum(body, "BD_DISC_AMT", p.discount.discAmt);
            body.Post();
            // The planned line now follows the stored row, and the pole display below reads its
            // extension from here.
            p.line.orgPrice = p.line.price;
            p.line.price = p.discount.price;
            p.line.ext = p.discount.ext;
            p.line.discAmt = p.discount.discAmt;
        }
        head.Edit();
        writeHeader(head, header);
        head.Post();
        // Posts the item rows changed before the transaction, so their period totals are committed
        // together with the discounted lines.
        locks.postAll();
        // The tax follows the discounted lines, in the same transaction.
        CalcSaleTax(core);
        transaction.Commit();
    } catch (const Exception& e) {
        // Half-made edits are dropped and the index restored before the message, so the tables are
        // not left in edit while the operator reads it.
        discardPendingWrites({&head, &body});
        body.setIndexFieldNames(previousIndex);
        screen.MessageOk(QStringLiteral("The discount was NOT given: ") + e.Message(),
                         messageCaption);
        return false;
    }
    body.setIndexFieldNames(previousIndex);
    refreshBrowsing({dm->tbkrinmain, dm->tbkrinmainlook});

    // The list is sure to hold a line in the single-item case, since that path has either added
    // one or returned. A whole-sale discount may have planned none and then shows its sum, 0.
    const double shown = wholeSale ? totalDiscount : planned.first().discount.discAmt;
    screen.AddReceiptLines({QString(), (wholeSale ? QStringLiteral("Discount             ")
                                                  : QStringLiteral("Discount              "))
                                           + Format(QStringLiteral("%11.2m"), shown)});

    // The balance is read again because the tax was recalculated after the planned header was
    // written.
    const TtbTable& after = locateSaleHeader(core);
    const double balance = num(after, "HD_BAL");
    screen.ShowBalance(QStringLiteral("Balance"), balance, BalanceColour::Red);
    screen.AddReceiptLines({Format(QStringLiteral("Balance              %11.2m"), balance)});
    // With no discountable line in the sale there is nothing to show on the pole.
    if (!planned.isEmpty()) {
        const StoredLine& last = planned.last().line;
        screen.PoleDisplay(discountPoleLine(last.quantity, last.ext, last.desc),
                           poleTotalLine(num(after, "HD_TOTAL")));
    }
    return true;
}

} // namespace tavro::terminal
