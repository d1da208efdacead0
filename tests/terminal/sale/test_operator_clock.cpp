// Tests of operator clock in and out in the core on a fresh store: the
// KRTCMAIN row, its move to KRTCHIST, the refusals, and a clock out that moves
// the row whole or not at all.
#include "terminal/sale/operator_clock.h"

#include "platform/rtl/clock.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/terminal/core/scripted_sale_screen.h"
#include "tests/terminal/sale/test_shift_support.h"

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;
using shifttest::storedRow;
using shifttest::storedRows;

const QDateTime kMorning(QDate(2024, 3, 4), QTime(7, 58, 10));

class OperatorClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tavro::rtl::setClockForTesting(kMorning);
        fx.addRow("KRCSOPER", {{"CODE", "07"}, {"PASS", "4407"}, {"CLOCK_IN", "Y"}});
        fx.addRow("KRCSOPER", {{"CODE", "08"}, {"PASS", "4408"}, {"CLOCK_IN", "Y"}});
        // A row whose password was never set must not be found by a blank entry.
        fx.addRow("KRCSOPER", {{"CODE", "09"}, {"PASS", ""}});
        fx.addRow("KRINCENT", {{"DEF_MAX", 0.0}});
        fx.createDataModule();
    }
    void TearDown() override { tavro::rtl::resetClock(); }

    ClockOutcome clock(ClockMode mode, const QString& password)
    {
        return clockOperator(fx.core(), mode, password);
    }

    tavro::test::CoreFixture fx;
};

TEST_F(OperatorClockTest, ClockInAddsOneRowAndASecondClockInIsRefused)
{
    EXPECT_EQ(clock(ClockMode::In, "4407"), ClockOutcome::ClockedIn);
    QVariantMap row = storedRow("KRTCMAIN", "OPER", {"07"});
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row["IN"].toTime(), kMorning.time());
    EXPECT_EQ(row["DATE_IN"].toDate(), kMorning.date());
    EXPECT_FALSE(row["OUT"].toTime().isValid());

    tavro::rtl::advanceClockForTesting(3600'000);
    EXPECT_EQ(clock(ClockMode::In, "4407"), ClockOutcome::AlreadyIn);
    EXPECT_EQ(storedRows({"KRTCMAIN"}).size(), 1);
    EXPECT_EQ(storedRow("KRTCMAIN", "OPER", {"07"})["IN"].toTime(), kMorning.time());
    EXPECT_EQ(clockMessage(ClockOutcome::AlreadyIn),
              QStringLiteral("The operator is already Clocked In."));
    EXPECT_FALSE(clockDone(ClockOutcome::AlreadyIn));
}

TEST_F(OperatorClockTest, ClockOutMovesTheRowToHistoryKeepingTheClockIn)
{
    ASSERT_EQ(clock(ClockMode::In, "4407"), ClockOutcome::ClockedIn);
    ASSERT_EQ(clock(ClockMode::In, "4408"), ClockOutcome::ClockedIn);
    // Out the next day: the history keeps the clock-in day and time.
    const QDateTime nextDay(QDate(2024, 3, 5), QTime(0, 45, 0));
    tavro::rtl::setClockForTesting(nextDay);
    EXPECT_EQ(clock(ClockMode::Out, "4407"), ClockOutcome::ClockedOut);

    EXPECT_TRUE(storedRow("KRTCMAIN", "OPER", {"07"}).isEmpty());
    EXPECT_FALSE(storedRow("KRTCMAIN", "OPER", {"08"}).isEmpty());
    const QVariantMap history = storedRow("KRTCHIST", "HST_OPER", {"07"});
    ASSERT_FALSE(history.isEmpty());
    EXPECT_EQ(history["HST_IN"].toTime(), kMorning.time());
    EXPECT_EQ(history["HST_DIN"].toDate(), kMorning.date());
    EXPECT_EQ(history["HST_OUT"].toTime(), nextDay.time());
    EXPECT_EQ(history["HST_DOUT"].toDate(), nextDay.date());

    EXPECT_EQ(clock(ClockMode::Out, "4407"), ClockOutcome::NotIn);
    EXPECT_EQ(storedRows({"KRTCHIST"}).size(), 1);
    // A new shift of the same operator is a second history row.
    ASSERT_EQ(clock(ClockMode::In, "4407"), ClockOutcome::ClockedIn);
    ASSERT_EQ(clock(ClockMode::Out, "4407"), ClockOutcome::ClockedOut);
    EXPECT_EQ(storedRows({"KRTCHIST"}).size(), 2);
}

TEST_F(OperatorClockTest, APasswordOfNoOperatorChangesNothing)
{
    ASSERT_EQ(clock(ClockMode::In, "4408"), ClockOutcome::ClockedIn);
    const QStringList before = storedRows({"KRTCMAIN", "KRTCHIST"});
    for (const char* password : {"9999", "", "   ", "4407 ", "44"}) {
        for (ClockMode mode : {ClockMode::In, ClockMode::Out}) {
            SCOPED_TRACE(password);
            EXPECT_EQ(clock(mode, QString::fromLatin1(password)), ClockOutcome::UnknownPassword);
        }
    }
    EXPECT_EQ(storedRows({"KRTCMAIN", "KRTCHIST"}), before);
    EXPECT_EQ(clockMessage(ClockOutcome::UnknownPassword),
              QStringLiteral("The operator password that you entered does not exist."));
}

TEST_F(OperatorClockTest, AClockOutMovesTheRowWholeOrNotAtAll)
{
    ASSERT_EQ(clock(ClockMode::In, "4407"), ClockOutcome::ClockedIn);
    const int writes = shifttest::sweepFailingWrites({"KRTCMAIN", "KRTCHIST"},
                                                     [this] { clock(ClockMode::Out, "4407"); });
    EXPECT_EQ(writes, 2); // the history row, the delete
    EXPECT_TRUE(storedRow("KRTCMAIN", "OPER", {"07"}).isEmpty());
    EXPECT_FALSE(storedRow("KRTCHIST", "HST_OPER", {"07"}).isEmpty());
    // The views stand on what the store holds: the operator clocks in again.
    EXPECT_EQ(clock(ClockMode::In, "4407"), ClockOutcome::ClockedIn);
}

} // namespace
