// The dine-in question of a sale: carry out or dine in, recorded in the sale's
// header and on its receipt. Terminal layer (the sale's core).
#pragma once

#include <QString>
#include <QStringList>

namespace tavro::terminal {

class SaleCore;

enum class DineInAnswer { None, CarryOut, DineIn };

// What a mode (1 ask, 2 carry out, 3 dine in, anything else nothing) and the
// yes/no answer of the question (6 carry out, 7 dine in; 0 when not asked) record.
DineInAnswer dineInAnswer(int mode, int answer);
// The header's HD_DINE_IN letter and the receipt lines of an answer.
QString dineInFlag(DineInAnswer answer);
QStringList dineInReceiptLines(DineInAnswer answer);

// DineInCarryOut: asks when Mode is 1, then records the answer in the running
// sale's header (one edit, no retry) and on its receipt. Without a running sale
// nothing happens: the current header would be some earlier sale's.
void DineInCarryOut(SaleCore& core, int Mode);

} // namespace tavro::terminal
