// Taking a sold line back: what it gives back to its item's stock and period
// totals and to its store's stock (a plain computation), and applying that to
// the item and store rows found by the line's own keys and locked for the
// operation. Shared by the sale's deletion, the void and the line removal.
// Terminal layer (the sale's core).
#pragma once

#include "terminal/sale/row_locks.h"

#include <QDate>
#include <QString>

namespace tavro::terminal {

// The values of a sold item line that its sale moved.
struct SoldLine
{
    QString item;  // BD_ITEM
    QString store; // the store its stock came from
    double quantity = 0;
    double price = 0;
    double cost = 0; // BD_COST, the line's whole cost
    // BD_ITEM_TYPE: the item's TYPE when it was sold, which decides for the
    // store row when the item row is no longer on file.
    QString itemType;
};

// What taking the line back moves: the item's and the store's ONHAND (0 for an
// item kept without stock, TYPE "N"), the store's SOLD, and the item's period
// totals (the sale's month and the year).
struct StockReturn
{
    double onHand = 0;
    double storeSold = 0;
    double unitsSold = 0;
    double cogs = 0;
    double sales = 0;
    double net = 0;
};
StockReturn stockReturn(const SoldLine& line, bool stocked);

// How the item and store rows are waited for while another terminal holds them.
struct StockWaits
{
    LockWait item;
    LockWait store;
};

// Locks the line's item row (KRINMAIN by CODE) and store row (KRINSTOR by
// CODE;NUM) in `locks` and changes them in memory by stockReturn, with
// LAST_SDATE := saleDate; the caller posts them in its transaction. A row that
// is no longer on file is left out; no other row is touched. An empty sale date
// throws EConvertError before anything changes.
void returnToStock(RowLocks& locks, const SoldLine& line, const QDate& saleDate,
                   const StockWaits& waits);

} // namespace tavro::terminal
