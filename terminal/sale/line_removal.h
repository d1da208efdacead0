// DeleteLine's work: taking one line of the running sale back. A comment line
// is removed. An item line, with AllowDelete, is removed together with the
// lines added because of it, each given back to stock (ReverseLine); without
// it, the line stays and a return line of its own quantity, price and
// extension is added for it and for each line added because of it, so a
// package line is not priced or multiplied again. Either way the serial
// numbers of the lines taken back are freed. A tender line is answered by a
// tender of the opposite amount, which the sale screen's Tender writes.
// Terminal layer (the sale's core).
#pragma once

#include "terminal/sale/sale_lines.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavro::terminal {

class SaleCore;
struct TerminalSettings;

// One entry of the delete-line list.
struct DeleteLineEntry
{
    QString code;     // BD_ITEM
    QString desc;     // BD_DESC
    QString quantity; // "%11.2f" of BD_QUAN for an item line, else empty
    QString total;    // "%11.2f" of BD_EXT
    int ref = 0;      // BD_REF as a whole number
};
QList<DeleteLineEntry> deleteLineEntries(const QList<StoredLine>& lines);

// The return line for `line`: its quantity, extension, cost, tax and discount
// negated at its own price, numbered `ref` and, for a line added because of
// another, attached to that line's return line `parentRef` (0 for none).
StoredLine returnLineFor(const StoredLine& line, double ref, double parentRef);

// What the receipt shows of a printed return line (`manfCode` when the
// settings print it; `package`: its item is sold by package).
QStringList returnLineReceipt(const StoredLine& line, const TerminalSettings& settings,
                              const QString& manfCode, bool package);

enum class LineRemovalKind {
    NotFound,     // the line is no longer on the sale (told to the operator)
    Failed,       // a write failed (told); the store is as before
    Comment,      // removed
    ItemRemoved,  // removed with its follow-on lines: rebuild the receipt and totals
    ItemReturned, // return lines added: their receipt lines are in `receipt`
    Tender,       // a tender of -BD_EXT in BD_TCODE was offered (Tender)
    Other,        // a line of another kind: nothing done
};

struct LineRemoval
{
    LineRemovalKind kind = LineRemovalKind::NotFound;
    StoredLine chosen;
    // ItemReturned: the return lines written (the chosen line's first).
    QList<StoredLine> returned;
    // Tender: the reversing tender closed the sale (it has been finished).
    bool saleClosed = false;
};

// Takes back line `ref` of the running sale, every write of it in one
// transaction with the shared item and store rows locked first, and shows the
// result: the return lines with their tax on the receipt, or, with
// AllowDelete, the receipt and the totals rebuilt from the lines left.
LineRemoval DeleteLine(SaleCore& core, double ref);

} // namespace tavro::terminal
