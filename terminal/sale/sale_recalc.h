// PostZTotals and RecalcTotals: a finished transaction posted into the
// station's shift totals and its customer's period totals, and the running
// header's totals rebuilt from its lines with the food-stamp mode. Terminal layer
// (the sale's core).
#pragma once

namespace tavro::terminal {

class SaleCore;

// Posts the header of transaction `Tran` (the running sale, or a transaction
// another operation has just written) into the accepted station's shift row and,
// for a customer sale, into its customer's period totals, in one transaction
// (a savepoint of the caller's). The customer is found first: a sale whose
// customer is not on file throws and posts nothing.
void PostZTotals(SaleCore& core, double Tran);

// RecalcTotals (Alt+F6): switches FSMode and rebuilds the running sale's header.
// False when no sale runs (the refusal was shown) or the rebuild failed (the
// failure was reported and the header stays as stored).
bool RecalcTotals(SaleCore& core);

} // namespace tavro::terminal
