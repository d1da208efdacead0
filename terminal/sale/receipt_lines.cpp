// The receipt and pole display texts of starting a sale and selling items.
// Terminal layer.
#include "terminal/sale/receipt_lines.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "terminal/sale/sale_constants.h"
#include "terminal/sale/shared_services.h"

namespace tavro::terminal {

namespace {

// Formats the texts a sale shows on its receipt and pole display, working only on values passed
// in, so no table has to be positioned first. The sale header and its customer block are centred
// to the receipt width, while item, quantity and tax lines rely on fixed format widths to keep
// their columns. Pole texts are cut to fit a narrower line.
QString centred(const QString& text)
{
    return CenterText(text, receiptWidth);
}
} // namespace

QStringList saleHeaderLines(const CompanyLines& company, double tran, const QDate& date,
                            const QTime& time, const QString& oper, const QString& slsp,
                            const QString& stat, const CustomerLines* customer)
{
    using tavro::rtl::FilledBeyondBlanks;
    QStringList lines;
    lines << centred(company.name) << centred(company.addr1);
    if (FilledBeyondBlanks(company.addr2, 3))
        lines << centred(company.addr2);
    lines << centred(company.city + QLatin1Char(' ') + company.state + QLatin1Char(' ')
                     + company.zip)
          << centred(QStringLiteral("Telephone: ") + company.phone) << QString();
    lines << Format(QStringLiteral("Trans %-7.0f %s   %s"), tran, DateToStr(date),
                    FormatDateTime(QStringLiteral("hh:mm am/pm"), time))
          << Format(QStringLiteral("Oper %-5s Slsp %-5s      Stat %-5s"), oper, slsp, stat)
          << QString();
    // A null customer means a sale without one, and the header then ends at the empty line above.
    if (customer) {
        lines << centred(QStringLiteral("Cust: ") + customer->code) << centred(customer->name)
              << centred(customer->add1);
        if (!customer->add2.isEmpty())
            lines << centred(customer->add2);
        lines << centred(customer->city + QStringLiteral(", ") + customer->state + QLatin1Char(' ')
                         + customer->zip);
        if (FilledBeyondBlanks(customer->phone, 2))
            lines << centred(customer->phone);
        if (FilledBeyondBlanks(customer->contact, 2))
            lines << centred(customer->contact);
        lines << QString();
    }
    return lines;
}

QString itemAmountLine(const QString& code, double ext)
{
    // Widths pad but do not cut: a code of up to 20 characters keeps the amount in its column, a
    // longer one pushes it right.
    return Format(QStringLiteral("%-20s %11.2m"), code, ext);
}

QString descriptionAmountLine(const QString& description, double ext)
{
    return Format(QStringLiteral("%-30s %7.2m"), description, ext);
}

QString quantityAtPriceLine(double quantity, double price)
{
    return Format(QStringLiteral("%11.2f @ %11.2m"), quantity, price);
}

QString packageQuantityLine(double quantity)
{
    return QStringLiteral("Quantity in Package ") + Format(QStringLiteral("%11.2f"), quantity);
}

QString studentLine(const QString& code, const QString& lastName, const QString& firstName)
{
    // The joined name is cut to 25 characters because the format would only pad it.
    return Format(QStringLiteral("%-5s %-25s"), code,
                  Copy(lastName + QLatin1Char(',') + firstName, 1, 25));
}

QString poleItemLine(const QString& description, double quantity, double ext)
{
    // The amount is formatted first, as its length decides how much of the description fits. For
    // quantity 3 and amount 4.50, 20 - (1 + 4 + 3) leaves 12 characters, so "Chocolate Chip
    // Cookie" shows as "3 Chocolate Ch 4.50", 19 characters in all.
    const QString e = Trim(Format(QStringLiteral("%11.2f"), ext));
    if (quantity != 1) {
        const QString q = Trim(Format(QStringLiteral("%11.0f"), quantity));
        return q + QLatin1Char(' ') + Copy(description, 1, 20 - (Length(q) + Length(e) + 3))
               + QLatin1Char(' ') + e;
    }
    return Copy(description, 1, 20 - (Length(e) + 2)) + QLatin1Char(' ') + e;
}

QString poleTotalLine(double total)
{
    return Format(QStringLiteral("Total   %11.2m"), total);
}

QString lineCountsCaption(int lines, int units)
{
    return QStringLiteral("Lines: ") + QString::number(lines) + QStringLiteral(" Units: ")
           + QString::number(units);
}

QStringList subtotalAndTaxLines(double total, double tax, const QString& taxLabel)
{
    // With total 10.83 and tax 0.8249, the tax becomes 0.82 and the subtotal 10.01.
    const double cents = Round2(tax);
    return {Format(QStringLiteral("Subtotal       %11.2m"), total - cents),
            Format(QStringLiteral("%-15s%11.2m"), taxLabel, cents)};
}

} // namespace tavro::terminal
