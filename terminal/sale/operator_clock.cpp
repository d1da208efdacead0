// Operator clock in and out. Terminal layer (the sale's core).
#include "terminal/sale/operator_clock.h"

#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/clock.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

using tavro::db::setDate;
using tavro::db::setStr;
using tavro::db::setTime;

QString clockMessage(ClockOutcome outcome)
{
    switch (outcome) {
    case ClockOutcome::ClockedIn:
        return QStringLiteral("Operator has been Clocked In.");
    case ClockOutcome::ClockedOut:
        return QStringLiteral("Operator has been Clocked Out.");
    case ClockOutcome::UnknownPassword:
        return QStringLiteral("The operator password that you entered does not exist.");
    case ClockOutcome::AlreadyIn:
        return QStringLiteral("The operator is already Clocked In.");
    case ClockOutcome::NotIn:
        return QStringLiteral("The operator has not Clocked In.");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point out a new outcome without a message.
    return {};
}

// The three refusals return false, which keeps the dialog open for another try.
bool clockDone(ClockOutcome outcome)
{
    return outcome == ClockOutcome::ClockedIn || outcome == ClockOutcome::ClockedOut;
}

namespace {

// The CODE of the operator whose PASS is `password`; empty when none has it. A
// blank entry never identifies anyone, even where a row's PASS is blank.
QString operatorWithPassword(const QString& password)
{
    // Trimming serves this test only; the search below uses the password exactly as typed.
    if (password.trimmed().isEmpty())
        return {};
    TtbTable& oper = *dm->tbkrcsoper;
    const bool found = findOn(oper, QStringLiteral("PASS"), {password});
    // The code is copied before the index goes back to CODE, so it does not depend on where the
    // view stands after the change. The index is put back whether or not a row was found.
    const QString code = found ? tavro::db::str(oper, "CODE") : QString();
    oper.setIndexFieldNames(QStringLiteral("CODE"));
    return code;
}

// A refusal returns without Commit, before anything has been written.
ClockOutcome writeClock(ClockMode mode, const QString& code)
{
    TtbTable& current = *dm->tbKRTCMAIN;
    TtbTable& history = *dm->tbKRTCHIST;
    // One reading supplies both date and time, so a clocking at midnight cannot pair the old date
    // with the new time.
    const QDateTime now = Now();
    TtbTransaction transaction(*dm->tbSession1);
    // Besides answering whether the operator is in, a hit leaves the view on the row that the
    // clock-out branch copies and deletes.
    const bool clockedIn = current.FindKey({code});
    if (mode == ClockMode::In) {
        if (clockedIn)
            return ClockOutcome::AlreadyIn;
        current.Append();
        setStr(current, "OPER", code);
        setTime(current, "IN", now.time());
        setDate(current, "DATE_IN", now.date());
        current.Post();
        transaction.Commit();
        return ClockOutcome::ClockedIn;
    }
    if (!clockedIn)
        return ClockOutcome::NotIn;
    // The history row is filled and posted while the current row still exists, because its times
    // in are read from that row. Deleting first would lose them.
    history.Append();
    setStr(history, "HST_OPER", code);
    setTime(history, "HST_IN", tavro::db::time(current, "IN"));
    setDate(history, "HST_DIN", tavro::db::date(current, "DATE_IN"));
    setTime(history, "HST_OUT", now.time());
    setDate(history, "HST_DOUT", now.date());
    history.Post();
    current.Delete();
    transaction.Commit();
    return ClockOutcome::ClockedOut;
}

} // namespace

ClockOutcome clockOperator(SaleCore&, ClockMode mode, const QString& password)
{
    const QString code = operatorWithPassword(password);
    if (code.isEmpty())
        return ClockOutcome::UnknownPassword;
    try {
        return writeClock(mode, code);
    } catch (...) {
        // Rolled back: no half-made row may stay pending, and the views show
        // what the store holds again.
        for (TtbTable* table : {dm->tbKRTCMAIN, dm->tbKRTCHIST}) {
            // The transaction object inside writeClock is already gone when this handler runs.
            // Cancel comes before Refresh, so no pending row is left when the table is read again.
            if (table->State() == dsEdit || table->State() == dsInsert)
                table->Cancel();
            table->Refresh();
        }
        // The caller gets the error itself, not an outcome, so clockMessage has nothing to show
        // for it.
        throw;
    }
}

} // namespace tavro::terminal
