// Plain computations of the kitchen tickets: pattern match, printer choice and
// ticket text. UI-free part of the terminal layer.
#include "terminal/sale/kitchen_tickets.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"
#include "terminal/sale/wildcard.h"

#include <algorithm>

namespace tavro::terminal {

// Chooses the kitchen printers for a category and lays out the ticket text, from passed-in values
// alone. Each printer's pattern is tested independently, so an item can go to several printers or
// to none.
std::bitset<kitchenPrinterCount>
kitchenTicketsFor(const QString& category, const std::array<QString, kitchenPrinterCount>& patterns)
{
    std::bitset<kitchenPrinterCount> tickets;
    for (int k = 0; k < kitchenPrinterCount; ++k)
        tickets[k] = matchWildcard(category, patterns[k]);
    return tickets;
}

QString kitchenItemLine(double quantity, const QString& description)
{
    // The widths are minimums: a short description is padded to 30 characters, a longer one is not
    // cut and makes the line longer.
    return Format(QStringLiteral("%7.2f %-30s "), quantity, description);
}

QStringList kitchenTicketLines(const KitchenTicketSale& sale, const QStringList& itemLines,
                               int endLines)
{
    QStringList lines;
    lines << QString() << sale.oper + QLatin1Char('/') + sale.station
          << Format(QStringLiteral("Cust. %s  Time %s "), sale.customer,
                    FormatDateTime(QStringLiteral("hh:mm"), sale.started))
          << Format(QStringLiteral("Tran# %7.0f"), sale.tran);
    lines += itemLines;
    // Zero or a negative count adds no trailing lines.
    for (int i = 0; i < endLines; ++i)
        lines << QString();
    return lines;
}

} // namespace tavro::terminal
