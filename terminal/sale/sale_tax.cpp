// The sales tax of the running sale. Terminal layer (the sale's core).
#include "terminal/sale/sale_tax.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/shared_services.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

using namespace tavro::db;

namespace {

// Keeps the tax, total and balance of the sale's header in step with its taxed lines. One route
// works out a line's tax as a plan, touching no header, and later adds it to a header the caller
// is editing. The other edits and posts the header itself, for one line or for the whole sale.
// Both draw their rates from the same caching lookup and settle the total again after every used
// code. The tables are shared cursors, so a row has to be located before its fields are read.
const QString defaultCategory = QStringLiteral("     ");

// Works from the amounts standing in the header, so HD_TAX and the taxable amounts must be set
// first. The header must be in edit mode.
void setBalance(TtbTable& head, bool roundTax)
{
    const SaleBalance b = saleBalance(num(head, "HD_TXBL"), num(head, "HD_NONTXBL"),
                                      num(head, "HD_TAX"), num(head, "HD_TEND"), roundTax);
    setNum(head, "HD_TOTAL", b.total);
    setNum(head, "HD_BAL", b.balance);
}

// Runs one header edit; a failure part way leaves the stored header as it was.
template<typename Body> void editHeader(TtbTable& head, Body body)
{
    head.Edit();
    try {
        body(head);
        head.Post();
    } catch (...) {
        head.Cancel();
        throw;
    }
}

// Adds the tax of `line` to the header, code by code, with `roundTax` as the
// header's total takes it; with tax by category the line keeps its tax.
void taxLine(TtbTable& head, TtbTable& line, TaxRates& rates, const QString& taxAuth, bool roundTax)
{
    // The line counts as taxable and the sale as not exempt here, because both callers test that
    // before they call.
    const LineTaxPlan plan
        = planLineTax(rates, taxAuth, str(line, "BD_CAT"), num(line, "BD_EXT"), true, false);
    for (int i = 1; i <= taxCodeCount; ++i) {
        if (!plan.codeUsed[i - 1])
            continue;
        // Each code is an edit and post of its own, so a failure at the second code leaves the
        // first one's tax stored.
        editHeader(head, [&](TtbTable& h) {
            if (const std::optional<double> tax = plan.tax[i - 1]) {
                addNum(h, "HD_TAX", *tax);
                addNumAt(h, "hd_taxes", i, *tax);
                if (rates.byCategory()) {
                    line.Edit();
                    // BD_TAX is overwritten, not summed: with 0.50 for one code and 0.20 for the
                    // next, the header gains 0.70 and the line keeps 0.20.
                    setNum(line, "BD_TAX", *tax);
                    line.Post();
                }
            }
            setBalance(h, roundTax);
        });
    }
}

} // namespace

TaxRates::TaxRates(TtbTable& taxes, bool byCategory)
    : m_taxes(taxes)
    , m_byCategory(byCategory)
{}

// The tab keeps code and category apart in the key. A search that found nothing is remembered too,
// so a missing row is not looked for again on every line.
std::optional<TaxRate> TaxRates::find(const QString& code, const QString& category)
{
    const QString key = m_byCategory ? code + QLatin1Char('\t') + category : code;
    const auto known = m_known.constFind(key);
    if (known != m_known.constEnd())
        return *known;
    const std::optional<TaxRate> rate = lookUp(code, category);
    m_known.insert(key, rate);
    return rate;
}

// With tax by category, a code that has no row for the line's category falls back to its row under
// the blank default category.
std::optional<TaxRate> TaxRates::lookUp(const QString& code, const QString& category)
{
    const QString fields = m_byCategory ? QStringLiteral("CODE;CATEGORY") : QStringLiteral("CODE");
    const QString savedFields = m_taxes.IndexFieldNames();
    const QString savedName = m_taxes.IndexName();
    const bool switched = savedFields.compare(fields, Qt::CaseInsensitive) != 0;
    if (switched)
        m_taxes.setIndexFieldNames(fields);
    bool found = false;
    if (!m_byCategory)
        found = m_taxes.FindKey({code});
    else
        found = m_taxes.FindKey({code, category}) || m_taxes.FindKey({code, defaultCategory});
    // The rate is copied out while the table still stands on the found row, before the index is
    // put back.
    std::optional<TaxRate> rate;
    if (found)
        rate = TaxRate{num(m_taxes, "RATE"), num(m_taxes, "MIN"), num(m_taxes, "MAX")};
    // Others who use the table find it on the index they left it on.
    if (switched) {
        // An empty field list means the table was not ordered by field names, so its index name is
        // what has to be restored.
        if (!savedFields.isEmpty())
            m_taxes.setIndexFieldNames(savedFields);
        else
            m_taxes.setIndexName(savedName);
    }
    return rate;
}

