// Freeing the serial numbers a sale reserved: each sold serial row of the sale
// (KRCSSERL) names a serial in stock (KRINSERL by code, number and store) that
// the sale marked as reserved for itself; taking the sale or line back makes it
// free again. Terminal layer (the sale's core).
#pragma once

#include <QString>

class TtbTable;

namespace tavro::terminal {

// Frees the serials of the sold rows in `sold` (a view limited to the sale's
// rows, SERL_TRAN = `tran`) that belong to line `lineRef`, or to every line when
// `lineRef` is 0: the stock row of the same code and number in `store` gets
// ORD_NUM 0 and ON_RESRV "N". A stock row that is not on file, or that another
// sale has reserved since, is left alone. With `removeSold` the sold rows freed
// are deleted too (their line is gone, so no later posting takes the serial out
// of stock). Writes once, without waiting: inside the caller's transaction.
void releaseSoldSerials(TtbTable& sold, double tran, const QString& store, double lineRef = 0,
                        bool removeSold = false);

} // namespace tavro::terminal
