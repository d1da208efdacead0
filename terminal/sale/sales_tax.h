// The plain computations of sales tax: the codes a sale header carries, one
// line's tax for one code with its minimum and cap, and the header totals that
// follow from the tax. No tables and no form; TForm1's tax methods feed them.
// Terminal layer.
#pragma once

#include "terminal/sale/sale_constants.h"

#include <QString>

#include <optional>

namespace tavro::terminal {

// Code i (1 to 5) of HD_TAX_AUTH; empty past the end of the text.
QString taxCode(const QString& taxAuth, int i);
// A code taxes only when it compares greater than two blanks.
bool taxCodeUsed(const QString& code);

// One KRCSTAXS row as the computation needs it.
struct TaxRate
{
    double rate = 0; // percent
    double min = 0;  // by-category tax only: the line must exceed it in size
    double max = 0;  // 0: no maximum
};

// The tax of one line for one code: extension times rate, cut to MAX in size
// keeping its sign. With `applyMinimum` (tax by category) a line whose
// extension does not exceed MIN in size pays none: no value.
std::optional<double> lineTax(double extension, const TaxRate& rate, bool applyMinimum);

// The tax a customer's sale is spared: a customer whose TXBL is "N".
bool taxExempt(const QString& customerCode, const QString& customerTxbl);

// HD_TOTAL and HD_BAL after a tax change.
struct SaleBalance
{
    double total = 0;
    double balance = 0;
};
// `roundTax`: the tax sum counts rounded to cents (line by line) or as it
// stands (the whole-sale rebuild); the balance is always of rounded amounts.
SaleBalance saleBalance(double taxable, double nonTaxable, double tax, double tendered,
                        bool roundTax);

} // namespace tavro::terminal
