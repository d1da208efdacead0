// The figures of a station's shift row. Terminal layer (the sale's core).
#include "terminal/sale/shift_totals.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"

namespace tavro::terminal {

// Copies the shift row under the cursor into a plain structure, so that its figures can be used
// without the table. It neither searches nor writes: the caller positions the view first, and
// later changes to the row do not reach the copy.
ShiftTotals readShiftTotals(const TtbTable& shift)
{
    using tavro::db::num;
    ShiftTotals totals;
    totals.station = tavro::db::str(shift, "STN");
    totals.dateIn = tavro::db::date(shift, "DIN");
    totals.timeIn = tavro::db::time(shift, "TIN");
    totals.inAmount = num(shift, "IN_AMOUNT");
    totals.discounts = num(shift, "DISC");
    totals.taxable = num(shift, "TXBL");
    totals.nonTaxable = num(shift, "NON_TXBL");
    totals.tax = num(shift, "TAX");
    totals.total = num(shift, "TOTAL");
    totals.cost = num(shift, "COST");
    totals.net = num(shift, "NET");
    totals.change = num(shift, "CHANGE");
    totals.sales = num(shift, "NUM_SALES");
    totals.returns = num(shift, "NUM_RETURNS");
    totals.voids = num(shift, "NUM_VOIDS");
    totals.noSales = num(shift, "NOSALES");
    for (int i = 1; i <= tenderSlotCount; ++i) {
        // Fields count from 1 and the array from 0, so TEND_AMOUNT3 lands in tenders[2]. Loop and
        // array share tenderSlotCount, which keeps the index in bounds.
        ShiftSlot& slot = totals.tenders[size_t(i - 1)];
        slot.type = tavro::db::strAt(shift, "TEND_TYPE", i);
        slot.desc = tavro::db::strAt(shift, "TEND_DESC", i);
        slot.cash = tavro::db::strAt(shift, "TEND_CASH", i);
        slot.amount = tavro::db::numAt(shift, "TEND_AMOUNT", i);
    }
    return totals;
}

} // namespace tavro::terminal
