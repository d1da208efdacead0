// TForm1's sales tax: finds each tax code's KRCSTAXS row, adds the line taxes
// computed by sales_tax.h to the sale header, one line at a time or for the
// whole sale, and keeps the header's total and balance in step. Terminal layer.
#include "terminal/tillbrookunit.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/format.h"
#include "platform/vcl/label.h"
#include "terminal/sale_services.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sales_tax.h"
#include "terminal/tillbrookdm.h"

#include <QHash>

#include <optional>

using namespace tavro::terminal;
using namespace tavro::db;

namespace {

const QString defaultCategory = QStringLiteral("     ");

// The tax rows of one computation, found on KRCSTAXS's indexes and kept, so a
// sale of many lines searches each code and category once. A code without a
// row has no rate: it taxes nothing rather than borrowing the current row's.
class TaxRates
{
public:
    TaxRates(TtbTable& taxes, bool byCategory)
        : m_taxes(taxes)
        , m_byCategory(byCategory)
    {}

    bool byCategory() const { return m_byCategory; }

    std::optional<TaxRate> find(const QString& code, const QString& category)
    {
        const QString key = m_byCategory ? code + QLatin1Char('\t') + category : code;
        const auto known = m_known.constFind(key);
        if (known != m_known.constEnd())
            return *known;
        const std::optional<TaxRate> rate = lookUp(code, category);
        m_known.insert(key, rate);
        return rate;
    }

private:
    std::optional<TaxRate> lookUp(const QString& code, const QString& category)
    {
        const QString fields
            = m_byCategory ? QStringLiteral("CODE;CATEGORY") : QStringLiteral("CODE");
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
        std::optional<TaxRate> rate;
        if (found) {
            rate = TaxRate{m_taxes.FieldByName(QStringLiteral("RATE")).AsFloat(),
                           m_taxes.FieldByName(QStringLiteral("MIN")).AsFloat(),
                           m_taxes.FieldByName(QStringLiteral("MAX")).AsFloat()};
        }
        // Others who use the table find it on the index they left it on.
        if (switched) {
            if (!savedFields.isEmpty())
                m_taxes.setIndexFieldNames(savedFields);
            else
                m_taxes.setIndexName(savedName);
        }
        return rate;
    }

    TtbTable& m_taxes;
    bool m_byCategory;
    QHash<QString, std::optional<TaxRate>> m_known;
};

TaxRates ratesOfStation()
{
    const bool byCategory
        = locateStation(saleCore()) && str(*dm->tbkrcsstat, "TAX_TYPE") == QLatin1String("L");
    return TaxRates(*dm->tbKRCSTAXS, byCategory);
}

// Adds the current line's tax for code i to the header, which is in edit mode;
// with tax by category the line keeps it in BD_TAX.
void addLineTax(TaxRates& rates, int i, const QString& code)
{
    TtbTable& head = *dm->tbkrcshead;
    TtbTable& line = *dm->tbkrcsbody;
    const std::optional<TaxRate> rate
        = rates.find(code, line.FieldByName(QStringLiteral("BD_CAT")).AsString());
    if (!rate)
        return;
    const std::optional<double> tax = lineTax(num(line, "BD_EXT"), *rate, rates.byCategory());
    if (!tax)
        return;
    addNum(head, "HD_TAX", *tax);
    addNumAt(head, "hd_taxes", i, *tax);
    if (rates.byCategory()) {
        line.Edit();
        line.FieldByName(QStringLiteral("BD_TAX")).setAsFloat(*tax);
        line.Post();
    }
}

void setBalance(TtbTable& head, bool roundTax)
{
    const SaleBalance b = saleBalance(num(head, "HD_TXBL"), num(head, "HD_NONTXBL"),
                                      num(head, "HD_TAX"), num(head, "HD_TEND"), roundTax);
    head.FieldByName(QStringLiteral("HD_TOTAL")).setAsFloat(b.total);
    head.FieldByName(QStringLiteral("HD_BAL")).setAsFloat(b.balance);
}

// Runs one header edit; a failure part way leaves the stored header as it was.
template<typename Body> void editHeader(Body body)
{
    TtbTable& head = locateSaleHeader(saleCore());
    head.Edit();
    try {
        body(head);
        head.Post();
    } catch (...) {
        head.Cancel();
        throw;
    }
}

// Adds the current line's tax for every code of the sale.
void taxLine(TaxRates& rates, const QString& taxAuth, bool roundTax)
{
    for (int i = 1; i <= taxCodeCount; ++i) {
        const QString code = taxCode(taxAuth, i);
        if (!taxCodeUsed(code))
            continue;
        editHeader([&](TtbTable& head) {
            addLineTax(rates, i, code);
            setBalance(head, roundTax);
        });
    }
}

bool taxableLine()
{
    return dm->tbkrcsbody->FieldByName(QStringLiteral("BD_TXBL")).AsString() == QLatin1String("Y");
}

} // namespace

void TForm1::CalcLineTax()
{
    if (LocateSaleCustomer() && taxExempt(Context().CustomerCode(), str(*dm->tbKRARMAIN, "TXBL")))
        return;
    if (!taxableLine())
        return;
    TaxRates rates = ratesOfStation();
    taxLine(rates, str(locateSaleHeader(Core()), "HD_TAX_AUTH"), true);
}

void TForm1::CalcSaleTax()
{
    // The total drops the old tax at once: a sale left with no taxed line
    // would otherwise still charge it.
    editHeader([](TtbTable& head) {
        head.FieldByName(QStringLiteral("HD_TAX")).setAsFloat(0);
        for (int i = 1; i <= taxCodeCount; ++i)
            head.FieldByName(QStringLiteral("hd_taxes") + QString::number(i)).setAsFloat(0);
        setBalance(head, false);
    });

    if (LocateSaleCustomer() && taxExempt(Context().CustomerCode(), str(*dm->tbKRARMAIN, "TXBL"))) {
        editHeader([](TtbTable& head) {
            addNum(head, "HD_NONTXBL", num(head, "HD_TXBL"));
            head.FieldByName(QStringLiteral("HD_TXBL")).setAsFloat(0);
            setBalance(head, true);
        });
        const double balance = num(locateSaleHeader(Core()), "HD_BAL");
        lBalance->setCaption(Format(QStringLiteral("%11.2m"), Round2(balance)));
        lTitle->setCaption(QStringLiteral("Balance:"));
        return;
    }

    TaxRates rates = ratesOfStation();
    const QString taxAuth = str(locateSaleHeader(Core()), "HD_TAX_AUTH");
    TtbTable& lines = *dm->tbkrcsbody;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        if (taxableLine())
            taxLine(rates, taxAuth, false);
    }
}
