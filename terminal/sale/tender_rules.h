// The plain rules of taking a tender and of rebuilding a header's balance: slot
// choice, the sign rule of returns, the closing test, change, the credit test and
// the receipt-copy code of a slot. UI-free part of the terminal layer.
#pragma once

#include "terminal/sale/sale_constants.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavro::terminal {

// The first slot (1..15) whose TN_CODE equals `code`; slot 1 when none does.
// `slotCodes` holds TN_CODE1..TN_CODE15 in order.
int tenderSlotFor(const QStringList& slotCodes, const QString& code);

// A tender charges the customer's account when its code is "AR" or its slot's
// TN_CASH is "R"; either needs the sale's own customer.
bool chargesAccount(const QString& code, const QString& slotCash);

// The sale's balance from its total and what was tendered, each rounded to cents
// and the difference rounded again, so 0.1 + 0.2 tendered on 0.30 is exactly 0.
double saleBalance(double total, double tendered);

enum class TenderOutcome { Partial, SalePaid, ReturnRefunded };
// With the balance after the tender: a sale is paid at a balance of 0 or less, a
// return (negative total) is refunded at 0 or more; anything else is partial.
TenderOutcome tenderOutcome(double balance, double total);

// The largest amount, in size, that one tender takes: what a money field shows
// in its eleven columns ("%11.2m"), far inside what it holds to the cent.
inline constexpr double largestTenderAmount = 99999999.99;
// A typed amount a tender may take: a finite number not beyond the largest.
bool tenderAmountFits(double amount);

// A return (negative balance) takes only negative tenders.
bool refundNeedsNegativeAmount(double balance, double amount);

// Over the limit when CUR_AR + OPEN_BAL exceeds a non-zero CREDIT; the amount
// being tendered is not part of the test.
bool overCreditLimit(double currentAr, double openBalance, double credit);

// The extra receipt copies a slot's TN_CAT asks for: "#n" gives n - 1, any text
// not starting with "#" gives none. "#" without a digit after it throws
// EConvertError.
std::optional<int> extraCopiesFor(const QString& category);

// The header's balance and change after a recalculation.
struct RecalcBalance
{
    double balance = 0;
    double change = 0;
};
// An over-tendered sale keeps a balance of 0 and the overpayment as change; a
// return refunded beyond its total keeps the excess as change.
RecalcBalance recalcBalance(double total, double tendered);

} // namespace tavro::terminal
