// A station's shift row in KRCSZFIL: opened at login with the starting cash and
// a copy of the station's tender slots, stamped at logout with the time and the
// ending cash. Terminal layer (the sale's core).
#pragma once

#include <QString>

namespace tavro::terminal {

enum class ShiftChange { LogIn, LogOut };
enum class ShiftOutcome { Done, InvalidStation, AlreadyIn, AlreadyOut, NotIn };

// One login or logout of `station` with the cash typed. The search and the write
// run in one transaction, so two terminals cannot both open a shift for one
// station; a failure leaves no half-made row pending. KRCSSTAT stays on the
// station found.
ShiftOutcome changeShift(ShiftChange change, const QString& station, const QString& cashText);

} // namespace tavro::terminal
