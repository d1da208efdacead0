// The end-of-day reset report's lines as plain computations: each function
// builds the text of one block from values, with no table or form. Terminal
// layer (dialogs); the reset form appends what these return.
#pragma once

#include "terminal/dialogs/reset_totals.h"

#include <QString>
#include <QStringList>

namespace reset_report {

// Sums over one station's posted sales other than paid-outs.
struct StationTotals
{
    double taxable = 0;
    double nonTaxable = 0;
    double tax = 0;
    double cost = 0;
    double gross = 0;
    double margin = 0;
    double discounts = 0;
    qint64 itemsSold = 0;
};

struct GrandTotals
{
    double taxable = 0;
    double nonTaxable = 0;
    double tax = 0;
    double total = 0;
    double deposits = 0;
};

// The texts of one sale header as the report shows them (numbers and dates
// already in their field text).
struct SaleHeading
{
    QString typeText; // the transaction-type text of HD_TYPE
    QString slsp;
    QString oper;
    QString tran;
    QString invoice;
    QString date;
    QString customer;
};

QStringList stationHeading(const QString& station, const QString& resetNumber,
                           const QString& dateOut, const QString& timeOut);
QStringList saleHeading(const SaleHeading& sale, bool studentExport);
QString paymentLine(const QString& customer, const QString& tran);
QString paidOutLine(const QString& description, double total);
QStringList itemLines(const QString& item, double ext, const QString& description);
QStringList departmentLines(const QString& item, double ext, const QString& description);
QString tenderLine(const QString& code, const QString& description, double ext);
QString changeLine(double change);
QStringList saleClosing(double taxable, double nonTaxable, double tax, double gross, double cost,
                        double margin);
QString studentCountLine(double services, double products);
QStringList depositLines(const QString& code, const QString& description, double ext,
                         double tran);
QStringList stationSummary(const StationTotals& totals);
// Deposits total (when asked for and not 0), grand totals and the blank after them.
QStringList grandTotals(const GrandTotals& totals, bool salesDetail);

// The summary sections; every list prints from its last entry to its first.
QStringList tenderSection(const TValList& tenders);
// Descriptions come from the entries (the form fills them from the tax codes).
QStringList taxSection(const TValList& taxes);
// Turns each entry with a negative sum to the other side and a positive amount,
// then prints it.
QStringList ledgerSection(TValList& ledger);
QStringList departmentSection(const TValList& departments);
QStringList categorySections(const TValList& categories, const TValList& classes);
QStringList salespersonSection(const TValList& salespersons);
// Four blank lines and the printer's feed of `endLines` more (none when <= 0).
QStringList reportFeed(int endLines);

} // namespace reset_report
