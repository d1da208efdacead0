// The Z-out of a station's shift. Terminal layer (the sale's core).
#include "terminal/sale/z_out.h"

#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/shared_services.h"
#include "terminal/sale/shift_totals.h"
#include "terminal/tillbrookdm.h"

#include <cmath>

namespace tavro::terminal {

using tavro::db::str;

// Closes a station's shift and builds its report. ZOut checks the shift and station rows, asks the
// operator, and then calls writeZOut, which repeats the row checks and writes both rows in one
// transaction. The drawer count, which countCash makes from typed texts, travels through both to
// zOutReport; that returns the printed lines together with the cash total and over/short to be
// stored. Both stages use the data module's shared tables, so the last findOn decides which row is
// read or written.
Currency denominationValue(int denomination)
{
    // In ten-thousandths: 0.01, 0.05, 0.10, 0.25, 1, 5, 10, 20, 50.
    static constexpr std::array<qint64, denominationCount> raw{100,   500,    1000,   2500,  10000,
                                                               50000, 100000, 200000, 500000};
    // The assertion is gone in builds without debug checks, so callers must keep to 0 to 8
    // themselves, as the loops here do.
    Q_ASSERT(denomination >= 0 && denomination < denominationCount);
    return Currency::fromRaw(raw[size_t(denomination)]);
}

// For example 3 quarters, 2 fives and an Other of 1.50 give 0.75 + 10.00 + 1.50 = 12.25. The sum
// can throw EOverflow, which countCash uses to test the Other amount.
Currency CashCount::total() const
{
    Currency sum;
    for (int d = 0; d < denominationCount; ++d)
        sum += denominationValue(d) * Currency(pieces[size_t(d)]);
    return sum + other;
}

CashCount countCash(const std::array<QString, denominationCount + 1>& texts)
{
    CashCount count;
    for (int d = 0; d < denominationCount; ++d) {
        int pieces = 0;
        count.pieces[size_t(d)] = TryStrToInt(texts[size_t(d)], pieces) ? pieces : 0;
    }
    double other = 0;
    // The finite test keeps infinity and NaN away from the conversion to Currency.
    if (TryStrToFloat(texts[denominationCount], other) && std::isfinite(other)) {
        try {
            // An amount may fit in Currency alone and still overflow once the pieces are added, so
            // the whole total is tried here and its result dropped.
            count.other = Currency(other);
            (void)count.total();
        } catch (const EOverflow&) {
            // When total() threw, the amount was already stored, so it has to be set back to zero.
            // The piece counts are kept.
            count.other = Currency();
        }
    }
    return count;
}

namespace {

// Slots the Z report lists: a type code beyond two blanks.
bool listed(const ShiftSlot& slot)
{
    return tavro::rtl::FilledBeyondBlanks(slot.type, 2);
}

} // namespace

// Works from its arguments alone and touches no table, so writeZOut can call it while both rows
// are being edited and store the sums it returns.
ZOutReport zOutReport(const ShiftTotals& shift, double resetNumber, const QDate& outDate,
                      const QTime& outTime, const CashCount& count)
{
    ZOutReport report;
    QStringList& lines = report.lines;
    lines << CenterText(QStringLiteral("Z-Out Report"), receiptWidth)
          << QStringLiteral("Station ") + shift.station + QString(16, QLatin1Char(' '))
                 + QStringLiteral("Reset ") + FloatToStr(resetNumber)
          << DateToStr(outDate) + QString(17, QLatin1Char(' ')) + TimeToStr(outTime) << QString()
          << QStringLiteral("Total Information:")
          << Format(QStringLiteral("Taxable     %11.2f"), shift.taxable)
          << Format(QStringLiteral("Non Taxable %11.2f"), shift.nonTaxable)
          << Format(QStringLiteral("Tax         %11.2f"), shift.tax) << QString()
          << Format(QStringLiteral("Gross       %11.2f"),
                    shift.taxable + shift.nonTaxable + shift.tax)
          << Format(QStringLiteral("Cost        %11.2f"), shift.cost)
          << Format(QStringLiteral("Net         %11.2f"), shift.net) << QString()
          << QStringLiteral("Tendering Information:");
    for (const ShiftSlot& slot : shift.tenders) {
        // A slot skipped here also stays out of the expected cash, even if it is marked as cash.
        if (!listed(slot))
            continue;
        lines << Format(QStringLiteral("%s %-15s %11.2n"), slot.type, slot.desc, slot.amount);
        // Only slots marked "Y" are expected in the drawer; the others are just listed. Each
        // amount becomes Currency before it is added, so no binary fractions build up in the sum.
        if (slot.cash == QLatin1String("Y"))
            report.cashTotal += Currency(slot.amount);
    }
    const Currency counted = count.total();
    // Negative means short. With 200.00 in cash slots, 50.00 starting cash and 248.50 counted, the
    // result is 248.50 - 250.00 = -1.50.
    report.overShort = counted - (report.cashTotal + Currency(shift.inAmount));
    lines << QString() << Format(QStringLiteral("Starting Cash %11.2f"), shift.inAmount)
          << Format(QStringLiteral("Total Cash    %11.2f"), report.cashTotal)
          << Format(QStringLiteral("Ending Cash   %11.2f"), counted)
          << Format(QStringLiteral("Over/Short    %11.2f"), report.overShort) << QString()
          << QStringLiteral("Other Information:")
          << Format(QStringLiteral("Number of Sales    %5.0f"), shift.sales)
          << Format(QStringLiteral("Number of Voids    %5.0f"), shift.voids)
          << Format(QStringLiteral("Number of Returns  %5.0f"), shift.returns)
          << Format(QStringLiteral("No Sales           %5.0f"), shift.noSales)
          << Format(QStringLiteral("Discounts          %11.2f"), shift.discounts) << QString()
          << QStringLiteral("Cash Details:");
    // The order must match the Denomination enum, because one index picks the text, the piece
    // count and the value. Each format takes an integer and then an amount.
    static const std::array<const char*, denominationCount> detail{
        "Pennies  %5d %11.2f", "Nickles  %5d %11.2f", "Dimes    %5d %11.2f",
        "Quarters %5d %11.2f", " $  1    %5d %11.2f", " $  5    %5d %11.2f",
        " $ 10    %5d %11.2f", " $ 20    %5d %11.2f", " $ 50    %5d %11.2f"};
    for (int d = 0; d < denominationCount; ++d) {
        const int pieces = count.pieces[size_t(d)];
        lines << Format(QString::fromLatin1(detail[size_t(d)]), pieces,
                        denominationValue(d) * Currency(pieces));
    }
    lines << Format(QStringLiteral("Other          %11.2f"), count.other)
          << Format(QStringLiteral("Grand Total -->%11.2f"), counted);
    for (int i = 0; i < 4; ++i)
        lines << QString();
    return report;
}

int openOrderCount(const QString& stationCode)
{
    // A view of its own: the data module's header view keeps its index, range
    // and filter. The station's code is a key of the range, never filter text.
    TtbTable heads;
    // Session and database are taken from the header view, so this view reads the same store.
    heads.setSession(&dm->tbkrcshead->Session());
    heads.setDatabaseName(dm->tbkrcshead->DatabaseName());
    heads.setTableName(QStringLiteral("KRCSHEAD"));
    heads.setIndexFieldNames(QStringLiteral("HD_STAT"));
    heads.setReadOnly(true);
    heads.Open();
    // Equal range ends keep one station's headers, and the filter then keeps the open orders among
    // them. The count relies on both being in force.
    heads.SetRange({stationCode}, {stationCode});
    heads.setFilter(QStringLiteral("HD_TYPE = 'O'"));
    heads.setFiltered(true);
    return heads.RecordCount();
}

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");
const QString notLoggedIn
    = QStringLiteral("The station that you have entered is not logged in or does not exist.");
const QString noStation = QStringLiteral("The station that you have entered does not exist.");
const QString alreadyOut
    = QStringLiteral("The station that you have entered has already had a Z Out.");

// Carries a refusal out as text, so that ZOut shows the message after the transaction object is
// gone and no row waits on an open message box.
struct ZOutWrite
{
    QString refusal; // empty: written
    QStringList lines;
};

// Steps 6 to 9 in one transaction. The rows are found and locked afresh: the
// confirmation may have been answered long after the checks.
ZOutWrite writeZOut(const QString& station, const CashCount& count)
{
    TtbTable& shift = *dm->tbkrcszfil;
    TtbTable& stations = *dm->tbkrcsstat;
    // Read once, so the printed date and time match DOUT and TOUT in the shift row.
    const QDateTime now = Now();
    // Every return before Commit leaves the transaction uncommitted.
    TtbTransaction transaction(*dm->tbSession1);
    if (!findOn(shift, QStringLiteral("STN"), {station}))
        return {notLoggedIn, {}};
    if (!findOn(stations, QStringLiteral("CODE"), {station}))
        return {noStation, {}};
    shift.Edit(); // reads the row again under its lock
    // The test counts only now that the row is locked: another terminal may have closed the shift
    // while the question was open, and the second Z-out must stop here.
    if (str(shift, "RESET") == QLatin1String("Y")) {
        shift.Cancel();
        return {alreadyOut, {}};
    }
    stations.Edit();
    // RESET differs by table: a "Y" flag in the shift row, a running number in the station row.
    const double resetNumber = tavro::db::num(stations, "RESET");
    // The report is built before any field is set, so an overflow throws with nothing posted.
    const ZOutReport report
        = zOutReport(readShiftTotals(shift), resetNumber, now.date(), now.time(), count);
    tavro::db::setDate(shift, "DOUT", now.date());
    tavro::db::setTime(shift, "TOUT", now.time());
    tavro::db::setNum(shift, "CASH_TOTAL", report.cashTotal.toDouble());
    tavro::db::setNum(shift, "RESET_NUM", resetNumber);
    tavro::db::setStr(shift, "RESET", QStringLiteral("Y"));
    tavro::db::setNum(shift, "OVER_SHORT", report.overShort.toDouble());
    // With a counter of 41, the report and RESET_NUM carry 41 and the station moves on to 42.
    tavro::db::setNum(stations, "RESET", resetNumber + 1);
    stations.Post();
    shift.Post();
    transaction.Commit();
    return {{}, report.lines};
}

} // namespace

