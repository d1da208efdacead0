// Open orders: a running sale put aside unfinished (SaveOrder), with its
// optional deposit receipt, and an open order taken up again (FindOrder). The
// order's header keeps its type "O" and its lines stay where they are; nothing
// is copied or moved. Terminal layer (the sale's core).
#pragma once

#include "terminal/sale/stored_receipt.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavro::terminal {

class SaleCore;
struct TerminalSettings;

// The header amounts a deposit receipt shows.
struct DepositAmounts
{
    double total = 0; // HD_TOTAL
    double tax = 0;   // HD_TAX
    double tend = 0;  // HD_TEND
    double bal = 0;   // HD_BAL
};

// The lines a deposit receipt adds at the end of the receipt (after the empty
// line that follows the sale's lines): the tax lines given (the station prints
// them: each "%2s %20s %7.2f" line, then an empty line), the subtotal and tax,
// then Amount, Tip and Total for a tip receipt (CCFood), else Total, Tendered
// and Balance.
QStringList depositReceiptLines(const DepositAmounts& amounts, const QStringList* taxLines,
                                const QString& taxLabel, bool ccFood);

// What the deposit receipt setting does: print after asking ('Y'), print at
// once ('P'), or never (any other value).
enum class DepositPrint { Ask, Now, Never };
DepositPrint depositPrint(const QString& askDepositReceipt);

// What the sale screen does after the order is saved and the sale finished.
struct SavedOrder
{
    bool clearStation = false;  // the station's CLEAR_STAT is "Y"
    bool enterOperator = false; // its ENT_OPER is "Y"
};

// Writes the deposit receipt onto the running sale's receipt, prints it as the
// settings ask, opens the drawer when money was tendered and finishes the sale
// without printing, leaving it stored as an open order. None when the station
// allows no open orders (told to the operator; the sale stays).
std::optional<SavedOrder> SaveOrder(SaleCore& core);

// Makes stored open order `tran` the running sale again at the accepted
// station (an order saved at another station moves to this one: HD_STAT): its
// receipt rebuilt, its totals shown and its balance added to the receipt.
// None, with nothing changed, when it is no longer an open order on file
// (finished or deleted by another station since it was listed; told).
std::optional<RebuiltReceipt> TakeUpOrder(SaleCore& core, double tran);

// The Find Order list's filter of the stored sales of `type` ("O" open orders,
// "I" invoices), limited to `station` when the station views only its own
// (VIEW_STAT "Y"); the station's code is quoted as a filter literal.
QString storedSaleFilter(const QString& type, bool ownStationOnly, const QString& station);

} // namespace tavro::terminal
