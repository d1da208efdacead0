// Tests of the 1-based string helpers and the "greater than n blanks" test.
#include "platform/rtl/strutils.h"

#include <gtest/gtest.h>

namespace {

TEST(StringHelpers, CopyClampsLikeTheClassLibrary)
{
    const struct
    {
        int index;
        int count;
        const char* result;
    } cases[] = {
        {2, 3, "bcd"}, {0, 2, "ab"}, {-5, 1, "a"}, {5, 10, "ef"},
        {6, 1, "f"},   {7, 1, ""},   {2, 0, ""},   {2, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "," << c.count);
        EXPECT_EQ(Copy("abcdef", c.index, c.count), c.result);
    }
}

TEST(StringHelpers, PosIsOneBased)
{
    EXPECT_EQ(Pos("cd", "abcdef"), 3);
    EXPECT_EQ(Pos("a", "abcabc"), 1);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
}

TEST(StringHelpers, TrimRemovesBlanksAndControls)
{
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a \x01"), "  a");
    EXPECT_EQ(Trim("   "), "");
}

TEST(StringHelpers, CaseAndComparison)
{
    EXPECT_EQ(UpperCase(QStringLiteral("abc\u00e9")), QStringLiteral("ABC\u00e9"));
    EXPECT_EQ(AnsiUpperCase(QStringLiteral("\u00e9")), QStringLiteral("\u00c9"));
    EXPECT_EQ(LowerCase("AbC"), "abc");
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_EQ(CompareText("Options", "OPTIONS"), 0);
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
    EXPECT_TRUE(SameText("Options", "oPTIONS"));
    EXPECT_FALSE(SameText("Y", "Yes"));
    EXPECT_LT(CompareStr("Y", "y"), 0);
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(StringOfChar('-', 3), "---");
    EXPECT_EQ(StringOfChar('-', -1), "");
    EXPECT_EQ(Length("abc"), 3);
}

TEST(StringHelpers, FilledBeyondBlanksIsAnOrdinalComparison)
{
    const struct
    {
        const char* text;
        int blanks;
        bool filled;
    } cases[]
        = {
            {"", 3, false},     {"  ", 3, false}, {"   ", 3, false},
            {"    ", 3, true}, // a longer run of blanks sorts after the shorter one
            {" A", 3, true},    {"A", 3, true},   {"\t", 3, false},
            {"   \t", 3, true}, {"CS", 2, true},  {"  ", 2, false},
            {"", 0, false},     {"!", 1, true},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" > " << c.blanks);
        EXPECT_EQ(tavro::rtl::FilledBeyondBlanks(c.text, c.blanks), c.filled);
    }
}

} // namespace
