// The X report. Terminal layer (the sale's core).
#include "terminal/sale/x_totals.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/shift_totals.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

// Turns one station's open shift into the text lines of the X report. XTotalsReport finds the
// shift row and then the station's description, and hands the totals read from the row to
// xTotalsLines, which only formats them. No field is written, so the shift goes on as before, but
// both lookups move the current row of tables shared through the data module.
QStringList xTotalsLines(const ShiftTotals& shift, const QString& station,
                         const QString& stationDesc)
{
    QStringList lines{QStringLiteral("Station: ") + station + QLatin1Char(' ') + stationDesc,
                      QString(),
                      QStringLiteral("Date In ") + DateToStr(shift.dateIn),
                      QStringLiteral("Time In ") + TimeToStr(shift.timeIn),
                      QString(),
                      Format(QStringLiteral("Discounts %11.2f"), shift.discounts),
                      Format(QStringLiteral("Taxable   %11.2f"), shift.taxable),
                      Format(QStringLiteral("Non-Txbl  %11.2f"), shift.nonTaxable),
                      Format(QStringLiteral("Tax       %11.2f"), shift.tax),
                      Format(QStringLiteral("Total     %11.2f"), shift.total),
                      Format(QStringLiteral("Cost      %11.2f"), shift.cost),
                      Format(QStringLiteral("Margin    %11.2f"), shift.net),
                      Format(QStringLiteral("Change    %11.2f"), shift.change),
                      QString(),
                      Format(QStringLiteral("Sales     %3.0n"), shift.sales),
                      Format(QStringLiteral("Returns   %3.0n"), shift.returns),
                      Format(QStringLiteral("Voids     %3.0n"), shift.voids),
                      Format(QStringLiteral("No Sales  %3.0n"), shift.noSales),
                      QString()};
    // A slot counts when its type is not empty: a blank code still counts here.
    for (const ShiftSlot& slot : shift.tenders) {
        // An empty type sorts before a single blank and is skipped, while " " compares equal and
        // is listed. The Z report asks for more than two blanks, so it can list fewer slots for
        // the same shift.
        if (QString::compare(slot.type, QStringLiteral(" ")) >= 0)
            lines << Format(QStringLiteral("%2s %-15s %11.2m"), slot.type, slot.desc, slot.amount);
    }
    for (int i = 0; i < 4; ++i)
        lines << QString();
    return lines;
}

QStringList XTotalsReport(SaleCore&, const QString& station)
{
    TtbTable& shift = *dm->tbkrcszfil;
    // A failed lookup comes back as a one-line report, so the caller gets text either way and
    // cannot take an empty list as the sign of failure.
    if (!findOn(shift, QStringLiteral("STN"), {station}))
        return {QStringLiteral("The Station is invalid or not Logged In.")};
    TtbTable& stations = *dm->tbkrcsstat;
    // The station row is optional here: without it the heading shows the code with no description.
    const QString desc = findOn(stations, QStringLiteral("CODE"), {station})
                             ? tavro::db::str(stations, "DESC")
                             : QString();
    return xTotalsLines(readShiftTotals(shift), station, desc);
}

} // namespace tavro::terminal
