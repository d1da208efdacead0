// VoidSale's work: a stored transaction cancelled after the fact by a void
// transaction: a copy of its header and lines under new transaction and
// invoice numbers, type "V", every amount and item quantity negated. Its items
// go back to stock and leave the items' period totals, its serials are freed,
// its tenders leave this station's shift totals, the void is posted like a sale
// and, last, the original is flagged as voided (HD_TYPE2 "V"). Every write
// commits together, so a void that failed leaves nothing behind and can be done
// again. Terminal layer (the sale's core).
#pragma once

#include "terminal/sale/sale_lines.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavro::terminal {

class SaleCore;

// The Find Order list of the void: no open or deleted sale, no void, nothing
// voided.
QString voidPickFilter();

// The header amounts a void negates.
const QStringList& voidNegatedFields();

// The void's copy of a line: an item line's quantity, extension and cost
// negated, a tender line's amount negated, any other line unchanged.
StoredLine voidLineFor(const StoredLine& line);

// A transaction may be voided: it is no open or deleted sale, no void and not
// voided yet.
bool voidable(const QString& type, const QString& type2);

// Asks, then voids transaction `tran` in one transaction. The void's
// transaction number when it was written; none when the operator declined or
// it was refused or failed (told to the operator; the store as before).
std::optional<double> VoidSale(SaleCore& core, double tran);

} // namespace tavro::terminal
