// The stored lines of a sale as values. Terminal layer (the sale's core).
#include "terminal/sale/sale_lines.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"

namespace tavro::terminal {

// Turns the rows of a sale's line table into plain StoredLine values and answers questions about
// them without going back to the table. storedLine copies the current row, readLines walks the
// whole view with it, and the searches for a number, the last item or the children work on that
// list. The values are a snapshot, so later writes do not show in them. Two noexcept helpers bring
// shared views back in step with the store.
StoredLine storedLine(const TtbTable& lines)
{
    using namespace tavro::db;
    StoredLine line;
    line.tran = num(lines, "BD_TRAN");
    line.ref = num(lines, "BD_REF");
    line.parentRef = num(lines, "BD_SHIPPED2");
    line.type = str(lines, "BD_TYPE");
    line.item = str(lines, "BD_ITEM");
    line.desc = str(lines, "BD_DESC");
    line.tcode = str(lines, "BD_TCODE");
    line.store = str(lines, "BD_STORE");
    line.taxable = str(lines, "BD_TXBL");
    line.itemType = str(lines, "BD_ITEM_TYPE");
    line.slsp = str(lines, "BD_SLSP");
    line.quantity = num(lines, "BD_QUAN");
    line.price = num(lines, "BD_PRICE");
    line.orgPrice = num(lines, "BD_ORG_PRICE");
    line.ext = num(lines, "BD_EXT");
    line.cost = num(lines, "BD_COST");
    line.discAmt = num(lines, "BD_DISC_AMT");
    line.tax = num(lines, "BD_TAX");
    return line;
}

// Moves the view's current row, so a caller that needs its old position must find it again.
QList<StoredLine> readLines(TtbTable& lines)
{
    QList<StoredLine> result;
    for (lines.First(); !lines.Eof(); lines.Next())
        result.append(storedLine(lines));
    return result;
}

std::optional<StoredLine> lineByRef(const QList<StoredLine>& lines, double ref)
{
    for (const StoredLine& line : lines) {
        // Exact comparison works for numbers copied unchanged from BD_REF. If two lines shared a
        // number, the first would be returned.
        if (line.ref == ref)
            return line;
    }
    return std::nullopt;
}

std::optional<StoredLine> lastItemLine(const QList<StoredLine>& lines)
{
    // By line number: the order the lines were added in.
    std::optional<StoredLine> last;
    for (const StoredLine& line : lines) {
        if (line.isItem() && (!last || line.ref >= last->ref))
            last = line;
    }
    return last;
}

QList<StoredLine> childLines(const QList<StoredLine>& lines, double ref)
{
    QList<StoredLine> children;
    // Lines without a parent hold 0, so searching for 0 would return all of them as children.
    if (ref <= 0)
        return children;
    for (const StoredLine& line : lines) {
        // A line that names itself as parent is not its own child, which would trap a caller that
        // follows children of children.
        if (line.parentRef == ref && line.ref != ref)
            children.append(line);
    }
    return children;
}

const QStringList& saleAmountFields()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList fields{
        QStringLiteral("HD_DISCN"),  QStringLiteral("HD_DISC"),   QStringLiteral("HD_CHANGE"),
        QStringLiteral("HD_TAX"),    QStringLiteral("HD_TXBL"),   QStringLiteral("HD_NONTXBL"),
        QStringLiteral("HD_TOTAL"),  QStringLiteral("HD_SBTL"),   QStringLiteral("HD_TEND"),
        QStringLiteral("HD_COST"),   QStringLiteral("HD_GROSS"),  QStringLiteral("HD_MARGIN"),
        QStringLiteral("HD_TAXES1"), QStringLiteral("HD_TAXES2"), QStringLiteral("HD_TAXES3"),
        QStringLiteral("HD_TAXES4"), QStringLiteral("HD_TAXES5")};
    return fields;
}

void discardPendingWrites(std::initializer_list<TtbTable*> tables) noexcept
{
    for (TtbTable* table : tables) {
        // The try stands inside the loop so that one table's failure does not keep the others from
        // being cleaned up. Null and closed tables are skipped.
        try {
            if (!table || !table->Active())
                continue;
            // The pending change goes first, so the refresh that follows works on a browsing view.
            if (table->State() == dsEdit || table->State() == dsInsert)
                table->Cancel();
            table->Refresh();
        } catch (...) {
            // The row is read again on the view's next move.
        }
    }
}

void refreshBrowsing(std::initializer_list<TtbTable*> tables) noexcept
{
    for (TtbTable* table : tables) {
        try {
            // The state test protects an edit in progress, which a refresh could disturb.
            if (table && table->Active() && table->State() == dsBrowse)
                table->Refresh();
        } catch (...) {
            // The row is read again on the view's next move.
        }
    }
}

} // namespace tavro::terminal
