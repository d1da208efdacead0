// Finding a customer for the sale: what a chosen customer's flag means, the
// customer block of the receipt, making the customer the running sale's, and the
// customer's purchase history for the purchases list. Terminal layer (the sale's
// core).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Tdm;

namespace tavro::terminal {

class SaleCore;

// A customer's flag as a sale sees it: "Y" shows the customer's message and goes
// on, "L" shows it and refuses the customer; any other flag says nothing.
struct CustomerFlagNotice
{
    QString text;    // FLAG_MESS1, FLAG_MESS2 and FLAG_MESS3 joined (a blank between
                     // lines that would otherwise run together)
    QString caption; // "Customer Flag" or "Customer Lock"
    bool refuses = false;
};
std::optional<CustomerFlagNotice> customerFlagNotice(const QString& flag, const QString& mess1,
                                                     const QString& mess2, const QString& mess3);

// The bill-to of a sale's header as the receipt shows it when a customer joins
// a running sale.
struct BillTo
{
    QString code, name, add1, add2, city, state, zip;
};
// The centred lines, in order: "Code: " and the code, the name, the two address
// lines (the second only when not empty), city, state and zip, an empty line.
QStringList customerBlockLines(const BillTo& billTo);
// The receipt line the block starts at.
inline constexpr int customerBlockLine = 8;

// Customer Code (on file) becomes the running sale's customer: one edit of the
// sale's header (bill-to name and address, the customer's tax authority when it
// has one), no retry; then the context's customer and price level (1 for a
// LEVEL of 0). Returns the receipt block and whether the customer is tax-exempt
// (TXBL "N"), when the sale's taxes must be computed again.
struct AssignedCustomer
{
    QStringList receiptLines;
    bool taxExempt = false;
};
AssignedCustomer assignCustomerToSale(SaleCore& core, const QString& Code);

// The purchase history limited to customer Code (KRINHIST opened when it is not
// open, a range on its index "2 - CUST_VEND"), and the limit removed again.
void limitPurchaseHistory(Tdm& module, const QString& Code);
void endPurchaseHistory(Tdm& module);

} // namespace tavro::terminal
