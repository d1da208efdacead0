// The one clock of the system: today's date and the time of day. Tests set it
// ("in March") instead of waiting for March. Part of the run-time library layer.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Today, the time of day, and both, from the clock below.
QDate Date();
QTime Time();
QDateTime Now();

namespace tavro::rtl {

// The local date and time the system works with. Nothing else reads the host clock.
QDateTime currentDateTime();

// Freezes the clock at `moment` (local time) until advanced or reset.
void setClockForTesting(const QDateTime& moment);
// Moves a frozen clock on; does nothing while the host clock is in use.
void advanceClockForTesting(qint64 milliseconds);
// Back to the host clock.
void resetClock();
bool clockIsFrozen();

} // namespace tavro::rtl
