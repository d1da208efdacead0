// The receipt of a stored sale, rebuilt from its header and lines (ReloadSale):
// its own header layout (company, customer, transaction lines), then the item,
// department, tender and comment lines with the student lines of the student
// food-service options, and no totals block; with the line and unit counts
// counted again. A plain computation over values, and the reading of those
// values by key. Terminal layer (the sale's core).
#pragma once

#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/sale_constants.h"
#include "terminal/sale/sale_lines.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <optional>

namespace tavro::terminal {

class SaleCore;

// The header fields the rebuilt receipt shows.
struct StoredHeader
{
    double tran = 0;
    QString code;                               // HD_CODE, "CASH" for a cash sale
    QString name, add1, add2, city, state, zip; // HD_BNAME ... HD_BZIP
    QDate date;
    QTime time; // HD_STIME
    QString oper, slsp, stat;
};

// What the receipt shows of an item and a tender slot.
struct ReceiptItem
{
    QString manfCode;
    bool package = false; // PRICE_HOW "P"
};
struct ReceiptSlot
{
    QString code, desc;
    bool printSign = false;
};

struct RebuildOptions
{
    bool studentExport = false; // FameExport or GemCorExport
    bool printManuf = false;
    bool noCode = false;
    bool printStudent = false;
};

// Everything the rebuild reads besides the header and lines, found by key.
struct ReceiptSources
{
    CompanyLines company;
    QString customerPhone;             // TELE1 of the sale's customer
    QString customerContact;           // CONTACT
    QHash<QString, ReceiptItem> items; // by BD_ITEM; an item no longer on file is absent
    std::array<ReceiptSlot, tenderSlotCount> tenderSlots;
    QHash<QString, QString> studentNames; // by code: "last,first" cut to 25
    QHash<double, bool> answers;          // by BD_REF: the line's answer row (ANSWER "TRUE")
};

struct RebuiltReceipt
{
    QStringList lines;
    int lineCount = 0;
    int unitCount = 0;
    QString lastStudentCode;
    bool customerSale = false; // not "CASH": the customer block and box are shown
};

RebuiltReceipt rebuildReceipt(const StoredHeader& header, const QList<StoredLine>& lines,
                              const ReceiptSources& sources, const RebuildOptions& options);

// ReloadSale: the receipt of sale `tran` as the sale header view holds it (the
// current files, or the history files while the view is switched to them), its
// lines following it, shown on the sale screen with its counts and its balance
// in red. The context's counts and last student follow the rebuilt receipt
// and, for a customer sale, its customer becomes the context's (the price level
// untouched). None when the sale is not on file. Writes nothing.
std::optional<RebuiltReceipt> ReloadSale(SaleCore& core, double tran);

// ReprintSale's work once the sale is chosen and its header view stands on it:
// a sale running now leaves the screen (it stays stored as an open order), the
// stored sale takes its place, its rebuilt receipt gets an empty line, its
// balance, an empty line and its station's message file, and the sale is
// finished with the drawer and the printing forced. False when it is not on
// file.
bool ReprintSale(SaleCore& core, double tran);

} // namespace tavro::terminal
