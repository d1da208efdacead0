// Process-wide write-fault injection used by the engine seam. Part of the table layer.
#include "platform/db/fault_injector.h"

#include "platform/db/db_errors.h"

namespace tavro::db {

namespace {
int g_failAfter = -1;
int g_seen = 0;
bool g_fired = false;
} // namespace

void FaultInjector::setFailAfter(int n)
{
    g_failAfter = n;
    g_seen = 0;
    g_fired = false;
}

bool FaultInjector::fired()
{
    return g_fired;
}

int FaultInjector::writesSeen()
{
    return g_seen;
}

void FaultInjector::beforeWrite(const char* what)
{
    if (g_failAfter < 0)
        return;
    if (g_seen++ == g_failAfter) {
        g_failAfter = -1;
        g_fired = true;
        throw EDatabaseError(QStringLiteral("%1: injected write fault").arg(QLatin1String(what)));
    }
}

} // namespace tavro::db
