// ClearDeletedSales: the deleted sales (headers of type "D") removed with their
// lines, each sale whole or not at all. Terminal layer (the sale's core).
#pragma once

namespace tavro::terminal {

class SaleCore;

void ClearDeletedSales(SaleCore& core);

} // namespace tavro::terminal
