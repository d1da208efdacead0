// Tests of the reset's keyed accumulators and of the general-ledger key.
#include "terminal/dialogs/reset_totals.h"

#include <gtest/gtest.h>

TEST(AddToTotals, KeepsFirstSeenOrderAndSumsByExactKey)
{
    TValList list;
    AddToTotals(list, "B", "first B", 1.5, 2);
    AddToTotals(list, "A", "an A", 10, 0);
    AddToTotals(list, "B", "second B", 0.25, -1);
    AddToTotals(list, "b", "lower b", 7, 7);

    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].Key, "B");
    EXPECT_EQ(list[0].Desc, "first B");
    EXPECT_DOUBLE_EQ(list[0].Value1, 1.75);
    EXPECT_DOUBLE_EQ(list[0].Value2, 1);
    EXPECT_EQ(list[1].Key, "A");
    EXPECT_DOUBLE_EQ(list[1].Value1, 10);
    EXPECT_EQ(list[2].Key, "b");
}

TEST(AddToTotals, AnEmptyKeyAccumulatesUnderQuestionMark)
{
    TValList list;
    AddToTotals(list, "", "none", 3, 1);
    AddToTotals(list, "?", "asked", 4, 1);
    AddToTotals(list, " ", "blank", 5, 0);

    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].Key, "?");
    EXPECT_EQ(list[0].Desc, "none");
    EXPECT_DOUBLE_EQ(list[0].Value1, 7);
    EXPECT_DOUBLE_EQ(list[0].Value2, 2);
    EXPECT_EQ(list[1].Key, " ");
}

TEST(LedgerKey, PadsAccountDepartmentAndSideOnTheLeft)
{
    const struct
    {
        const char* name;
        const char* account;
        const char* department;
        const char* side;
        const char* expected;
    } cases[] = {
        {"short fields", "4000", "10", "C", "      4000   10C"},
        {"empty department", "2100", "", "D", "      2100     D"},
        {"full widths", "1234567890", "ABCDE", "D", "1234567890ABCDED"},
        {"longer account is not cut", "123456789012", "1", "C", "123456789012    1C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LedgerKey(c.account, c.department, c.side), QString::fromLatin1(c.expected));
    }
}
