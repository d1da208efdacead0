// Tests of what the choice panels show: package sizes and button places.
#include "terminal/sale/choice_lists.h"

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;

// Checks three helpers that work on plain values alone: the package sizes offered and the button
// positions in two panels. Each test calls one helper and reads the returned list by index, after
// a size check that ends the test if an entry is missing.
TEST(PackageChoices, OfferTheSizesAboveNothing)
{
    const QList<PackageChoice> choices = packageChoices({6, 0, 12, -1, 0, 0, 0, 0, 0, 0.5});
    ASSERT_EQ(choices.size(), 3);
    EXPECT_EQ(choices.at(0).caption, QStringLiteral("6"));
    // The level is the one-based place in the input, not in the result: 12 stands third, behind a
    // dropped 0, so it keeps level 3.
    EXPECT_EQ(choices.at(0).level, 1);
    EXPECT_EQ(choices.at(1).caption, QStringLiteral("12"));
    EXPECT_EQ(choices.at(1).level, 3);
    EXPECT_EQ(choices.at(2).caption, QStringLiteral("0.5"));
    EXPECT_EQ(choices.at(2).level, 10);
    EXPECT_TRUE(packageChoices({}).isEmpty());
}

TEST(ChoiceButtonPlaces, StartANewColumnBeforeTheWindowsFoot)
{
    // 480 high, buttons from 50: 50, 115, 180, 245, 310, 375 fit; 440 + 60 would not.
    const QList<ButtonPlace> places = choiceButtonPlaces(8, 50, 300, 480);
    ASSERT_EQ(places.size(), 8);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(places.at(i).left, 10);
        EXPECT_EQ(places.at(i).top, 50 + 65 * i);
    }
    EXPECT_EQ(places.at(6).left, 320);
    EXPECT_EQ(places.at(6).top, 50);
    EXPECT_EQ(places.at(7).top, 115);
}

// The break comes after a count of ten, so index 9 still stands in the first column at 40 + 585 =
// 625.
TEST(SalespersonButtonPlaces, FourteenGiveColumnsOfTenAndFour)
{
    const QList<ButtonPlace> places = salespersonButtonPlaces(14, 40);
    ASSERT_EQ(places.size(), 14);
    EXPECT_EQ(places.at(9).left, 10);
    EXPECT_EQ(places.at(9).top, 40 + 9 * 65);
    EXPECT_EQ(places.at(10).left, 230);
    EXPECT_EQ(places.at(10).top, 40);
    EXPECT_EQ(places.at(13).left, 230);
    EXPECT_EQ(places.at(13).top, 40 + 3 * 65);
}

} // namespace
