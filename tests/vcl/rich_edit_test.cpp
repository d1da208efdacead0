// Tests of the receipt box: its line list (blank lines included) and scrolling
// by one line, and the memo's line list and length limit.
#include "platform/vcl/memo.h"
#include "platform/vcl/rich_edit.h"

#include <QFontInfo>
#include <QScrollBar>

#include <gtest/gtest.h>

TEST(RichEditLines, AddInsertDeleteAndReplaceLines)
{
    TRichEdit RichEdit1(nullptr, QStringLiteral("RichEdit1"));
    TStrings* lines = RichEdit1.Lines();
    EXPECT_EQ(lines->Count(), 0);
    lines->Add(QString()); // a blank first line is a line
    EXPECT_EQ(lines->Count(), 1);
    lines->Add(QStringLiteral("COKE                1.00"));
    lines->Add(QStringLiteral("TOTAL               1.00"));
    lines->Insert(0, QStringLiteral("     Store Name"));
    lines->Insert(4, QStringLiteral("Thank you"));
    EXPECT_EQ(lines->toStringList(), (QStringList{"     Store Name", "", "COKE                1.00",
                                                  "TOTAL               1.00", "Thank you"}));
    lines->Delete(1);
    lines->setStrings(1, QStringLiteral("FRIES               2.00"));
    EXPECT_EQ(lines->Count(), 4);
    EXPECT_EQ((*lines)[1], QStringLiteral("FRIES               2.00"));
    lines->Delete(3); // the last line
    EXPECT_EQ(lines->toStringList(), (QStringList{"     Store Name", "FRIES               2.00",
                                                  "TOTAL               1.00"}));
    EXPECT_THROW(lines->Delete(3), EStringListError);
    lines->Clear();
    EXPECT_EQ(lines->Count(), 0);
}

TEST(RichEditLines, ALineWithABreakStaysOneLine)
{
    TRichEdit box;
    box.Lines()->Add(QStringLiteral("a\nb"));
    EXPECT_EQ(box.Lines()->Count(), 1);
}

TEST(RichEditLines, TextTypedWithoutAFinalBreakIsStillALine)
{
    TMemo memo;
    memo.setText(QStringLiteral("first\nsecond"));
    EXPECT_EQ(memo.Lines()->Count(), 2);
    memo.Lines()->Add(QStringLiteral("third"));
    EXPECT_EQ(memo.Lines()->toStringList(), (QStringList{"first", "second", "third"}));
}

TEST(RichEdit, IsAReadOnlyFixedPitchDisplayWithoutWrap)
{
    TRichEdit box;
    EXPECT_TRUE(box.ReadOnly());
    EXPECT_FALSE(box.WordWrap());
    EXPECT_TRUE(QFontInfo(box.font()).fixedPitch());
}

TEST(RichEdit, ScrollsOneLineUpAndDown)
{
    TRichEdit box;
    box.resize(300, 120);
    for (int i = 0; i < 60; ++i)
        box.Lines()->Add(QStringLiteral("line %1").arg(i));
    box.show();
    ASSERT_GT(box.verticalScrollBar()->maximum(), 2);
    box.verticalScrollBar()->setValue(0);
    box.ScrollLineDown();
    box.ScrollLineDown();
    EXPECT_EQ(box.TopLine(), 2);
    box.ScrollLineUp();
    EXPECT_EQ(box.TopLine(), 1);
    box.ScrollLineUp();
    box.ScrollLineUp(); // already at the top
    EXPECT_EQ(box.TopLine(), 0);
    box.ScrollToEnd();
    EXPECT_EQ(box.TopLine(), box.verticalScrollBar()->maximum());
}

TEST(Memo, MaxLengthCutsLongerText)
{
    TMemo memo;
    memo.setMaxLength(5);
    memo.setText(QStringLiteral("abcdefgh"));
    EXPECT_EQ(memo.Text(), QStringLiteral("abcde"));
    memo.setMaxLength(0);
    memo.setText(QStringLiteral("abcdefgh"));
    EXPECT_EQ(memo.Text(), QStringLiteral("abcdefgh"));
}
