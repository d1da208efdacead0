// The paid out. Terminal layer (the sale's core).
#include "terminal/sale/paid_out.h"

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
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/tillbrookdm.h"

#include <cmath>

namespace tavro::terminal {

using namespace tavro::db;

// Slots count from 1 and list positions from 0, hence the `i - 1`. The loop does not stop at a
// match, so later slots win: codes CS, VI, PO, CS give paidOut 3 and cash 4. Entries beyond
// tenderSlotCount are ignored.
PaidOutSlots paidOutSlots(const QStringList& tenderCodes)
{
    PaidOutSlots found;
    for (int i = 1; i <= tenderCodes.size() && i <= tenderSlotCount; ++i) {
        const QString& code = tenderCodes.at(i - 1);
        if (code == QLatin1String("PO"))
            found.paidOut = i;
        else if (code == QLatin1String("CS"))
            found.cash = i;
    }
    return found;
}

std::optional<double> paidOutAmount(const QString& text)
{
    double amount = 0;
    // The isfinite test is needed because NaN compares false with everything and would slip past
    // both range tests.
    if (!TryStrToFloat(text.trimmed(), amount) || !std::isfinite(amount) || amount <= 0
        || amount > largestPaidOut)
        return std::nullopt;
    return amount;
}

QStringList paidOutReceiptLines(const PaidOutReceipt& receipt)
{
    QStringList lines{QStringLiteral("                Paid Out"),
                      QString(),
                      QStringLiteral("Operator ") + receipt.oper,
                      QStringLiteral("Date ") + DateToStr(receipt.date) + QStringLiteral(" Time ")
                          + TimeToStr(receipt.time),
                      QString(),
                      QStringLiteral("Description ") + receipt.description};
    double amount = 0;
    double account = 0;
    if (TryStrToFloat(receipt.amount.trimmed(), amount)
        && TryStrToFloat(receipt.account.trimmed(), account)) {
        // The account prints without decimals, right-aligned in ten places and joined to the
        // department: account 6100 and department "01" give "6100-01" after six blanks.
        lines << QStringLiteral("Amount ") + Format(QStringLiteral("%11.2m"), amount)
              << QStringLiteral("Account ")
                     + Format(QStringLiteral("%10.0f-%s"), account, receipt.department);
    }
    for (int i = 0; i < 6; ++i)
        lines << QString();
    return lines;
}

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");

// One tender slot copied out of the station row, so the posting does not have to go back to the
// station view for it.
struct Slot
{
    QString code, desc, dept, checkCheck;
    double account = 0;
};

Slot readSlot(const TtbTable& station, int n)
{
    // The values fill the members by position, so this order must follow the declaration in Slot:
    // code, desc, dept, checkCheck, account.
    return {strAt(station, "TN_CODE", n), strAt(station, "TN_DESC", n),
            strAt(station, "TN_DEPT", n), strAt(station, "CHECK_CHECK", n),
            numAt(station, "TN_ACCT", n)};
}

// Refusals of the entry, in the order the operator can mend them.
QString entryRefusal(const PaidOutEntry& entry, double& amount, double& account)
{
    // paidOutAmount gives the same empty result for bad text and for too large a number. Ruling
    // out the bad text first means that only the limit can fail below: "abc" gets the first
    // message, 10000000000000 the second.
    double typed = 0;
    if (!TryStrToFloat(entry.amount.trimmed(), typed) || !std::isfinite(typed) || typed <= 0)
        return QStringLiteral("The amount of the paid out must be a number greater than zero.");
    const std::optional<double> checked = paidOutAmount(entry.amount);
    if (!checked)
        return QStringLiteral("The amount of the paid out is too large.");
    amount = *checked;
    // A blank account is allowed and is booked as 0; only text that is not a finite number is
    // refused.
    account = 0;
    const QString accountText = entry.account.trimmed();
    if (!accountText.isEmpty() && (!TryStrToFloat(accountText, account) || !std::isfinite(account)))
        return QStringLiteral("The expense account must be a number.");
    return {};
}

// The moment the paid out was written.
QDateTime writePaidOut(SaleCore& core, const PaidOutEntry& entry, double amount, double account,
                       const PaidOutSlots& tenderSlots, const Slot& paidOut, const Slot& cash)
{
    // The caller must have put the station view on the accepted station and the company row in
    // edit mode. An exception on the way leaves before Commit, and PostPaidOut then cleans up the
    // views.
    TtbTable& station = *dm->tbkrcsstat;
    TtbTable& shift = *dm->tbkrcszfil;
    TtbTable& head = *dm->tbkrcshead;
    TtbTable& body = *dm->tbkrcsbody;
    TtbTable& company = *dm->tbkrmninfo;
    // Used for the header, both lines and, as the return value, the receipt, so all of them show
    // the same moment.
    const QDateTime now = Now();

    TtbTransaction transaction(*dm->tbSession1);
    if (!locateShift(core))
        throw EDatabaseError(QStringLiteral("The shift row of station %1 is not on file.")
                                 .arg(core.context().StationCode()));
    shift.Edit();
    // The two bookings cancel out: a paid out of 25 adds 25 to the PO slot and takes 25 off the CS
    // slot, leaving the sum of the shift's tenders unchanged.
    tavro::db::addNumAt(shift, "TEND_AMOUNT", tenderSlots.paidOut, amount);
    tavro::db::addNumAt(shift, "TEND_AMOUNT", tenderSlots.cash, -amount);
    shift.Post();

    head.Append();
    setDate(head, "HD_DATE", now.date());
    setTime(head, "HD_STIME", now.time());
    setTime(head, "HD_ETIME", now.time());
    setStr(head, "HD_OPER", core.context().Operator().code);
    setStr(head, "HD_PRINTED", QStringLiteral("Y"));
    QString store = str(station, "STORE");
    if (!tavro::rtl::FilledBeyondBlanks(store, 6))
        store = QStringLiteral("     ");
    setStr(head, "HD_STORE", store);
    // The company row is held by this process since editWithRetry.
    const double tran = tavro::db::num(company, "NEXT_CSTRAN");
    const double invoice = tavro::db::num(company, "NEXT_AR");
    // The header takes the current number and the company row moves on to the next: with
    // NEXT_CSTRAN at 500 the header gets 500 and 501 is stored. The invoice number works the same
    // way.
    setNum(head, "HD_TRAN", tran);
    setNum(company, "NEXT_CSTRAN", tran + 1);
    setNum(head, "HD_INVNUM", invoice);
    setNum(company, "NEXT_AR", invoice + 1);
    // Posted inside the transaction, so if a later write fails, the advanced numbers are undone
    // together with the header.
    company.Post();
    setStr(head, "HD_STAT", str(station, "CODE"));
    setStr(head, "HD_CODE", QStringLiteral("CASH"));
    setStr(head, "HD_TYPE", QStringLiteral("P"));
    // The header carries the money leaving the drawer as a negative total, the same sign as the
    // cash line below.
    setNum(head, "HD_TOTAL", -amount);
    setStr(head, "HD_DESC", entry.description);
    // Stored before its lines, so that the lines' view follows it; the whole
    // transaction commits together.
    head.Post();

    const auto addLine
        = [&](double ext, const Slot& slot, double lineAccount, const QString& department) {
              body.Append();
              setDate(body, "BD_DATE", now.date());
              setNum(body, "BD_TRAN", tran);
              setNum(body, "BD_EXT", ext);
              setStr(body, "BD_TYPE", QStringLiteral("T"));
              setStr(body, "BD_TCODE", slot.code);
              setStr(body, "BD_TDESC", slot.desc);
              setNum(body, "BD_SACCT", lineAccount);
              setStr(body, "BD_SDEPT", department);
              body.Post();
          };
    // The expense line is booked to the account and department typed by the operator, the cash
    // line to those of the station's CS slot. Their amounts add up to zero.
    addLine(amount, paidOut, account, entry.department);
    addLine(-amount, cash, cash.account, cash.dept);
    transaction.Commit();
    return now;
}

} // namespace

