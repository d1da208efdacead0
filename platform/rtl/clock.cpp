// The clock seam of the run-time library layer.
#include "platform/rtl/clock.h"

#include <optional>

namespace tavro::rtl {

namespace {
std::optional<QDateTime>& frozen()
{
    static std::optional<QDateTime> moment;
    return moment;
}
} // namespace

QDateTime currentDateTime()
{
    const auto& f = frozen();
    return f ? *f : QDateTime::currentDateTime();
}

void setClockForTesting(const QDateTime& moment)
{
    frozen() = moment;
}

void advanceClockForTesting(qint64 milliseconds)
{
    auto& f = frozen();
    if (f)
        *f = f->addMSecs(milliseconds);
}

void resetClock()
{
    frozen().reset();
}

bool clockIsFrozen()
{
    return frozen().has_value();
}

} // namespace tavro::rtl

QDate Date()
{
    return tavro::rtl::currentDateTime().date();
}

QTime Time()
{
    return tavro::rtl::currentDateTime().time();
}

QDateTime Now()
{
    return tavro::rtl::currentDateTime();
}
