// A station's shift row. Terminal layer (the sale's core).
#include "terminal/sale/station_shift.h"

#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/numbers.h"
#include "terminal/sale/sale_constants.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

using namespace tavro::db;

namespace {

// Opens or closes a station's shift and answers expected refusals with an outcome, leaving
// exceptions to real failures. The existing shift row decides: no row allows only a login, a row
// without DOUT only a logout, and a stamped row neither. changeShift wraps this function and
// clears a pending row when it throws.
ShiftOutcome writeShift(ShiftChange change, const QString& station, const QString& cashText)
{
    TtbTable& stat = *dm->tbkrcsstat;
    TtbTable& zfil = *dm->tbkrcszfil;
    if (!stat.FindKey({station}))
        return ShiftOutcome::InvalidStation;

    TtbTransaction transaction(*dm->tbSession1);
    const bool found = zfil.FindKey({station});
    // Blank or unreadable text counts as 0 and does not stop the login or logout.
    const double cash = StrToFloatDef(cashText, 0);
    // A row already stamped out blocks a login too. The refusals return without Commit, having
    // written nothing.
    if (found && change == ShiftChange::LogIn)
        return ShiftOutcome::AlreadyIn;
    if (found) {
        if (!zfil.FieldByName(QStringLiteral("DOUT")).IsNull())
            return ShiftOutcome::AlreadyOut;
        zfil.Edit();
        setStr(zfil, "STN", station);
        setDate(zfil, "DOUT", Date());
        setTime(zfil, "TOUT", Time());
        setNum(zfil, "OUT_AMOUNT", cash);
        zfil.Post();
        transaction.Commit();
        return ShiftOutcome::Done;
    }
    if (change == ShiftChange::LogOut)
        return ShiftOutcome::NotIn;

    zfil.Append();
    setStr(zfil, "STN", station);
    setDate(zfil, "DIN", Date());
    setTime(zfil, "TIN", Time());
    setNum(zfil, "IN_AMOUNT", cash);
    // Copied, not looked up later, so a change to the station's slots does not alter a shift
    // already open.
    for (int i = 1; i <= tenderSlotCount; ++i) {
        zfil.FieldByName(numberedField("TEND_TYPE", i)).setAsString(strAt(stat, "TN_CODE", i));
        zfil.FieldByName(numberedField("TEND_DESC", i)).setAsString(strAt(stat, "TN_DESC", i));
        zfil.FieldByName(numberedField("TEND_CASH", i)).setAsString(strAt(stat, "TN_CASH", i));
    }
    zfil.Post();
    transaction.Commit();
    return ShiftOutcome::Done;
}

} // namespace

ShiftOutcome changeShift(ShiftChange change, const QString& station, const QString& cashText)
{
    try {
        return writeShift(change, station, cashText);
    } catch (...) {
        // The transaction is rolled back; no half-made row may stay pending.
        TtbTable& zfil = *dm->tbkrcszfil;
        // The failure may come before a row was begun, so Cancel runs only on a pending edit or
        // insert.
        if (zfil.State() == dsEdit || zfil.State() == dsInsert)
            zfil.Cancel();
        throw;
    }
}

} // namespace tavro::terminal
