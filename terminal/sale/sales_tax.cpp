// The plain computations of sales tax. Terminal layer.
#include "terminal/sale/sales_tax.h"

#include "terminal/sale/shared_services.h"

#include <cmath>

namespace tavro::terminal {

// Computes tax without any state: a caller cuts the codes out of the header, adds up lineTax over
// lines and codes, and hands the sum to saleBalance.
QString taxCode(const QString& taxAuth, int i)
{
    return taxAuth.mid(2 * (i - 1), 2);
}

bool taxCodeUsed(const QString& code)
{
    return code > QLatin1String("  ");
}

std::optional<double> lineTax(double extension, const TaxRate& rate, bool applyMinimum)
{
    // A line exactly at the minimum pays none: with MIN 50, 50.00 yields no value.
    if (applyMinimum && !(std::fabs(extension) > rate.min))
        return std::nullopt;
    double tax = extension * rate.rate / 100;
    // Returns are capped as well: -1000 at 7 percent is -70, which MAX 50 cuts to -50.
    if (rate.max != 0 && std::fabs(tax) > std::fabs(rate.max))
        tax = std::copysign(std::fabs(rate.max), tax);
    return tax;
}

bool taxExempt(const QString& customerCode, const QString& customerTxbl)
{
    return !customerCode.isEmpty() && customerTxbl == QLatin1String("N");
}

SaleBalance saleBalance(double taxable, double nonTaxable, double tax, double tendered,
                        bool roundTax)
{
    SaleBalance b;
    b.total = taxable + nonTaxable + (roundTax ? Round2(tax) : tax);
    b.balance = Round2(b.total) - Round2(tendered);
    return b;
}

} // namespace tavro::terminal
