// Serial numbers: the pieces of a serialised item, each checked against the
// serial numbers in stock (KRINSERL) of the sale's store, and the serial rows of
// a sold line with the reservation of the numbers sold. Terminal layer (the
// sale's core).
#pragma once

#include <QString>
#include <QStringList>

namespace tavro::terminal {

class SaleCore;

// The serial numbers a line of `quantity` needs: rounded, halves to even;
// negative for a return.
int serialsNeeded(double quantity);

// "n of N".
QString serialCountCaption(int entered, int needed);

// A serial number as the stock knows it.
struct SerialStock
{
    bool found = false;
    bool reserved = false; // ON_RESRV "Y": held by another sale
};
// The number of item `code` in `store`, found by its key.
SerialStock lookupSerial(const QString& code, const QString& number, const QString& store);

enum class SerialCheck { Accepted, Reserved, Missing };
// A sale (needed above 0) takes only free numbers in stock; a return takes any.
SerialCheck checkSerial(const SerialStock& stock, int needed);

// The sold line `lineRef` of sale `tran`: one KRCSSERL row per number, and each
// number in stock in `store` reserved for the sale. Runs inside the caller's
// transaction; a number that another sale has reserved since it was checked
// throws EDatabaseError naming it, so that the whole line is refused. Returns
// the receipt lines ("Serial# " and the number).
QStringList recordSerials(double tran, double lineRef, const QString& item, const QString& store,
                          const QStringList& serials, bool sale);

} // namespace tavro::terminal
