// The X report: what a station has taken so far in its open shift, read from its
// shift row without changing anything. Terminal layer (the sale's core).
#pragma once

#include <QString>
#include <QStringList>

namespace tavro::terminal {

class SaleCore;
struct ShiftTotals;

// The report lines of a shift; `stationDesc` is the station's DESC.
QStringList xTotalsLines(const ShiftTotals& shift, const QString& station,
                         const QString& stationDesc);

// The X report of the station `station` (the code as entered): its shift row
// found by key, or the single line "The Station is invalid or not Logged In.".
QStringList XTotalsReport(SaleCore& core, const QString& station);

} // namespace tavro::terminal
