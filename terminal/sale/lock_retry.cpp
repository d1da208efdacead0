// The terminal's record-lock retry loop over the table layer's Edit.
// Terminal layer.
#include "terminal/sale/lock_retry.h"

#include "platform/db/db_errors.h"
#include "platform/db/tbtable.h"
#include "platform/os/sleeper.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_screen.h"

namespace tavro::terminal {

void editWithRetry(TtbTable& table, const QString& text, int quietTries)
{
    int failures = 0;
    for (;;) {
        try {
            table.Edit();
            return;
        } catch (const ERecordLocked&) {
            ++failures;
        }
        // The message is a modal wait: nothing may be held open across it.
        if (failures <= quietTries)
            tavro::os::Sleep(10);
        else
            saleCore().screen().MessageOk(text, QStringLiteral("Record Locked"));
    }
}

} // namespace tavro::terminal
