// The rows an operation works on, found by the keys the sale's context holds:
// the running sale's header, the accepted operator and station, the station's
// shift row and the sale's customer. An operation calls these rather than
// reading whatever row a shared view stands on. Terminal layer (the sale's core).
#pragma once

#include <QString>
#include <QVariantList>

class TtbTable;

namespace tavro::terminal {

class SaleCore;

// Puts `table` on the row whose leading index fields `fields` ("CODE;NUM") equal
// `key`, switching to such an index first when the current one does not lead
// with them; false (the cursor unchanged) when there is none.
bool findOn(TtbTable& table, const QString& fields, const QVariantList& key);

// As findOn, but a view that stands on that row already, and whose row is as
// stored now (nobody committed since it was read), stays there without reading
// it again. Cheaper than a search on a wide row; the values are the same.
bool locateOn(TtbTable& table, const QString& fields, const QVariantList& key);

// The running sale's header row (dm->tbkrcshead, its lines following it). A sale
// runs; a header that is no longer on file throws EDatabaseError naming it.
TtbTable& locateSaleHeader(SaleCore& core);

// The accepted operator's KRCSOPER row; false when none is accepted or its row
// is gone.
bool locateOperator(SaleCore& core);

// The accepted station's KRCSSTAT row, and its KRCSZFIL shift row; false when
// there is none.
bool locateStation(SaleCore& core);
bool locateShift(SaleCore& core);

// The sale's customer's KRARMAIN row; false for a sale without a customer or a
// customer no longer on file, so no other customer's row is ever read.
bool locateSaleCustomer(SaleCore& core);

} // namespace tavro::terminal
