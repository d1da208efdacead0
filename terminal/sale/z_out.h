// The Z-out: closes a station's shift. The operator counts the drawer by coin
// and bill; the shift row is stamped as reset with the cash expected and the
// over/short, the station's reset counter goes up, and the "Z-Out Report" is
// built. The count and every sum of money are fixed-point Currency, so cents
// add up exactly. Terminal layer (the sale's core).
#pragma once

#include "platform/rtl/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <optional>

namespace tavro::terminal {

class SaleCore;
struct ShiftTotals;

// The denominations counted in pieces, in the order of the count edits.
enum Denomination {
    Pennies,
    Nickels,
    Dimes,
    Quarters,
    Ones,
    Fives,
    Tens,
    Twenties,
    Fifties,
    denominationCount
};
// The value of one piece.
Currency denominationValue(int denomination);

// The counted drawer: pieces per denomination and the "Other" amount.
struct CashCount
{
    std::array<int, denominationCount> pieces{};
    Currency other;
    Currency total() const;
};

// The count of the ten edits' texts (the nine piece counts, then Other). A count
// that is not a whole number counts as 0 pieces; an Other amount that is not a
// number, or one no amount of money can be, counts as 0.
CashCount countCash(const std::array<QString, denominationCount + 1>& texts);

struct ZOutReport
{
    QStringList lines;
    Currency cashTotal; // CASH_TOTAL: the cash slots added up
    Currency overShort; // OVER_SHORT: counted - (cash slots + starting cash)
};

// The report of a shift closed at `out` with the station's reset number
// `resetNumber`. Throws EOverflow when the shift's amounts are beyond money.
ZOutReport zOutReport(const ShiftTotals& shift, double resetNumber, const QDate& outDate,
                      const QTime& outTime, const CashCount& count);

// The Z-out of the station `station` (as entered) with the drawer counted as
// `count`. The refusals and the confirmation go through the core's screen and
// leave every table unchanged; on the confirmation the shift row and the station
// counter are written in one transaction. The report lines, or none when the
// Z-out did not happen.
std::optional<QStringList> ZOut(SaleCore& core, const QString& station, const CashCount& count);

// The sale headers of type "O" (open orders) of a station, counted on the
// station index.
int openOrderCount(const QString& stationCode);

} // namespace tavro::terminal
