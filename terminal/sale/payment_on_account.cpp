// A payment on account: its slots, its card request and its one transaction.
// Terminal layer (the sale's core).
#include "terminal/sale/payment_on_account.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"
#include "terminal/sale/lock_retry.h"
#include "terminal/sale/sale_constants.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_lines.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/shared_services.h"
#include "terminal/tillbrookdm.h"

#include <cmath>
#include <memory>

namespace tavro::terminal {

namespace {

using namespace tavro::db;
using tavro::rtl::FilledBeyondBlanks;

// Stores a customer's payment on account and prints its receipt, working on the data module's
// shared tables, so every step depends on where their cursors stand. The station and shift helpers
// therefore locate the row afresh on each call and throw rather than hand back a table on the
// wrong record. The slots found first feed the card check and the posting; the posting returns the
// numbers, times and balances it stored, and the receipt is built from those. The posting holds
// the company row while it draws its numbers, and writes everything in one transaction.
TtbTable& station(SaleCore& core)
{
    if (!locateStation(core))
        throw EDatabaseError(
            QStringLiteral("Station %1 is not on file.").arg(core.context().StationCode()));
    return *dm->tbkrcsstat;
}

// Moves the shared shift table to this station's row. Failing here means nobody is logged in, so
// callers can read and edit the returned table without checking the position again.
TtbTable& shiftRow(SaleCore& core)
{
    if (!locateShift(core))
        throw EDatabaseError(
            QStringLiteral("Station %1 is not logged in.").arg(core.context().StationCode()));
    return *dm->tbkrcszfil;
}

} // namespace

// One pass over the 1-based slots fills both results, with opposite rules for duplicates: a later
// tender match overwrites an earlier one, while the first receivable is kept. With the tender code
// in slots 2 and 4 and "R" in slots 3 and 5, the result is payment 4 and receivable 3. An unknown
// tender code silently gives slot 1.
PaymentSlots paymentSlots(SaleCore& core, const QString& tenderCode)
{
    const TtbTable& shift = shiftRow(core);
    PaymentSlots used;
    for (int i = 1; i <= tenderSlotCount; ++i) {
        if (strAt(shift, "TEND_TYPE", i) == tenderCode)
            used.payment = i;
        if (used.receivable == 0 && strAt(shift, "TEND_CASH", i) == QLatin1String("R"))
            used.receivable = i;
    }
    return used;
}

// Expects a 1-based slot, normally the payment slot found by paymentSlots: the shift row and the
// station row are indexed by the same slot number.
bool paymentAsksForCard(SaleCore& core, int slot)
{
    return strAt(station(core), "CHECK_CHECK", slot) == QLatin1String("C");
}

// Reads the station code from the located row, so it throws when the station is not on file. The
// amount keeps its sign, negative for a charge.
CardAuthorisation paymentCardAuthorisation(SaleCore& core, const PaymentEntry& entry)
{
    CardAuthorisation what;
    what.header.oper = core.context().Operator().code;
    what.header.stat = str(station(core), "CODE");
    what.header.tran = FloatToStr(0);
    what.header.ordnum = entry.checkNumber;
    what.amount = entry.amount;
    // A payment keeps no pre-authorisation: there is no tip on it.
    what.keepForTip = false;
    return what;
}

// Works in three stages: locate the rows, lock the company row, then write inside the transaction.
// Q_ASSERT checks nothing in a build without assertions, so the caller must already have turned
// away slots whose receivable is 0.
PaymentPosted postPayment(SaleCore& core, const PaymentEntry& entry, const PaymentSlots& used)
{
    Q_ASSERT(used.receivable >= 1);
    // Station, shift and customer are all located before the lock is taken, so a missing one
    // throws while nothing is locked or written.
    TtbTable& stat = station(core);
    TtbTable& shift = shiftRow(core);
    TtbTable& customers = *dm->tbKRARMAIN;
    if (!findOn(customers, QStringLiteral("CODE"), {entry.customer}))
        throw EDatabaseError(QStringLiteral("Customer %1 is not on file.").arg(entry.customer));
    TtbTable& head = *dm->tbkrcshead;
    TtbTable& body = *dm->tbkrcsbody;
    TtbTable& invoices = *dm->tbKRARINVS;
    TtbTable& company = *dm->tbkrmninfo;

    // The company row is locked through a view of its own before the writes
    // start and stays locked until they are committed, so no other terminal
    // reads the numbers before this one's increment is stored.
    auto companyLock = std::make_unique<TtbTable>();
    // The view copies session, database and table name from the shared company table, so both
    // address the same stored row and the lock belongs to the same session that edits it below.
    companyLock->setSession(&company.Session());
    companyLock->setDatabaseName(company.DatabaseName());
    companyLock->setTableName(company.TableName());
    companyLock->Open();
    // The lock has to sit on the first row, because that is the row company.First() selects for
    // the increment.
    companyLock->First();
    if (companyLock->IsEmpty())
        throw EDatabaseError(QStringLiteral("The company record is missing."));
    editWithRetry(*companyLock, QStringLiteral("Company File is locked. Click OK to try again."),
                  0);

    const double amount = entry.amount;
    const int p = used.payment;
    const int a = used.receivable;
    PaymentPosted posted;
    // Date and time are taken once, after any wait for the lock, so the header, the invoice, the
    // customer's last date and the receipt agree even around midnight.
    posted.date = Date();
    posted.time = Time();
    posted.oper = core.context().Operator().code;
    posted.stat = str(stat, "CODE");
    try {
        // The transaction lives inside the try block and the lock outside it, so on success and on
        // failure alike the transaction object is gone before the lock is released.
        TtbTransaction transaction(*dm->tbSession1);
        company.First();
        company.Edit(); // held by this process through companyLock
        // The stored value is the number to use now, and the row keeps the following one: with
        // NEXT_AR 1200 and NEXT_CSTRAN 5501 this payment gets 1200 and 5501, and 1201 and 5502 are
        // written back.
        posted.invoice = num(company, "NEXT_AR");
        posted.tran = num(company, "NEXT_CSTRAN");
        setNum(company, "NEXT_AR", posted.invoice + 1);
        setNum(company, "NEXT_CSTRAN", posted.tran + 1);
        company.Post();

        head.Append();
        setStr(head, "HD_CODE", entry.customer);
        setDate(head, "HD_DATE", posted.date);
        // Only the header falls back to a fixed text for a blank description; the invoice row
        // below stores the description as entered.
        setStr(head, "HD_DESC",
               FilledBeyondBlanks(entry.description, 4) ? entry.description
                                                        : QStringLiteral("Payment "));
        setStr(head, "HD_OPER", posted.oper);
        // Start and end time are the same, as a payment is stored in a single step.
        setTime(head, "HD_STIME", posted.time);
        setTime(head, "HD_ETIME", posted.time);
        setStr(head, "HD_ORDNUM", entry.checkNumber);
        setStr(head, "HD_STAT", posted.stat);
        setStr(head, "HD_TYPE", QStringLiteral("A"));
        setNum(head, "HD_TOTAL", amount);
        setNum(head, "HD_INVNUM", posted.invoice);
        setNum(head, "HD_TRAN", posted.tran);
        // Each of the two lines takes the next line reference.
        setNum(head, "HD_REF", 2 * lineRefStep);
        head.Post();

        // Code and text are passed in because the payment line takes them from the station row and
        // the receivable line from the shift row. Account and department come from the station row
        // for both, picked by slot.
        const auto addLine
            = [&](double ref, const QString& code, const QString& desc, int slot, double ext) {
                  body.Append();
                  setNum(body, "BD_TRAN", posted.tran);
                  setNum(body, "BD_REF", ref);
                  setStr(body, "BD_TYPE", QStringLiteral("T"));
                  setStr(body, "BD_TCODE", code);
                  setStr(body, "BD_TDESC", desc);
                  setNum(body, "BD_SACCT", numAt(stat, "TN_ACCT", slot));
                  setStr(body, "BD_SDEPT", strAt(stat, "TN_DEPT", slot));
                  setNum(body, "BD_EXT", ext);
                  setStr(body, "BD_PRINTED", QStringLiteral("Y"));
                  setStr(body, "BD_TAPRV", entry.approval);
                  body.Post();
              };
        // The shift row stays in edit over both lines and is posted once, so its two slot totals
        // and the cash total are stored together.
        shift.Edit();
        addLine(lineRefStep, strAt(stat, "TN_CODE", p), strAt(stat, "TN_DESC", p), p, amount);
        addNumAt(shift, "TEND_AMOUNT", p, amount);
        // Only a slot flagged "Y" counts towards the cash total. A cash payment of 50 adds 50 to
        // its slot and to CASH_TOTAL and takes 50 off the receivable slot; the two lines, 50 and
        // -50, sum to zero.
        if (strAt(shift, "TEND_CASH", p) == QLatin1String("Y"))
            addNum(shift, "CASH_TOTAL", amount);
        addLine(2 * lineRefStep, strAt(shift, "TEND_TYPE", a), strAt(shift, "TEND_DESC", a), a,
                -amount);
        addNumAt(shift, "TEND_AMOUNT", a, -amount);
        shift.Post();

        // The invoice row holds the amount without a sign and lets its type carry the direction. A
        // payment of 50 is stored as "C" with 50; a charge of -20 as "I" with 20. Zero also counts
        // as "I".
        const bool credit = amount > 0;
        invoices.Append();
        setNum(invoices, "INV_ACCT_NUM", numAt(stat, "TN_ACCT", a));
        setStr(invoices, "INV_ACCT_DEP", strAt(stat, "TN_DEPT", a));
        setStr(invoices, "INV_DESC", entry.description);
        setStr(invoices, "INV_CODE", entry.customer);
        setDate(invoices, "INV_DATE", posted.date);
        setNum(invoices, "INV_DBAL", std::fabs(amount));
        setNum(invoices, "INV_DISC_AMT", std::fabs(amount));
        // The rate is stored as text padded to two digits, so 5 becomes "05".
        setStr(invoices, "INV_INT",
               Format(QStringLiteral("%02d"), tavro::db::integer(customers, "INT_RATE")));
        setNum(invoices, "INV_NUM", posted.invoice);
        setStr(invoices, "INV_OTH_NUM", Trim(FloatToStr(posted.tran)));
        setNum(invoices, "INV_TERMS", tavro::db::integer(customers, "TERMS"));
        setStr(invoices, "INV_TYPE", credit ? QStringLiteral("C") : QStringLiteral("I"));
        setStr(invoices, "INV_POSTED", QStringLiteral("Y"));
        invoices.Post();
        // Read back from the posted row so the balance moves by what the invoice holds, including
        // INV_NON_DISC, which is not set here.
        const double invoiced = num(invoices, "INV_DISC_AMT") + num(invoices, "INV_NON_DISC");

        customers.Edit();
        setDate(customers, "LPD", posted.date);
        // Must be read before the balance is changed, since the receipt prints both. From 120, a
        // payment of 50 leaves 70 and a charge of 20 leaves 140; NUM_OPEN rises by one in either
        // case.
        posted.previousBalance = num(customers, "OPEN_BAL");
        addNum(customers, "NUM_OPEN", 1);
        addNum(customers, "OPEN_BAL", credit ? -invoiced : invoiced);
        customers.Post();
        posted.newBalance = num(customers, "OPEN_BAL");
        // Commit comes last, so an exception from any write above leaves the transaction
        // uncommitted.
        transaction.Commit();
    } catch (...) {
        // Lines first: a line still pending would be stored when its header moves.
        discardPendingWrites({&body, &head, &shift, &customers, &invoices, &company});
        throw;
    }
    return posted;
}

// Takes amounts and times from what was posted, but names and addresses from the tables, which are
// positioned again because other code shares their cursors. The customer must be on file.
QStringList paymentReceipt(SaleCore& core, const PaymentEntry& entry, const PaymentPosted& posted,
                           bool signature)
{
    TtbTable& company = *dm->tbkrmninfo;
    company.First();
    TtbTable& customers = *dm->tbKRARMAIN;
    findOn(customers, QStringLiteral("CODE"), {entry.customer});
    const auto cityLine = [](const TtbTable& t) {
        return str(t, "CITY") + QLatin1Char(' ') + str(t, "STATE") + QLatin1Char(' ')
               + str(t, "ZIP");
    };
    QStringList lines;
    lines << CenterText(QStringLiteral("Payment on Account"), receiptWidth) << QString();
    lines << CenterText(str(company, "NAME"), receiptWidth) << str(company, "ADDR1");
    if (FilledBeyondBlanks(str(company, "ADDR2"), 3))
        lines << str(company, "ADDR2");
    lines << cityLine(company)
          << CenterText(QStringLiteral("Telephone: ") + str(company, "PHONE1"), receiptWidth)
          << QString();
    lines << QStringLiteral("Code: ") + entry.customer
          << CenterText(str(customers, "NAME"), receiptWidth) << str(customers, "ADD1");
    if (FilledBeyondBlanks(str(customers, "ADD2"), 3))
        lines << str(customers, "ADD2");
    lines << cityLine(customers) << QString();
    // The salesperson column gets an empty string, which keeps the line in the same layout as a
    // sale's header.
    lines << Format(QStringLiteral("Trans %-7.0f %s   %s"), posted.tran, DateToStr(posted.date),
                    FormatDateTime(QStringLiteral("hh:mm am/pm"), posted.time))
          << Format(QStringLiteral("Oper %-5s Slsp %-5s      Stat %-5s"), posted.oper, QString(),
                    posted.stat)
          << QString();
    // The three labels are padded to 17 characters, so the amounts stand under each other.
    lines << Format(QStringLiteral("Previous Balance %11.2f"), posted.previousBalance)
          << Format(QStringLiteral("Payment Amount   %11.2f"), entry.amount)
          << Format(QStringLiteral("New Balance      %11.2f"), posted.newBalance) << QString();
    lines << QStringLiteral("Payment Desc ") + entry.description
          << QStringLiteral("Approval     ") + entry.approval
          << QStringLiteral("Check Number ") + entry.checkNumber;
    if (signature)
        lines << QString() << QStringLiteral("Signature  X _________________________") << QString();
    for (int i = 0; i < core.settings().EndLines; ++i)
        lines << QString();
    return lines;
}

} // namespace tavro::terminal
