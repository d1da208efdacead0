// The moment of the run-time library layer.
#include "platform/rtl/moment.h"

namespace tavro::rtl {

namespace {

thread_local int t_depth = 0;
thread_local quint64 t_current = 0;
thread_local quint64 t_last = 0;

} // namespace

Moment::Moment()
{
    if (t_depth++ == 0)
        t_current = ++t_last;
}

Moment::~Moment()
{
    if (--t_depth == 0)
        t_current = 0;
}

quint64 currentMoment()
{
    return t_current;
}

void interruptMoment()
{
    if (t_depth > 0)
        t_current = ++t_last;
}

} // namespace tavro::rtl
