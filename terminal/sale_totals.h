// The balance and change of a sale from its total and what was tendered, as the
// totals display settles them. Terminal layer; a plain computation.
#pragma once

namespace tavro::terminal {

struct SaleBalance
{
    double balance = 0; // still due (negative: still to refund)
    double change = 0;  // to hand back
};

// Settles a sale's `total` against `tendered` (both rounded to cents first): a
// sale overpaid gives change; a return refunded beyond its total does too.
SaleBalance settleBalance(double total, double tendered);

} // namespace tavro::terminal
