// DiscountSale's work: the running sale's prices lowered by a percentage, on
// every discountable item line or on the last item line. The discounted lines
// keep their price before the discount and the discount given; the items'
// period sales take the discount out; the header's subtotals, total, discount
// and balance follow. Terminal layer (the sale's core).
#pragma once

#include <QString>

namespace tavro::terminal {

class SaleCore;

// One line's discount of `percent` percent.
struct LineDiscount
{
    double price = 0;    // BD_PRICE after the discount
    double ext = 0;      // BD_EXT after the discount
    double change = 0;   // new extension - old one: what the item's SALES and NET move by
    double discount = 0; // (old price - new price) x quantity, unrounded
    double discAmt = 0;  // BD_DISC_AMT: the discount rounded to cents
};
LineDiscount discountLine(double price, double ext, double quantity, double percent);

// The header amounts a discount reads and writes.
struct DiscountHeader
{
    double txbl = 0;    // HD_TXBL
    double nonTxbl = 0; // HD_NONTXBL
    double tax = 0;     // HD_TAX
    double tend = 0;    // HD_TEND
    double disc = 0;    // HD_DISC
    double total = 0;   // HD_TOTAL
    double bal = 0;     // HD_BAL
};

// A discounted line (`taxable`: its BD_TXBL is "Y") taken out of the header's
// subtotal while the whole sale is discounted; each subtotal is rounded.
void takeOutOfSubtotal(DiscountHeader& header, bool taxable, double discAmt);
// After the whole sale: total, this operation's discount (replacing the
// earlier one) and balance.
void closeSaleDiscount(DiscountHeader& header, double totalDiscount);
// The last item's discount: its subtotal, the total, the discount added to the
// earlier ones, the balance.
void applyItemDiscount(DiscountHeader& header, bool taxable, double discAmt);

// The pole display's first line for the discounted line: quantity, as much of
// the description as fits in 20 columns, extension.
QString discountPoleLine(double quantity, double ext, const QString& description);

// Asks for the percentage and the kind, discounts the running sale in one
// transaction, recomputes its tax and shows the discount line, the new balance
// and the pole display. False when nothing was done (no or an invalid
// percentage, a last item that may not be discounted, a failed write; each
// refusal told to the operator, the store as before).
bool DiscountSale(SaleCore& core);

} // namespace tavro::terminal
