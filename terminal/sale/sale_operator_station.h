// The operator and station checks that come before a sale: the operator's entry
// code and clock-in (ValidOperator), the station's shift (ValidStation). What
// they accept goes into the sale's context. Terminal layer (the sale's core).
#pragma once

#include <QString>

namespace tavro::terminal {

class SaleCore;

// ValidOperator: the KRCSOPER row whose PASS is `Entry` (on its "Pass" index;
// a blank entry never matches) and, when it must clock in, its KRTCMAIN row.
// Accepted: the context holds the operator; refused: its message was shown.
// An operator already accepted stays.
bool ValidOperator(SaleCore& core, const QString& Entry);

enum class StationCheck {
    Accepted,    // logged in and open: the context holds the station
    Invalid,     // no such station
    NotLoggedIn, // no shift row: the login was offered
    LoggedOut,   // its shift has been logged out
};

// ValidStation: the KRCSSTAT row of `Code` and its open KRCSZFIL shift row.
// Accepted: the pole display greets, and the context holds the station with its
// receipt copies (NUM_COPIES; 1 when it is not a number or not readable).
StationCheck ValidStation(SaleCore& core, const QString& Code);

// The receipt copies of a NUM_COPIES text: its number, 1 when it is none.
int receiptCopiesOf(const QString& numCopies);

} // namespace tavro::terminal
