// Plain computations of the kitchen tickets: the category pattern match, which
// of the five kitchen printers an item line goes to, and the ticket's lines.
// UI-free part of the terminal layer; the sale screen's KitchenTickets uses them.
#pragma once

#include "terminal/sale/sale_constants.h"

#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <bitset>

namespace tavro::terminal {

// The kitchen printers (bit k for printer k + 1) whose category pattern matches
// `category`; a null or empty pattern matches nothing.
std::bitset<kitchenPrinterCount>
kitchenTicketsFor(const QString& category,
                  const std::array<QString, kitchenPrinterCount>& patterns);

// One item line of a ticket: "%7.2f %-30s " of quantity and description.
QString kitchenItemLine(double quantity, const QString& description);

// What a kitchen ticket knows of its sale.
struct KitchenTicketSale
{
    QString oper;     // HD_OPER
    QString station;  // HD_STAT
    QString customer; // HD_CODE
    QTime started;    // HD_STIME
    double tran = 0;  // HD_TRAN
};

// The whole ticket: a blank line, operator/station, customer and start time,
// transaction number, the item lines, then `endLines` empty lines.
QStringList kitchenTicketLines(const KitchenTicketSale& sale, const QStringList& itemLines,
                               int endLines);

} // namespace tavro::terminal