TaxRates stationTaxRates(SaleCore& core)
{
    // When the station cannot be located its TAX_TYPE is not read, and the rates go by code alone.
    const bool byCategory
        = locateStation(core) && str(*dm->tbkrcsstat, "TAX_TYPE") == QLatin1String("L");
    return TaxRates(*dm->tbKRCSTAXS, byCategory);
}

LineTaxPlan planLineTax(TaxRates& rates, const QString& taxAuth, const QString& category,
                        double extension, bool taxableLine, bool exemptSale)
{
    LineTaxPlan plan;
    plan.taxes = taxableLine && !exemptSale;
    if (!plan.taxes)
        return plan;
    for (int i = 1; i <= taxCodeCount; ++i) {
        const QString code = taxCode(taxAuth, i);
        if (!taxCodeUsed(code))
            continue;
        // Marked even when no rate is found: the header's total is then still settled for this
        // code, with no tax added.
        plan.codeUsed[i - 1] = true;
        if (const std::optional<TaxRate> rate = rates.find(code, category)) {
            plan.tax[i - 1] = lineTax(extension, *rate, rates.byCategory());
            if (rates.byCategory() && plan.tax[i - 1])
                plan.lineTax = plan.tax[i - 1];
        }
    }
    return plan;
}

// Posts nothing: the caller edits and posts the header, so the tax is stored together with its
// other changes.
void applyLineTax(TtbTable& head, const LineTaxPlan& plan)
{
    for (int i = 1; i <= taxCodeCount; ++i) {
        if (!plan.codeUsed[i - 1])
            continue;
        if (const std::optional<double> tax = plan.tax[i - 1]) {
            addNum(head, "HD_TAX", *tax);
            addNumAt(head, "hd_taxes", i, *tax);
        }
        setBalance(head, true);
    }
}

QStringList taxDetailLines(const TtbTable& head)
{
    QStringList lines;
    TtbTable& taxes = *dm->tbKRCSTAXS;
    const QString authorities = str(head, "HD_TAX_AUTH");
    for (int i = 1; i <= taxCodeCount; ++i) {
        // The codes are packed two characters each: the third starts at offset 4, so "AABBCC"
        // gives "CC".
        const QString code = authorities.mid(2 * i - 2, 2);
        if (!tavro::rtl::FilledBeyondBlanks(code, 2) || !taxes.Active()
            || !findOn(taxes, QStringLiteral("CODE"), {code}))
            continue;
        lines << Format(QStringLiteral("%2s %20s %7.2f"), str(taxes, "CODE"), str(taxes, "DESC"),
                        numAt(head, "HD_TAXES", i));
    }
    return lines;
}

bool saleIsTaxExempt(SaleCore& core)
{
    // A sale whose customer row cannot be located is not exempt. The locating comes first because
    // TXBL is read from the row it finds.
    return locateSaleCustomer(core)
           && taxExempt(core.context().CustomerCode(), str(*dm->tbKRARMAIN, "TXBL"));
}

// Adds to the tax already in the header, so calling it twice for one line counts that line twice.
// When it taxes the line by a used code it leaves the header posted, and a caller in the middle of
// an edit has to reopen it.
void CalcLineTax(SaleCore& core, TtbTable& line)
{
    if (saleIsTaxExempt(core))
        return;
    if (str(line, "BD_TXBL") != QLatin1String("Y"))
        return;
    TaxRates rates = stationTaxRates(core);
    TtbTable& head = locateSaleHeader(core);
    taxLine(head, line, rates, str(head, "HD_TAX_AUTH"), true);
}

std::optional<double> CalcSaleTax(SaleCore& core)
{
    TtbTable& head = locateSaleHeader(core);
    // The total drops the old tax at once: a sale left with no taxed line would
    // otherwise still charge it.
    editHeader(head, [](TtbTable& h) {
        setNum(h, "HD_TAX", 0);
        for (int i = 1; i <= taxCodeCount; ++i)
            setNumAt(h, "hd_taxes", i, 0);
        setBalance(h, false);
    });

    if (saleIsTaxExempt(core)) {
        editHeader(head, [](TtbTable& h) {
            // The taxable amount moves over before it is cleared: 30.00 taxable and 5.00 not
            // taxable become 0 and 35.00.
            addNum(h, "HD_NONTXBL", num(h, "HD_TXBL"));
            setNum(h, "HD_TXBL", 0);
            setBalance(h, true);
        });
        return Round2(num(head, "HD_BAL"));
    }

    TaxRates rates = stationTaxRates(core);
    const QString taxAuth = str(head, "HD_TAX_AUTH");
    TtbTable& lines = *dm->tbkrcsbody;
    // The tax is summed unrounded over the lines here, unlike the single-line route. The loop
    // leaves the line table at its end.
    for (lines.First(); !lines.Eof(); lines.Next()) {
        if (str(lines, "BD_TXBL") == QLatin1String("Y"))
            taxLine(head, lines, rates, taxAuth, false);
    }
    return std::nullopt;
}

} // namespace tavro::terminal
