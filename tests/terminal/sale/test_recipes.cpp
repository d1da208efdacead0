// Tests of recipes as the sale uses them: follow-on records written and read
// back, the positions an "F" row queues, choice lists and limits, the category
// list, and the queue filled from a stored row.
#include "terminal/sale/recipes.h"

#include "platform/db/tbtable.h"
#include "terminal/sale/sale_steps.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/terminal/core/scripted_sale_screen.h"

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;

TEST(FollowOnRecord, IsFixedWidthAndReadsBack)
{
    const QString record
        = followOnRecord(QStringLiteral("FRIES"), QStringLiteral("N"), QStringLiteral("Y"), 6, 15);
    // The code takes 20 columns, the two flags one each and the two numbers 11 each,
    // right-aligned: 20 + 2 + 22 = 44.
    EXPECT_EQ(record, QStringLiteral("FRIES               NY       6.00      15.00"));
    EXPECT_EQ(record.size(), 44);
    const FollowOnItem item = parseFollowOnRecord(record);
    EXPECT_EQ(item.code, QStringLiteral("FRIES"));
    EXPECT_EQ(item.usePrice, QStringLiteral("N"));
    EXPECT_EQ(item.print, QStringLiteral("Y"));
    EXPECT_EQ(item.quantityText, QStringLiteral("6.00"));
    EXPECT_DOUBLE_EQ(item.parentRef, 15);

    // Empty flags stay one blank wide; numbers wider than their columns read whole.
    const FollowOnItem wide = parseFollowOnRecord(
        followOnRecord(QStringLiteral("X"), QString(), QString(), -123456789012.5, 5));
    EXPECT_EQ(wide.usePrice, QStringLiteral(" "));
    EXPECT_EQ(wide.print, QStringLiteral(" "));
    // This quantity takes 16 characters where its column has 11. Reading the numbers at fixed
    // positions would cut it and spoil the parent reference after it.
    EXPECT_EQ(wide.quantityText, QStringLiteral("-123456789012.50"));
    EXPECT_DOUBLE_EQ(wide.parentRef, 5);
}

// Positions count from 1. Each quantity equals its position, so a result shows where it came from:
// 60 from a line of 3 can only be position 20.
RecipeRow rowWith(const QList<std::pair<int, const char*>>& items)
{
    RecipeRow row;
    for (const auto& [position, code] : items) {
        row.items[position - 1] = QString::fromLatin1(code);
        row.usePrice[position - 1] = QStringLiteral("Y");
        row.print[position - 1] = QStringLiteral("Y");
        row.quantity[position - 1] = position;
    }
    return row;
}

TEST(FollowOnRecords, TakeTheFilledPositionsOneToTwentyScaledByTheLine)
{
    // Four blanks are not filled; a code after them, or past 20, is another matter.
    const RecipeRow row
        = rowWith({{1, "A"}, {2, "    "}, {3, "    B"}, {20, "T"}, {21, "PAST"}, {30, "LAST"}});
    QStringList codes;
    QStringList quantities;
    // A line quantity of 3 multiplies each recipe quantity: 1, 3 and 20 become 3, 9 and 60. The
    // last argument is the parent reference, which each record carries unscaled.
    for (const QString& record : followOnRecords(row, 3, 10)) {
        const FollowOnItem item = parseFollowOnRecord(record);
        codes << item.code;
        quantities << item.quantityText;
        EXPECT_DOUBLE_EQ(item.parentRef, 10);
    }
    // Position 2 is skipped as blank, while the code in position 3 keeps its four leading blanks.
    EXPECT_EQ(codes, (QStringList{"A", "    B", "T"}));
    EXPECT_EQ(quantities, (QStringList{"3.00", "9.00", "60.00"}));
    // A choice list reads on through position 30, where follow-on records stop at 20, so PAST and
    // LAST appear only here.
    EXPECT_EQ(choiceItems(row), (QStringList{"A", "    B", "T", "PAST", "LAST"}));
}

