// Tests of the void's plain rules: what may be voided and what the void's
// copy of each line negates.
#include "terminal/sale/sale_void.h"

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;

// The first type must not be O, V or D, and the second must not be V. The comparison is exact, so
// a blank or a small "v" in the second still leaves the transaction voidable.
TEST(VoidRules, OnlyClosedTransactionsNotVoidedYet)
{
    const struct
    {
        const char* type;
        const char* type2;
        bool voidable;
    } cases[] = {
        {"I", "", true},  {"P", " ", true}, {"A", "", true},   {"R", "", true},  {"O", "", false},
        {"V", "", false}, {"D", "", false}, {"I", "V", false}, {"I", "v", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.type2);
        EXPECT_EQ(voidable(c.type, c.type2), c.voidable);
    }
    // The pick list's filter states the same rule as voidable(); a change to one has to be made in
    // the other.
    EXPECT_EQ(voidPickFilter(),
              "hd_type <> 'O' and hd_type <> 'V' and hd_type <> 'D' and hd_type2 <> 'V'");
}

TEST(VoidRules, TheCopyNegatesQuantitiesAndAmounts)
{
    StoredLine item;
    item.type = "I";
    item.quantity = 2;
    item.price = 3.00;
    item.ext = 6.00;
    item.cost = 4.00;
    const StoredLine v = voidLineFor(item);
    EXPECT_EQ(v.quantity, -2);
    // The price keeps its sign so that the copy still multiplies out: -2 x 3.00 = -6.00.
    EXPECT_EQ(v.price, 3.00);
    EXPECT_EQ(v.ext, -6.00);
    EXPECT_EQ(v.cost, -4.00);

    StoredLine tender;
    tender.type = "T";
    tender.ext = 10;
    tender.quantity = 0;
    EXPECT_EQ(voidLineFor(tender).ext, -10);

    StoredLine comment;
    comment.type = "C";
    comment.desc = "Note";
    comment.ext = 1;
    // A comment line is copied as it stands, even when it holds an amount.
    EXPECT_EQ(voidLineFor(comment).ext, 1);
    EXPECT_EQ(voidNegatedFields().size(), 17);
}

} // namespace
