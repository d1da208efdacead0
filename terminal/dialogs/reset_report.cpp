// The end-of-day reset report's lines built from values: headings, sale
// detail, summaries and the accumulator sections. Terminal layer (dialogs).
#include "terminal/dialogs/reset_report.h"

#include "platform/rtl/format.h"

namespace reset_report {

namespace {

const QString kRule40(40, QLatin1Char('='));

double percentOf(double value, double total)
{
    return total != 0 ? value / total * 100 : 0;
}

double sumOf(const TValList& list)
{
    double total = 0;
    for (const TValItem& item : list)
        total += item.Value1;
    return total;
}

// Entries by percentage of their sum, last entry first.
void appendShares(QStringList& lines, const TValList& list, const QString& format)
{
    const double total = sumOf(list);
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        lines << Format(format, it->Key, it->Value2, it->Value1, percentOf(it->Value1, total));
}

} // namespace

QStringList stationHeading(const QString& station, const QString& resetNumber,
                           const QString& dateOut, const QString& timeOut)
{
    return {QStringLiteral("              Reset Report"),
            QStringLiteral("Station ") + station + QString(16, QLatin1Char(' '))
                + QStringLiteral("Reset ") + resetNumber,
            dateOut + QString(18, QLatin1Char(' ')) + timeOut, QString()};
}

QStringList saleHeading(const SaleHeading& sale, bool studentExport)
{
    QStringList lines;
    if (studentExport) {
        lines << QStringLiteral("Type ") + sale.typeText + QStringLiteral("       Operator ")
                     + sale.slsp + QLatin1Char('/') + sale.oper
              << kRule40
              << QStringLiteral("Trans ") + sale.tran + QStringLiteral("   Invoice ")
                     + sale.invoice + QStringLiteral("   ") + sale.date;
    } else {
        lines << QStringLiteral("Type ") + sale.typeText + QStringLiteral(" Sales/Oper ")
                     + sale.slsp + QLatin1Char('/') + sale.oper
              << kRule40
              << QStringLiteral("Trn# ") + sale.tran + QStringLiteral(" Inv# ") + sale.invoice
                     + QLatin1Char(' ') + sale.date;
    }
    lines << QStringLiteral("Sold to: ") + sale.customer
          << QStringLiteral("Item/Description                Total");
    return lines;
}

QString paymentLine(const QString& customer, const QString& tran)
{
    return QStringLiteral("Payment ") + customer + QStringLiteral(" Tran ") + tran;
}

QString paidOutLine(const QString& description, double total)
{
    return QStringLiteral("Paid Out ") + description + QLatin1Char(' ')
           + Format(QStringLiteral("%m"), total);
}

QStringList itemLines(const QString& item, double ext, const QString& description)
{
    return {Format(QStringLiteral("%-20s      %11.2f"), item, ext), description};
}

QStringList departmentLines(const QString& item, double ext, const QString& description)
{
    return {Format(QStringLiteral("%-20s      %11.2f *"), item, ext), description};
}

QString tenderLine(const QString& code, const QString& description, double ext)
{
    return Format(QStringLiteral("      %2s %15s %11.2f "), code, description, ext);
}

QString changeLine(double change)
{
    return Format(QStringLiteral("              Total Change %11.2f"), change);
}

QStringList saleClosing(double taxable, double nonTaxable, double tax, double gross, double cost,
                        double margin)
{
    return {Format(QStringLiteral("T=%11.2fN=%11.2fX=%11.2f"), taxable, nonTaxable, tax),
            Format(QStringLiteral("G=%11.2fC=%11.2fN=%11.2f"), gross, cost, margin)};
}

QString studentCountLine(double services, double products)
{
    return Format(QStringLiteral("Service=%7.0f   Products=%7.0f"), services, products);
}

QStringList depositLines(const QString& code, const QString& description, double ext,
                         double tran)
{
    return {Format(QStringLiteral("        %2s %15s %11.2f "), code, description, ext),
            Format(QStringLiteral("Deposit on Trans# %7.0f + %11.2f"), tran, ext)};
}

QStringList stationSummary(const StationTotals& t)
{
    return {QString(),
            QString(),
            Format(QStringLiteral("Taxable     %11.2f"), t.taxable),
            Format(QStringLiteral("Non-Taxable %11.2f"), t.nonTaxable),
            Format(QStringLiteral("Tax         %11.2f"), t.tax),
            Format(QStringLiteral("Total       %11.2f"), t.taxable + t.nonTaxable + t.tax),
            QString(),
            Format(QStringLiteral("Gross       %11.2f"), t.gross),
            Format(QStringLiteral("Cost        %11.2f"), t.cost),
            Format(QStringLiteral("Margin      %11.2f"), t.margin),
            QString(),
            QStringLiteral("Items Sold ") + QString::number(t.itemsSold),
            Format(QStringLiteral("Discounts  %11.2f"), t.discounts)};
}

QStringList grandTotals(const GrandTotals& t, bool salesDetail)
{
    QStringList lines;
    if (t.deposits != 0 && salesDetail)
        lines << Format(QStringLiteral("    Total Deposits %11.2f"), t.deposits);
    lines << QString() << Format(QStringLiteral("Grand Totals Taxable  %11.2f"), t.taxable)
          << Format(QStringLiteral("             Non-Txbl %11.2f"), t.nonTaxable)
          << Format(QStringLiteral("             Tax      %11.2f"), t.tax)
          << Format(QStringLiteral("             Total    %11.2f"), t.total) << QString();
    return lines;
}

QStringList tenderSection(const TValList& tenders)
{
    QStringList lines{QStringLiteral("Tendering Information"),
                      QStringLiteral("   Description          Amount"),
                      QStringLiteral("== =============== ===========")};
    for (auto it = tenders.crbegin(); it != tenders.crend(); ++it)
        lines << Format(QStringLiteral("%2s %-15s %11.2n"), it->Key, it->Desc, it->Value1);
    lines << QString();
    return lines;
}

QStringList taxSection(const TValList& taxes)
{
    QStringList lines{QStringLiteral("Tax Summary"),
                      QStringLiteral("Taxing Code                       Amount"),
                      QStringLiteral("== ========================= ===========")};
    for (auto it = taxes.crbegin(); it != taxes.crend(); ++it)
        lines << Format(QStringLiteral("%2s %-15s           %11.2f"), it->Key, it->Desc,
                        it->Value1);
    lines << QString();
    return lines;
}

QStringList ledgerSection(TValList& ledger)
{
    QStringList lines{QStringLiteral("General Ledger Summary"),
                      QStringLiteral("Account    Dept.       Debit      Credit"),
                      QStringLiteral("========== ===== =========== ===========")};
    for (auto it = ledger.rbegin(); it != ledger.rend(); ++it) {
        const QString account = it->Key.mid(0, 10);
        const QString department = it->Key.mid(10, 5);
        QString side = it->Key.mid(15, 1);
        if (it->Value1 < 0) {
            side = side == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D");
            it->Value1 = -it->Value1;
        }
        const bool debit = side == QLatin1String("D");
        lines << Format(QStringLiteral("%10s-%5s %11.2f %11.2f"), account, department,
                        debit ? it->Value1 : 0.0, debit ? 0.0 : it->Value1);
    }
    lines << QString();
    return lines;
}

QStringList departmentSection(const TValList& departments)
{
    const QString rule = QStringLiteral("===== =========== =========== =========");
    QStringList lines{QStringLiteral("Sales Dept. Summary"),
                      QStringLiteral("Dept.       Units       Total   Percent"), rule};
    appendShares(lines, departments, QStringLiteral("%5s %11.2f %11.2f %7.2f"));
    lines << rule << QString();
    return lines;
}

QStringList categorySections(const TValList& categories, const TValList& classes)
{
    const QString rule = QStringLiteral("===== =========== =========== =========");
    const QString format = QStringLiteral("%-5s %11.2f %11.2f %9.2f");
    QStringList lines{QStringLiteral("Category Summary"),
                      QStringLiteral("Cat         Units       Total   Percent"), rule};
    appendShares(lines, categories, format);
    lines << QString() << QStringLiteral("Class Summary")
          << QStringLiteral("Class       Units       Total   Percent") << rule;
    appendShares(lines, classes, format);
    lines << QString();
    return lines;
}

QStringList salespersonSection(const TValList& salespersons)
{
    const QString rule = QStringLiteral("===== =========== =========");
    QStringList lines{QStringLiteral("Saleperson Summary"),
                      QStringLiteral("Slsp       Amount   Percent"), rule};
    const double total = sumOf(salespersons);
    for (auto it = salespersons.crbegin(); it != salespersons.crend(); ++it)
        lines << Format(QStringLiteral("%-5s %11.2f %9.2f"), it->Key, it->Value1,
                        percentOf(it->Value1, total));
    lines << rule << QString();
    return lines;
}

QStringList reportFeed(int endLines)
{
    QStringList lines;
    for (int i = 0; i < 4 + (endLines > 0 ? endLines : 0); ++i)
        lines << QString();
    return lines;
}

} // namespace reset_report
