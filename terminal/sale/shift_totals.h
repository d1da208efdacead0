// ShiftTotals: the figures of a station's shift row in KRCSZFIL as the X report
// and the Z-out read them: the sales totals and counts, the starting cash and the
// fifteen tender tenders copied at login. Terminal layer (the sale's core).
#pragma once

#include "terminal/sale/sale_constants.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <array>

class TtbTable;

namespace tavro::terminal {

struct ShiftSlot
{
    QString type;      // TEND_TYPEi
    QString desc;      // TEND_DESCi
    QString cash;      // TEND_CASHi: "Y" for a slot of the drawer's cash
    double amount = 0; // TEND_AMOUNTi
};

struct ShiftTotals
{
    QString station; // STN
    QDate dateIn;
    QTime timeIn;
    double inAmount = 0; // the starting cash
    double discounts = 0, taxable = 0, nonTaxable = 0, tax = 0, total = 0, cost = 0;
    double net = 0; // the sales' margins
    double change = 0;
    double sales = 0, returns = 0, voids = 0, noSales = 0;
    std::array<ShiftSlot, tenderSlotCount> tenders; // slot i is tenders[i - 1]
};

// The current row of a KRCSZFIL view.
ShiftTotals readShiftTotals(const TtbTable& shift);

} // namespace tavro::terminal