std::optional<QStringList> ZOut(SaleCore& core, const QString& station, const CashCount& count)
{
    SaleScreen& screen = core.screen();
    TtbTable& shift = *dm->tbkrcszfil;
    TtbTable& stations = *dm->tbkrcsstat;
    const auto refuse = [&screen](const QString& text) {
        screen.MessageOk(text, messageCaption);
        return std::nullopt;
    };
    // These first checks take no lock. They spare the operator a pointless question; the checks in
    // writeZOut are the ones that decide.
    if (!findOn(shift, QStringLiteral("STN"), {station}))
        return refuse(notLoggedIn);
    if (!findOn(stations, QStringLiteral("CODE"), {station}))
        return refuse(noStation);
    if (str(shift, "RESET") == QLatin1String("Y"))
        return refuse(alreadyOut);
    // Open orders block the Z-out only for "X". The count uses the code as stored in the station
    // row, not as entered.
    if (str(stations, "ALLOW_OSALE") == QLatin1String("X")) {
        const int open = openOrderCount(str(stations, "CODE"));
        if (open > 0) {
            screen.MessageOk(QStringLiteral("There are %1 open order(s), you can not perform a "
                                            "Z-Out at this time.")
                                 .arg(open),
                             QStringLiteral("TavroPOS Error"));
            return std::nullopt;
        }
    }
    // 6 is the answer Yes; any other result ends here with nothing written.
    if (screen.MessageYesNo(
            QStringLiteral("Are you sure that you want to Z Out the station: ") + station,
            QStringLiteral("TavroPOS"), QStringLiteral("&Yes"), QStringLiteral("&No"))
        != 6)
        return std::nullopt;

    ZOutWrite written;
    try {
        written = writeZOut(station, count);
    } catch (...) {
        // Rolled back whole; the views show what the store holds again.
        for (TtbTable* table : {&shift, &stations}) {
            // A failure between Edit and Post leaves the table in edit state with half-set fields,
            // which must be cancelled before the refresh.
            if (table->State() == dsEdit)
                table->Cancel();
            table->Refresh();
        }
        // Failures go on to the caller as exceptions; an empty result is kept for refusals and a
        // declined question.
        throw;
    }
    if (!written.refusal.isEmpty())
        return refuse(written.refusal);
    return written.lines;
}

} // namespace tavro::terminal
