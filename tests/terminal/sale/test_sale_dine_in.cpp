// Tests of the dine-in question in the core: the answer of each mode, and the
// header and receipt of the running sale only.
#include "terminal/sale/sale_dine_in.h"

#include "platform/db/tbtable.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/terminal/core/scripted_sale_screen.h"

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;

// The answer counts only in mode 1. Modes 2 and 3 record their choice although the cases pass 0,
// which in mode 1 means closed and records nothing. A mode outside 1 to 3 also records nothing.
TEST(DineIn, EachModeAndAnswerRecordsItsChoice)
{
    struct Case
    {
        const char* name;
        int mode;
        int answer;
        DineInAnswer recorded;
    } cases[] = {
        {"asked, first button", 1, 6, DineInAnswer::CarryOut},
        {"asked, second button", 1, 7, DineInAnswer::DineIn},
        {"asked, closed", 1, 0, DineInAnswer::None},
        {"carry out without asking", 2, 0, DineInAnswer::CarryOut},
        {"dine in without asking", 3, 0, DineInAnswer::DineIn},
        {"not asked", 0, 0, DineInAnswer::None},
        {"unknown mode", 4, 0, DineInAnswer::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dineInAnswer(c.mode, c.answer), c.recorded);
    }
    // value(0) gives an empty text for an empty list, so a missing line fails the comparison
    // instead of reading outside the list.
    EXPECT_EQ(dineInReceiptLines(DineInAnswer::DineIn).value(0).trimmed(),
              QStringLiteral("Dine In"));
    EXPECT_TRUE(dineInReceiptLines(DineInAnswer::None).isEmpty());
}

TEST(DineIn, TheRunningSalesHeaderAndReceiptTakeTheAnswer)
{
    tavro::test::CoreFixture fx;
    fx.addRow("KRCSHEAD", {{"HD_TRAN", 7.0}});
    // The second header already has an answer, so any write to it would show.
    fx.addRow("KRCSHEAD", {{"HD_TRAN", 8.0}, {"HD_DINE_IN", "Y"}});
    fx.addRow("KRINCENT", {{"DEF_MAX", 0.0}});
    fx.createDataModule();

    DineInCarryOut(fx.core(), 3); // no sale runs: the last sale shown stays
    // Mode 3 would record dine in without asking, so the lack of a running sale is all that keeps
    // the receipt empty.
    EXPECT_TRUE(fx.screen().receipt.isEmpty());

    fx.core().context().startSale(7);
    // The view is moved off the running sale on purpose: an edit of the current row would now
    // change transaction 8.
    ASSERT_TRUE(dm->tbkrcshead->FindKey({8.0}));
    // The answer must be queued before the call that asks for it; 6 is the first button, carry
    // out.
    fx.screen().yesNoAnswers = {6};
    DineInCarryOut(fx.core(), 1);
    EXPECT_EQ(fx.screen().shown,
              QStringList{QStringLiteral("Carry Out or Dine In: Carry Out or Dine In?")});
    EXPECT_EQ(fx.screen().receipt.value(0).trimmed(), QStringLiteral("* * * Carry Out * * *"));
    // A second view reads what was stored, whatever row the data module's own view stands on.
    TtbTable head;
    head.setTableName(QStringLiteral("KRCSHEAD"));
    head.setIndexFieldNames(QStringLiteral("HD_TRAN"));
    head.Open();
    ASSERT_TRUE(head.FindKey({7.0}));
    EXPECT_EQ(head.FieldByName(QStringLiteral("HD_DINE_IN")).AsString(), QStringLiteral("C"));
    ASSERT_TRUE(head.FindKey({8.0}));
    EXPECT_EQ(head.FieldByName(QStringLiteral("HD_DINE_IN")).AsString(), QStringLiteral("Y"));
}

} // namespace
