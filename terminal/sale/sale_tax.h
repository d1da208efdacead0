// The sales tax of the running sale: the tax codes' rows found on KRCSTAXS, the
// tax one new line adds to the header (worked out first, applied in the line's
// own transaction), and the tax of the whole sale rebuilt from its lines
// (CalcLineTax, CalcSaleTax). Terminal layer (the sale's core).
#pragma once

#include "terminal/sale/sale_constants.h"
#include "terminal/sale/sales_tax.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class TtbTable;

namespace tavro::terminal {

class SaleCore;

// The tax rows of one computation, found on KRCSTAXS's indexes and kept, so a
// sale of many lines searches each code and category once. A code without a
// row has no rate: it taxes nothing rather than borrowing the current row's.
class TaxRates
{
public:
    TaxRates(TtbTable& taxes, bool byCategory);
    bool byCategory() const { return m_byCategory; }
    std::optional<TaxRate> find(const QString& code, const QString& category);

private:
    std::optional<TaxRate> lookUp(const QString& code, const QString& category);

    TtbTable& m_taxes;
    bool m_byCategory;
    QHash<QString, std::optional<TaxRate>> m_known;
};

// The rates of the accepted station: by category when its TAX_TYPE is "L".
TaxRates stationTaxRates(SaleCore& core);

// What one line adds to its header's tax: for every code of the sale that
// taxes, the tax (none below the minimum or without a rate row).
struct LineTaxPlan
{
    bool taxes = false; // the line is taxable and the sale not exempt
    std::array<bool, taxCodeCount> codeUsed{};
    std::array<std::optional<double>, taxCodeCount> tax{};
    // BD_TAX of the line for tax by category: the tax of the last code computed.
    std::optional<double> lineTax;
};
LineTaxPlan planLineTax(TaxRates& rates, const QString& taxAuth, const QString& category,
                        double extension, bool taxableLine, bool exemptSale);
// Adds the plan to the header in edit mode, code by code, each time setting
// HD_TOTAL and HD_BAL with the tax rounded to cents.
void applyLineTax(TtbTable& head, const LineTaxPlan& plan);

// The receipt's tax detail: one "%2s %20s %7.2f" line (code, description, the
// header's HD_TAXESn) for each code packed in HD_TAX_AUTH whose KRCSTAXS row is
// on file.
QStringList taxDetailLines(const TtbTable& head);

// True when the sale's customer spares it the tax (CustomerCode and TXBL "N").
bool saleIsTaxExempt(SaleCore& core);

// CalcLineTax: adds the tax of `line` (a row of the running sale) to the sale's
// header, which is put in edit mode and posted code by code; with tax by category
// the line keeps it in BD_TAX.
void CalcLineTax(SaleCore& core, TtbTable& line);
// CalcSaleTax: recomputes the sale's tax from all its lines. Returns the balance
// to show when the sale is tax exempt (the caller shows the totals otherwise).
std::optional<double> CalcSaleTax(SaleCore& core);

} // namespace tavro::terminal
