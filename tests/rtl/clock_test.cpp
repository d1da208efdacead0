// Tests of the clock seam: a set clock is what Date, Time and Now report.
#include "platform/rtl/clock.h"

#include "rtl_fixtures.h"

namespace {

class Clock : public FrozenClock
{
};

TEST_F(Clock, SetClockIsWhatEveryReaderSees)
{
    EXPECT_EQ(Date(), QDate(2024, 3, 5));
    EXPECT_EQ(Time(), QTime(13, 5, 9, 250));
    EXPECT_EQ(Now(), QDateTime(QDate(2024, 3, 5), QTime(13, 5, 9, 250)));
    EXPECT_TRUE(tavro::rtl::clockIsFrozen());
}

TEST_F(Clock, AdvanceCrossesMidnight)
{
    tavro::rtl::advanceClockForTesting(11 * 3600 * 1000);
    EXPECT_EQ(Date(), QDate(2024, 3, 6));
    EXPECT_EQ(Time(), QTime(0, 5, 9, 250));
}

TEST_F(Clock, ResetReturnsToTheHostClock)
{
    tavro::rtl::resetClock();
    EXPECT_FALSE(tavro::rtl::clockIsFrozen());
    EXPECT_LE(std::abs(Now().secsTo(QDateTime::currentDateTime())), 5);
    tavro::rtl::advanceClockForTesting(1000); // no effect on the host clock
    EXPECT_FALSE(tavro::rtl::clockIsFrozen());
}

} // namespace
