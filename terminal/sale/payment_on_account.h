// A customer's payment on account, outside any sale: the tender slots it uses,
// the card authorisation it may need, and the one transaction that stores it:
// a sale header of type "A" with both numbers, the payment line and the
// accounts-receivable line that cancels it, the station's shift totals, the
// invoice row and the customer's balance; then its receipt. Terminal layer (the
// sale's core).
#pragma once

#include "terminal/sale/card_authorisation.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace tavro::terminal {

class SaleCore;

// What the payment form gives back.
struct PaymentEntry
{
    QString customer;   // the customer's CODE
    QString tenderCode; // the first two characters of the payment type
    double amount = 0;  // negative: the customer is charged
    QString checkNumber;
    QString description;
    QString approval;
};

// The two tender slots of the payment, found on the station's shift row.
struct PaymentSlots
{
    int payment = 1;    // p: the last slot whose TEND_TYPE is the tender code, else 1
    int receivable = 0; // a: the first slot whose TEND_CASH is "R"; 0 when there is none
};
// Throws EDatabaseError when the station has no shift row.
PaymentSlots paymentSlots(SaleCore& core, const QString& tenderCode);

// True when the station's slot asks for card authorisation (CHECK_CHECK "C").
bool paymentAsksForCard(SaleCore& core, int slot);

// What the card dialog describes for a payment: the operator, the station and
// the check number; the transaction number is taken only once the card is
// approved, so the request carries 0.
CardAuthorisation paymentCardAuthorisation(SaleCore& core, const PaymentEntry& entry);

// What was stored.
struct PaymentPosted
{
    double tran = 0;
    double invoice = 0;
    QDate date;
    QTime time;
    QString oper;
    QString stat;
    double previousBalance = 0;
    double newBalance = 0;
};

// Stores the payment in one transaction (the company row's numbers under the
// lock-retry loop, taken before it starts). Throws on a failure of the store,
// and then nothing of it is kept.
PaymentPosted postPayment(SaleCore& core, const PaymentEntry& entry, const PaymentSlots& used);

// The payment receipt, `signature` adding the signature line of a slot that
// asks for one.
QStringList paymentReceipt(SaleCore& core, const PaymentEntry& entry, const PaymentPosted& posted,
                           bool signature);

} // namespace tavro::terminal