TEST(ChoiceLimit, IsTheLastQuantityRoundedHalfToEven)
{
    const struct
    {
        // The two halves tell the rounding apart: 2.5 goes down to 2 and 3.5 up to 4, whereas
        // rounding halves up would give 3 and 4.
        double quantity;
        int limit;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {2.5, 2}, {3.5, 4}, {2.6, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        RecipeRow row;
        // Index 29 is the thirtieth and last position; its quantity serves as the limit on the
        // choices.
        row.quantity[29] = c.quantity;
        EXPECT_EQ(choiceLimit(row), c.limit);
    }
}

class RecipeRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.addRow("KRINCENT", {{"DEF_MAX", 0.0}});
        // Two rows share the code BURGER and differ in type, so a lookup by code alone could
        // return the wrong one.
        fx.addRow("KRINRECI", {{"CODE", "BURGER"},
                               {"TYPE", "F"},
                               {"ITEMS1", "BUN"},
                               {"USE_PRICE1", "N"},
                               {"PRINT1", "N"},
                               {"QUANTITY1", 1.0},
                               {"ITEMS2", "FRIES"},
                               {"USE_PRICE2", "Y"},
                               {"PRINT2", "Y"},
                               {"QUANTITY2", 2.0}});
        fx.addRow("KRINRECI", {{"CODE", "BURGER"}, {"TYPE", "?"}, {"DESC", "Pick a side"}});
        // ZUCC is stored first, so a list in order of entry would differ from one in code order.
        for (const char* code : {"ZUCC", "APPLE", "PEAR", "KIWI"})
            fx.addRow("KRINMAIN",
                      {{"CODE", code},
                       {"DESC", QStringLiteral("%1 desc").arg(code)},
                       {"CAT", QString::fromLatin1(code) == "KIWI" ? "NUTS" : "FRUIT"}});
        fx.addRow("KRINMAIN", {{"CODE", "QUOTE"}, {"CAT", "O'NE"}});
        fx.createDataModule();
    }
    tavro::test::CoreFixture fx;
};

TEST_F(RecipeRowsTest, AnItemsFollowOnRowIsQueuedBehindWhatIsQueued)
{
    // A reference to the queue in the context itself, so the call below is seen to change it in
    // place.
    QStringList& queue = fx.core().context().Sale.FollowOnItems;
    queue << QStringLiteral("EARLIER");
    // The code is given in lower case and still finds the BURGER row. Quantities 1 and 2 on a line
    // of 3 are queued as 3 and 6, in the order of their positions.
    QueueFollowOnItems(fx.core(), QStringLiteral("burger"), 3, 25);
    ASSERT_EQ(queue.size(), 3);
    EXPECT_EQ(queue.at(0), QStringLiteral("EARLIER"));
    EXPECT_EQ(queue.at(1), followOnRecord("BUN", "N", "N", 3, 25));
    EXPECT_EQ(queue.at(2), followOnRecord("FRIES", "Y", "Y", 6, 25));
    // An item without a follow-on row queues nothing.
    QueueFollowOnItems(fx.core(), QStringLiteral("APPLE"), 1, 30);
    EXPECT_EQ(queue.size(), 3);
}

TEST_F(RecipeRowsTest, RowsAreReadByCodeAndType)
{
    const std::optional<RecipeRow> choice = readRecipeRow("BURGER", "?");
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->desc, QStringLiteral("Pick a side"));
    // Both halves of the key must match: BURGER has no row of type P, and APPLE is an item without
    // a recipe.
    EXPECT_FALSE(readRecipeRow("BURGER", "P"));
    EXPECT_FALSE(readRecipeRow("APPLE", "F"));
}

TEST_F(RecipeRowsTest, ACategoryListsItsItemsInCodeOrder)
{
    EXPECT_EQ(categoryItems("FRUIT"), (QStringList{"APPLE", "PEAR", "ZUCC"}));
    EXPECT_EQ(categoryItems("NUTS"), QStringList{"KIWI"});
    EXPECT_EQ(categoryItems("NONE"), QStringList());
    // A quote inside the category must match as ordinary text; put unescaped into a filter, it
    // would end the literal early.
    EXPECT_EQ(categoryItems("O'NE"), QStringList{"QUOTE"});
    // The data module's item view is not filtered by it.
    EXPECT_FALSE(dm->tbkrinmainlook->Filtered());
    // The caption is found whatever the case of the code. An item not on file gives no value,
    // which differs from an empty description.
    EXPECT_EQ(choiceCaption("pear"), std::optional<QString>(QStringLiteral("PEAR desc")));
    EXPECT_EQ(choiceCaption("NOPE"), std::nullopt);
}

} // namespace
