// Taking a sold line back to stock. Terminal layer (the sale's core).
#include "terminal/sale/stock_return.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "terminal/period_totals.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

// Works out what a sold line gives back and books it on the item and store rows. The plain
// computation turns the line into signed amounts: a quantity of 2 at price 5 with a whole cost of
// 6 gives units -2, COGS -6, sales -10 and net -4. The applying step locks the item row before the
// store row and changes whichever of the two it finds.
StockReturn stockReturn(const SoldLine& line, bool stocked)
{
    StockReturn r;
    r.onHand = stocked ? line.quantity : 0;
    r.storeSold = line.quantity;
    r.unitsSold = -line.quantity;
    r.cogs = -line.cost;
    r.sales = -(line.quantity * line.price);
    r.net = -(line.quantity * line.price - line.cost);
    return r;
}

void returnToStock(RowLocks& locks, const SoldLine& line, const QDate& saleDate,
                   const StockWaits& waits)
{
    using namespace tavro::db;
    TtbTable* item = locks.lock(*dm->tbkrinmain, QStringLiteral("CODE"), {line.item}, waits.item);
    bool stocked = line.itemType != QLatin1String("N");
    if (item) {
        PeriodTotals totals(*item, saleDate);
        // The item's current TYPE overrides the one kept on the line. The store step below reuses
        // this result, so the item row has to be handled first.
        stocked = str(*item, "TYPE") != QLatin1String("N");
        const StockReturn r = stockReturn(line, stocked);
        addNum(*item, "ONHAND", r.onHand);
        setDate(*item, "LAST_SDATE", saleDate);
        totals.add(QStringLiteral("UNITS_SOLD"), r.unitsSold);
        totals.add(QStringLiteral("COGS"), r.cogs);
        totals.add(QStringLiteral("SALES"), r.sales);
        totals.add(QStringLiteral("NET"), r.net);
    }
    TtbTable* store = locks.lock(*dm->tbkrinstor, QStringLiteral("CODE;NUM"),
                                 {line.item, line.store}, waits.store);
    if (store) {
        const StockReturn r = stockReturn(line, stocked);
        addNum(*store, "ONHAND", r.onHand);
        addNum(*store, "SOLD", r.storeSold);
    }
}

} // namespace tavro::terminal
