// ShowTotals: the running sale's header totals rebuilt from its stored lines,
// the tax recomputed, and the balance and counts shown. Terminal layer (the
// sale's core).
#pragma once

namespace tavro::terminal {

class SaleCore;

void ShowTotals(SaleCore& core);

} // namespace tavro::terminal
