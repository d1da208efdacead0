// The texts a sale writes on its receipt and pole display while it starts and
// sells items: header lines, item lines, quantity lines and the counts caption.
// Terminal layer; plain functions with no form or table.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

namespace tavro::terminal {

// What the receipt header shows of the company record.
struct CompanyLines
{
    QString name, addr1, addr2, city, state, zip, phone;
};

// What the receipt header shows of a customer sale's header and customer row.
struct CustomerLines
{
    QString code, name, add1, add2, city, state, zip, phone, contact;
};

// The receipt header of a new sale: company block, an empty line, the
// transaction and operator lines, an empty line, and for a customer sale
// (customer given) the customer block closed by an empty line.
QStringList saleHeaderLines(const CompanyLines& company, double tran, const QDate& date,
                            const QTime& time, const QString& oper, const QString& slsp,
                            const QString& stat, const CustomerLines* customer);

// "%-20s %11.2m": the code (or manufacturer's code) and the line amount.
QString itemAmountLine(const QString& code, double ext);
// "%-30s %7.2m": description and amount on one line (NoCode).
QString descriptionAmountLine(const QString& description, double ext);
// "%11.2f @ %11.2m": quantity at unit price.
QString quantityAtPriceLine(double quantity, double price);
// "Quantity in Package " and the quantity.
QString packageQuantityLine(double quantity);
// "%-5s %-25s": the student code and the first 25 characters of "last,first".
QString studentLine(const QString& code, const QString& lastName, const QString& firstName);

// The pole display's two lines for a sold item.
QString poleItemLine(const QString& description, double quantity, double ext);
QString poleTotalLine(double total);

// "Subtotal" (the total less the tax) and the tax line under TaxLabel. The
// stored tax may hold fractions of a cent; it is taken to the cent first, so
// the two lines add up to the total printed under them.
QStringList subtotalAndTaxLines(double total, double tax, const QString& taxLabel);

// "Lines: n Units: m".
QString lineCountsCaption(int lines, int units);

} // namespace tavro::terminal
