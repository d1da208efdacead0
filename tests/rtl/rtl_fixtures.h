// Fixtures shared by the run-time library tests: pinned en_US number settings and
// a frozen clock, each restored afterwards.
#pragma once

#include "platform/rtl/clock.h"
#include "platform/rtl/formatsettings.h"

#include <gtest/gtest.h>

// Every number and money text in en_US form, whatever the host's locale says.
class EnUsFormat : public ::testing::Test
{
protected:
    void SetUp() override { tavro::rtl::setFormatSettings(tavro::rtl::FormatSettings{}); }
    void TearDown() override { tavro::rtl::reloadFormatSettings(); }
};

// The clock stands at Tuesday 5 March 2024, 13:05:09.250.
class FrozenClock : public EnUsFormat
{
protected:
    void SetUp() override
    {
        EnUsFormat::SetUp();
        tavro::rtl::setClockForTesting(QDateTime(QDate(2024, 3, 5), QTime(13, 5, 9, 250)));
    }
    void TearDown() override
    {
        tavro::rtl::resetClock();
        EnUsFormat::TearDown();
    }
};
