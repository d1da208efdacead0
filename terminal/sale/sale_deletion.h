// DeleteSale's work: the running sale, before it is paid, is taken back whole:
// its items return to stock and leave the items' period totals, its reserved
// serial numbers are freed, its reward points removed, its lines deleted, and
// its header kept as a deleted sale (type "D", every amount 0). A sale that
// holds tenders is refused: its money would stay counted with no sale behind
// it. Terminal layer (the sale's core).
#pragma once

#include <QString>
#include <QStringList>

namespace tavro::terminal {

class SaleCore;

// The header fields a deleted sale keeps at 0: every amount, its balance
// included.
const QStringList& deletedSaleZeroFields();

// What AskPrintDelete makes of the deleted sale's receipt: true prints it, false
// does not; "A" asks (`askedYes` is the answer).
bool printDeletedSale(const QString& askPrintDelete, bool askedYes);

// Asks, deletes the running sale in one transaction, adds the deletion note to
// the receipt and finishes the sale (printing it as AskPrintDelete says). True
// when the sale was deleted; false when it was not (declined, refused because
// of its tenders, or a failed write, each told to the operator; the store is
// then as before and the sale still runs).
bool DeleteSale(SaleCore& core);

} // namespace tavro::terminal
