// The paid out: cash taken from the drawer to pay an expense. The amount is
// booked to the station's "PO" tender slot and taken off its "CS" slot, and a
// transaction of type "P" with its two tender lines is written, taking one
// transaction and one invoice number. Terminal layer (the sale's core).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace tavro::terminal {

class SaleCore;

// The largest amount a paid out may take: what the money fields hold to the cent
// (they are doubles, exact in cents far beyond any drawer).
inline constexpr double largestPaidOut = 9'999'999'999'999.99;

// The station's paid-out and cash slots (1 to 15; 0 when missing): the slots
// whose TN_CODE is "PO" and "CS", the highest-numbered where a code stands in
// several.
struct PaidOutSlots
{
    int paidOut = 0;
    int cash = 0;
};
PaidOutSlots paidOutSlots(const QStringList& tenderCodes);

// The amount typed: a number above 0 and at most largestPaidOut; none otherwise.
std::optional<double> paidOutAmount(const QString& text);

// What the dialog holds when OK is pressed.
struct PaidOutEntry
{
    QString amount;
    QString description;
    QString account; // the expense account number; empty for none
    QString department;
};

// What a recorded paid out prints.
struct PaidOutReceipt
{
    QString oper;
    QDate date;
    QTime time;
    QString description;
    QString amount; // as typed
    QString account;
    QString department;
};
QStringList paidOutReceiptLines(const PaidOutReceipt& receipt);

// The expense account the dialog starts with: the accepted station's PO_ACCT
// (as text) and PO_DEPT; empty when no station is accepted.
struct PaidOutAccount
{
    QString account;
    QString department;
};
PaidOutAccount defaultPaidOutAccount(SaleCore& core);

// Why a paid out cannot be recorded now (no accepted operator, no accepted
// station or its shift not open); empty when it can.
QString paidOutRefusal(SaleCore& core);

struct PaidOutPosted
{
    PaidOutReceipt receipt;
    bool print = false; // the paid-out slot's CHECK_CHECK is "P"
};

// PostPaidOut without its printing: checks the entry (refusals through the
// core's screen, nothing written), then writes the shift totals, the header, the
// numbers and the two lines in one transaction, the company record taken under
// its retry loop first. None when refused.
std::optional<PaidOutPosted> PostPaidOut(SaleCore& core, const PaidOutEntry& entry);

// Prints the paid-out receipt on the receipt printer.
void PrintPaidOutReceipt(SaleCore& core, const PaidOutReceipt& receipt);

} // namespace tavro::terminal
