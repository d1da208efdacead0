// Tests of the terminal fixture itself: the full start-up on a fresh store, and
// rows added by field name.
#include "tests/support/terminal/terminal_fixture.h"

#include "platform/db/tbtable.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"
#include "terminal/twmessageok.h"

#include <gtest/gtest.h>

TEST(TerminalFixture, StartsTheTerminalWithItsDialogsAndAddsRows)
{
    TerminalFixture fixture;
    fixture.writeIni(QString());
    fixture.addRow("KRINMAIN", {{"CODE", "COLA"}, {"PRICE_LVLS1", 1.25}});
    fixture.startTerminal();
    ASSERT_NE(Form1, nullptr);
    ASSERT_NE(dm, nullptr);
    EXPECT_NE(wMessageOk, nullptr);
    ASSERT_TRUE(dm->tbkrinmain->FindKey({"COLA"}));
    EXPECT_DOUBLE_EQ(dm->tbkrinmain->FieldByName("PRICE_LVLS1").AsFloat(), 1.25);
}
