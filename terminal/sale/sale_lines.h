// The stored lines of one sale as values: read once from the sale's lines, so
// the operations that correct or rebuild a sale (deletion, discounts, line
// removal, the void, the rebuilt receipt) work out what to do from plain data;
// and the shared cleanup after a write that failed. Terminal layer (the sale's
// core).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

class TtbTable;

namespace tavro::terminal {

struct StoredLine
{
    double tran = 0;      // BD_TRAN
    double ref = 0;       // BD_REF, the line's number within the sale
    double parentRef = 0; // BD_SHIPPED2: the line it was added because of
    QString type;         // BD_TYPE: "I" item, "M" department, "C" comment, "T" tender
    QString item;         // BD_ITEM
    QString desc;         // BD_DESC
    QString tcode;        // BD_TCODE: a tender's code, "NO" on an unprinted item line
    QString store;        // BD_STORE
    QString taxable;      // BD_TXBL
    QString itemType;     // BD_ITEM_TYPE
    QString slsp;         // BD_SLSP (the student of a student line)
    double quantity = 0;  // BD_QUAN
    double price = 0;     // BD_PRICE
    double orgPrice = 0;  // BD_ORG_PRICE
    double ext = 0;       // BD_EXT
    double cost = 0;      // BD_COST
    double discAmt = 0;   // BD_DISC_AMT
    double tax = 0;       // BD_TAX

    bool isItem() const { return type == QLatin1String("I"); }
};

// The current row of a line table.
StoredLine storedLine(const TtbTable& lines);

// Every line of `lines` as it stands (a detail view following its header, or a
// view limited to one sale), first to last; the view is left at its end.
QList<StoredLine> readLines(TtbTable& lines);

// The line numbered `ref`; none when the sale has no such line.
std::optional<StoredLine> lineByRef(const QList<StoredLine>& lines, double ref);

// The sale's last item line ("I"), never a tender, comment or department line;
// none when the sale has no item line.
std::optional<StoredLine> lastItemLine(const QList<StoredLine>& lines);

// The lines added because of line `ref` (their BD_SHIPPED2 is `ref`), in order.
QList<StoredLine> childLines(const QList<StoredLine>& lines, double ref);

// The header's money fields that a correction takes back as a whole: the
// discounts, change, tax, subtotals, total, tendered, cost, gross, margin and
// the five codes' taxes (a deleted sale clears them, a void negates them).
const QStringList& saleAmountFields();

// After a write that failed or was rolled back: pending edits are dropped and
// the rows the views hold are read again, so they show what the store holds.
void discardPendingWrites(std::initializer_list<TtbTable*> tables) noexcept;

// Reads again the rows of views that are browsing (shared views whose rows an
// operation changed through views of its own); a view in the middle of an edit
// is left as it is.
void refreshBrowsing(std::initializer_list<TtbTable*> tables) noexcept;

} // namespace tavro::terminal
