// Tests of what taking a sold line back moves, of the lines a correction picks
// from a sale, and of the deleted sale's print choice: plain computations.
#include "terminal/sale/sale_deletion.h"
#include "terminal/sale/sale_lines.h"
#include "terminal/sale/stock_return.h"

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;

// Every amount follows the signed quantity. Taking back 3 at 2.00 gives sales of -6.00, the line
// cost of 4.50 comes back as -4.50, and net is sales less cost, -1.50. A line of -2 at 1.25 with a
// cost of -1.00 flips all of them: 2.50 less 1.00 is 1.50.
TEST(StockReturn, TakesTheLineBackBySignedQuantity)
{
    const struct
    {
        const char* name;
        double quantity, price, cost;
        // Without stock only onHand drops to 0; the sold counts and the money move just the same.
        bool stocked;
        StockReturn expected;
    } cases[] = {
        // 3 at 2.00 with a line cost of 4.50.
        {"sale", 3, 2.00, 4.50, true, {3, 3, -3, -4.50, -6.00, -1.50}},
        {"without stock", 3, 2.00, 4.50, false, {0, 3, -3, -4.50, -6.00, -1.50}},
        {"return line", -2, 1.25, -1.00, true, {-2, -2, 2, 1.00, 2.50, 1.50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StockReturn r
            = stockReturn({"GUM", "MAIN", c.quantity, c.price, c.cost, QString()}, c.stocked);
        EXPECT_DOUBLE_EQ(r.onHand, c.expected.onHand);
        EXPECT_DOUBLE_EQ(r.storeSold, c.expected.storeSold);
        EXPECT_DOUBLE_EQ(r.unitsSold, c.expected.unitsSold);
        EXPECT_DOUBLE_EQ(r.cogs, c.expected.cogs);
        EXPECT_DOUBLE_EQ(r.sales, c.expected.sales);
        EXPECT_DOUBLE_EQ(r.net, c.expected.net);
    }
}

// A parentRef of 0 marks a line that was not added because of another one.
StoredLine lineOf(double ref, const char* type, double parentRef = 0)
{
    StoredLine line;
    line.ref = ref;
    line.type = QString::fromLatin1(type);
    line.parentRef = parentRef;
    return line;
}

// The item line with the highest ref wins, not the one latest in the list: in the last case ref 15
// stands before ref 5 and is still chosen.
TEST(SaleLines, LastItemLineIsNeverATenderOrComment)
{
    const struct
    {
        const char* name;
        QList<StoredLine> lines;
        double lastItem; // 0: none
    } cases[] = {
        {"item last", {lineOf(5, "I"), lineOf(10, "I")}, 10},
        {"tender after the item", {lineOf(5, "I"), lineOf(10, "T")}, 5},
        {"comment after the item", {lineOf(5, "I"), lineOf(10, "C"), lineOf(15, "M")}, 5},
        {"no item", {lineOf(5, "C"), lineOf(10, "T")}, 0},
        {"out of order on file", {lineOf(15, "I"), lineOf(5, "I"), lineOf(20, "T")}, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<StoredLine> last = lastItemLine(c.lines);
        // A missing result is compared as 0, which works because no case uses 0 as a ref.
        EXPECT_EQ(last ? last->ref : 0, c.lastItem);
    }
}

TEST(SaleLines, ChildrenAreTheLinesAddedBecauseOfALine)
{
    const QList<StoredLine> lines{lineOf(5, "I"), lineOf(10, "I", 5), lineOf(15, "I"),
                                  lineOf(20, "I", 5), lineOf(25, "I", 15)};
    QList<double> refs;
    for (const StoredLine& child : childLines(lines, 5))
        refs << child.ref;
    EXPECT_EQ(refs, (QList<double>{10, 20}));
    EXPECT_TRUE(childLines(lines, 0).isEmpty());
    EXPECT_EQ(lineByRef(lines, 15)->ref, 15);
    // An unknown ref gives an empty result, so callers have to test it before reading the line.
    EXPECT_FALSE(lineByRef(lines, 30));
}

// The flag decides for "A" alone among these settings. "Y" and an empty setting print although it
// is false, and "N" does not print although it is true.
TEST(SaleDeletion, PrintsByAskPrintDelete)
{
    EXPECT_TRUE(printDeletedSale("Y", false));
    EXPECT_TRUE(printDeletedSale("", false));
    EXPECT_FALSE(printDeletedSale("N", true));
    EXPECT_TRUE(printDeletedSale("A", true));
    EXPECT_FALSE(printDeletedSale("A", false));
}

} // namespace
