// The terminal's record-lock retry loop: puts a shared row (company, sale
// header, item, store) in edit mode, waiting out other terminals. Terminal layer.
#pragma once

#include <QString>

class TtbTable;

namespace tavro::terminal {

// Puts `table` in edit mode. Only the table layer's record-locked error is
// retried: the first `quietTries` failures wait 10 ms each, every later failure
// shows `text` (caption "Record Locked") before the next try. The loop never
// gives up; any other error propagates to the caller untouched.
void editWithRetry(TtbTable& table, const QString& text, int quietTries);

} // namespace tavro::terminal