// The account is turned into text for the dialog's field, so a PO_ACCT of 0 appears as "0" and not
// as a blank.
PaidOutAccount defaultPaidOutAccount(SaleCore& core)
{
    if (!locateStation(core))
        return {};
    const TtbTable& station = *dm->tbkrcsstat;
    return {FloatToStr(tavro::db::num(station, "PO_ACCT")), str(station, "PO_DEPT")};
}

// Each test builds on the one before, and the last reads DOUT from the row locateShift has just
// found. On success the station and shift views stand on the accepted station's rows, which
// PostPaidOut relies on for the tender slots.
QString paidOutRefusal(SaleCore& core)
{
    if (!core.context().OperatorValid())
        return QStringLiteral(
            "There is no operator signed on.  You can not perform this function at this time.");
    if (!locateStation(core))
        return QStringLiteral("The station that you have entered is invalid.");
    if (!locateShift(core))
        return QStringLiteral(
            "The station that you have entered is not logged in or does not exist.");
    // An empty DOUT marks a shift that is still open; any value in it means the station has been
    // logged out.
    if (!dm->tbkrcszfil->FieldByName(QStringLiteral("DOUT")).IsNull())
        return QStringLiteral("The station that you have entered has been logged out.");
    return {};
}

// The checks that can refuse come first, then the company lock, then the transaction. An error
// while writing is thrown on to the caller after the views are restored; an empty result stands
// only for a refusal already shown to the operator.
std::optional<PaidOutPosted> PostPaidOut(SaleCore& core, const PaidOutEntry& entry)
{
    SaleScreen& screen = core.screen();
    const auto refuse = [&screen](const QString& text) {
        screen.MessageOk(text, messageCaption);
        return std::nullopt;
    };
    if (const QString refusal = paidOutRefusal(core); !refusal.isEmpty())
        return refuse(refusal);
    double amount = 0;
    double account = 0;
    if (const QString refusal = entryRefusal(entry, amount, account); !refusal.isEmpty())
        return refuse(refusal);

    TtbTable& station = *dm->tbkrcsstat;
    // Built in slot order from slot 1, because paidOutSlots turns list positions back into slot
    // numbers.
    QStringList codes;
    for (int i = 1; i <= tenderSlotCount; ++i)
        codes << strAt(station, "TN_CODE", i);
    const PaidOutSlots found = paidOutSlots(codes);
    // Both slots are required, since the amount is moved from one to the other; 0 means the code
    // was not found.
    if (found.paidOut == 0 || found.cash == 0)
        return refuse(
            QStringLiteral("You must have tendering codes CS and PO to perform a Paid Out."));
    const Slot paidOut = readSlot(station, found.paidOut);
    const Slot cash = readSlot(station, found.cash);

    TtbTable& company = *dm->tbkrmninfo;
    // The first row serves as the company record, and the empty case is refused here, before
    // editWithRetry asks for a row to edit.
    company.First();
    if (company.IsEmpty())
        return refuse(
            QStringLiteral("The company record is missing. The paid out was not recorded."));
    // Locked before the transaction begins (the retry loop may show a message)
    // and held until it ends, so no other terminal takes the same numbers.
    editWithRetry(company, QStringLiteral("Company File is locked. Click OK to try again."), 0);

    QDateTime written;
    try {
        written = writePaidOut(core, entry, amount, account, found, paidOut, cash);
    } catch (...) {
        // Every pending row is dropped before any view reads again: a header
        // that moves would first post the pending line of its detail view.
        const std::initializer_list<TtbTable*> tables{dm->tbkrcsbody, dm->tbkrcshead,
                                                      dm->tbkrcszfil, &company};
        for (TtbTable* table : tables) {
            // The company row is in the list because its edit began before the transaction: when
            // the failure comes ahead of its Post, this Cancel is what ends the edit.
            if (table->State() == dsEdit || table->State() == dsInsert)
                table->Cancel();
        }
        for (TtbTable* table : tables)
            table->Refresh();
        throw;
    }
    PaidOutPosted posted;
    // The amount and account go in as typed, and paidOutReceiptLines parses them again. The values
    // are positional and must follow the member order of PaidOutReceipt.
    posted.receipt = {core.context().Operator().code,
                      written.date(),
                      written.time(),
                      entry.description,
                      entry.amount,
                      entry.account,
                      entry.department};
    // Only a flag is returned: the printing is left to the caller, after the commit, so a printer
    // failure cannot undo the booking.
    posted.print = paidOut.checkCheck == QLatin1String("P");
    return posted;
}

// Printer errors are not caught here, so the caller has to deal with them; the paid out is already
// stored by then.
void PrintPaidOutReceipt(SaleCore& core, const PaidOutReceipt& receipt)
{
    core.screen().PrintLines(paidOutReceiptLines(receipt), core.settings().PrinterName);
}

} // namespace tavro::terminal
