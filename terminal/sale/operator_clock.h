// Operator clock in and out: an operator who must clock in before selling has a
// KRTCMAIN row while clocked in; clocking out moves it to the clock history
// KRTCHIST with the times in and out. Terminal layer (the sale's core).
#pragma once

#include <QString>

namespace tavro::terminal {

class SaleCore;

// ClockMode of the clock dialog.
enum class ClockMode { In = 0, Out = 1 };

enum class ClockOutcome {
    ClockedIn,
    ClockedOut,
    UnknownPassword, // no operator has that password
    AlreadyIn,       // clock in of an operator who has a KRTCMAIN row
    NotIn,           // clock out of an operator who has none
};

// The message the clock dialog shows for an outcome (caption "TavroPOS Message").
QString clockMessage(ClockOutcome outcome);
// Whether the dialog closes after the outcome.
bool clockDone(ClockOutcome outcome);

// Clocks the operator whose PASS is `password` in or out. The search of the
// clock row and the writes run in one transaction: two terminals cannot clock
// one operator in twice, and a clock out appends the history row and deletes the
// current row together or not at all. The accepted operator of the sale screen
// is not touched: only its context is ever checked.
ClockOutcome clockOperator(SaleCore& core, ClockMode mode, const QString& password);

} // namespace tavro::terminal
