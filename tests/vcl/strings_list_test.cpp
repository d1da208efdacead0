// Tests of TStringList and the TStrings operations every line list shares.
#include "platform/vcl/strings_list.h"

#include <gtest/gtest.h>

TEST(StringList, AddInsertDeleteAndReplaceKeepTheOrder)
{
    TStringList list;
    EXPECT_EQ(list.Add(QStringLiteral("b")), 0);
    EXPECT_EQ(list.Add(QString()), 1);
    list.Insert(0, QStringLiteral("a"));
    list.Insert(3, QStringLiteral("d"));
    list.setStrings(2, QStringLiteral("c"));
    EXPECT_EQ(list.toStringList(), (QStringList{"a", "b", "c", "d"}));
    list.Delete(1);
    EXPECT_EQ(list.toStringList(), (QStringList{"a", "c", "d"}));
    EXPECT_EQ(list[2], QStringLiteral("d"));
}

TEST(StringList, IndexOfIgnoresCase)
{
    TStringList list(QStringList{"Alpha", "beta", "BETA"});
    EXPECT_EQ(list.IndexOf(QStringLiteral("BETA")), 1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("alpha")), 0);
    EXPECT_EQ(list.IndexOf(QStringLiteral("gamma")), -1);
}

TEST(StringList, IndexesOutOfRangeRaiseTheListError)
{
    TStringList list(QStringList{"one", "two"});
    const struct
    {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"read -1", [&] { (void)list.Strings(-1); }},
        {"read Count", [&] { (void)list[2]; }},
        {"write Count", [&] { list.setStrings(2, QString()); }},
        {"delete Count", [&] { list.Delete(2); }},
        {"insert past Count", [&] { list.Insert(3, QString()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.call(), EStringListError);
        EXPECT_EQ(list.Count(), 2);
    }
}

TEST(StringList, ASortedListAddsInPlaceAndRefusesInsert)
{
    TStringList list(QStringList{"pear", "Apple"});
    list.setSorted(true);
    EXPECT_EQ(list.toStringList(), (QStringList{"Apple", "pear"}));
    EXPECT_EQ(list.Add(QStringLiteral("banana")), 1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("PEAR")), 2);
    EXPECT_THROW(list.Insert(0, QStringLiteral("zz")), EStringListError);
}

TEST(StringList, TextEndsEveryLineAndReadsAnyLineBreak)
{
    TStringList list;
    list.setText(QStringLiteral("a\r\nb\rc\n\nd"));
    EXPECT_EQ(list.toStringList(), (QStringList{"a", "b", "c", "", "d"}));
    EXPECT_EQ(list.Text(), QStringLiteral("a\nb\nc\n\nd\n"));
    list.setText(QStringLiteral("x\n"));
    EXPECT_EQ(list.Count(), 1);
    list.setText(QString());
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, CommaTextSplitsOnCommasAndBlanksAndHonoursQuotes)
{
    const struct
    {
        const char* text;
        QStringList items;
    } cases[] = {
        {"7,27,10", {"7", "27", "10"}},
        {"a b,c", {"a", "b", "c"}},
        {"\"a b\",c", {"a b", "c"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"", {}},
        {" , ", {}},
        {"a,,b", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        list.setCommaText(QString::fromLatin1(c.text));
        EXPECT_EQ(list.toStringList(), c.items);
    }
}

TEST(StringList, CommaTextQuotesWhatWouldNotReadBack)
{
    TStringList list(QStringList{"plain", "two words", "", "q\"uote"});
    EXPECT_EQ(list.CommaText(), QStringLiteral("plain,\"two words\",\"\",\"q\"\"uote\""));
    TStringList back;
    back.setCommaText(list.CommaText());
    EXPECT_EQ(back.toStringList(), list.toStringList());
}
