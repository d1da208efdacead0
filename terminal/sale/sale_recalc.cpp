// Shift and customer totals of a transaction, and the header recalculation.
// Terminal layer (the sale's core).
#include "terminal/sale/sale_recalc.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/strutils.h"
#include "terminal/period_totals.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/sale_tax.h"
#include "terminal/sale/shared_services.h"
#include "terminal/sale/tender_rules.h"
#include "terminal/sale/wildcard.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

using namespace tavro::db;
using tavro::rtl::FilledBeyondBlanks;

// Keeps the stored sums of a sale in step with its rows. PostZTotals adds a header's amounts to
// the station's shift row and the customer's period totals; RecalcTotals works one step earlier,
// clearing the running header and summing it again from its lines. Both first put the shared table
// views on the right rows and write inside a transaction, so a failure leaves no half-updated
// totals. They report failure differently: PostZTotals throws to its caller, while RecalcTotals
// shows the error and returns false.
void PostZTotals(SaleCore& core, double Tran)
{
    TtbTable& head = *dm->tbkrcshead;
    // The row in memory is used only while it is being browsed; a header in the middle of an edit
    // or insert is searched for again.
    if (!(head.State() == dsBrowse && !head.IsEmpty() && num(head, "HD_TRAN") == Tran)
        && !findOn(head, QStringLiteral("HD_TRAN"), {Tran}))
        throw EDatabaseError(QStringLiteral("The header of transaction %1 is not on file.")
                                 .arg(QString::number(Tran, 'f', 0)));
    TtbTable& shift = *dm->tbkrcszfil;
    TtbTable& customers = *dm->tbKRARMAIN;
    // The station row is needed as well as the shift row, because its DESC is copied into the
    // shift below.
    if (!locateStation(core) || !locateShift(core))
        throw EDatabaseError(QStringLiteral("The shift totals of station %1 are not on file.")
                                 .arg(core.context().StationCode()));
    auto h = [&head](const char* name) { return num(head, name); };

    const QString customer = Trim(str(head, "HD_CODE"));
    // The context's code decides whether this is a customer sale, but the customer searched for is
    // the one in the header.
    const bool customerSale
        = FilledBeyondBlanks(core.context().CustomerCode(), 6) && customer != QLatin1String("CASH");
    // The customer is found before anything is written: a sale whose customer is
    // not on file posts nothing rather than another customer's totals.
    if (customerSale && !findOn(customers, QStringLiteral("CODE"), {customer}))
        throw EDatabaseError(
            QStringLiteral("Customer %1 is not on file; the sale's totals were not posted.")
                .arg(customer));

    TtbTransaction transaction(head.Session());
    try {
        shift.Edit();
        // With tax 0.80, taxable 10.00, non-taxable 5.00 and discount 1.00, the shift total grows
        // by 14.80.
        addNum(shift, "TOTAL", h("HD_TAX") + h("HD_TXBL") + h("HD_NONTXBL") - h("HD_DISC"));
        // Change always leaves tender slot 1, whatever slot took the money.
        addNum(shift, "TEND_AMOUNT1", -h("HD_CHANGE"));
        addNum(shift, "CHANGE", h("HD_CHANGE"));
        addNum(shift, "COST", h("HD_COST"));
        setStr(shift, "DESC", str(*dm->tbkrcsstat, "DESC"));
        addNum(shift, "NET", h("HD_MARGIN"));
        addNum(shift, "GROSS", h("HD_GROSS"));
        addNum(shift, "NON_TXBL", h("HD_NONTXBL"));
        // A void is counted here and again below as a sale or a return, according to the sign of
        // its total. A total of 0 counts as a sale.
        if (str(head, "HD_TYPE") == QLatin1String("V"))
            addNum(shift, "NUM_VOIDS", 1);
        if (h("HD_TOTAL") >= 0)
            addNum(shift, "NUM_SALES", 1);
        else
            addNum(shift, "NUM_RETURNS", 1);
        addNum(shift, "TAX", h("HD_TAX"));
        addNum(shift, "DISC", h("HD_DISC"));
        addNum(shift, "TXBL", h("HD_TXBL"));
        shift.Post();

        if (customerSale) {
            const QDate day = date(head, "HD_DATE");
            PeriodTotals periods(customers, day); // an empty date throws before the edit
            customers.Edit();
            // Customer sales leave the tax out: 10.00 taxable and 5.00 non-taxable give 15.00, and
            // a cost of 6.00 makes the net 9.00.
            const double sales = h("HD_TXBL") + h("HD_NONTXBL");
            periods.add(QStringLiteral("SALES"), sales);
            periods.add(QStringLiteral("NET"), sales - h("HD_COST"));
            periods.add(QStringLiteral("GROSS"), h("HD_COST"));
            setDate(customers, "LAST_PURCH", day);
            customers.Post();
        }
        transaction.Commit();
    } catch (...) {
        // Pending edits are dropped on both tables before the exception goes on, so neither shared
        // view is left in edit state.
        shift.Cancel();
        customers.Cancel();
        throw;
    }
}

bool RecalcTotals(SaleCore& core)
{
    SaleScreen& screen = core.screen();
    if (!core.context().SaleStarted()) {
        // A closed invoice keeps the totals it was posted with.
        screen.MessageOk(
            QStringLiteral(
                "You can not recalculate the totals at this time.  There is no sale started."),
            QStringLiteral("TavroPOS Message"));
        return false;
    }
    // This comes before the lines are walked, because the body table follows the header row.
    TtbTable& head = locateSaleHeader(core);
    TtbTable& lines = *dm->tbkrcsbody;
    TtbTable& station = *dm->tbkrcsstat;
    locateStation(core);
    // The line tax and the sale tax post the header themselves.
    auto set = [&head](const char* name, double value) {
        head.Edit();
        setNum(head, name, value);
    };
    auto add = [&head](const char* name, double amount) {
        head.Edit();
        addNum(head, name, amount);
    };

    bool& FSMode = core.context().Sale.FSMode;
    // StartSale sets the mode to false, so the first recalculation of a sale switches it on and
    // the next one switches it off.
    FSMode = !FSMode;
    const bool lineTax = str(station, "TAX_TYPE") == QLatin1String("L");
    const QString foodStampCategory = str(station, "FS_CAT");
    // The mode alone changes no line: the station must also name a food-stamp category.
    const bool foodStamps = FSMode && FilledBeyondBlanks(foodStampCategory, 5);

    try {
        TtbTransaction transaction(head.Session());
        // These fields are added to below, so they must start at 0; otherwise a subtotal of 20.00
        // would become 40.00 on a second run. HD_BAL is missing from the list because it is set
        // outright at the end.
        for (const char* name :
             {"HD_DISC", "HD_DISCN", "HD_CHANGE", "HD_TAX", "HD_TXBL", "HD_NONTXBL", "HD_TOTAL",
              "HD_SBTL", "HD_TEND", "HD_COST", "HD_GROSS", "HD_MARGIN", "HD_TAXES1", "HD_TAXES2",
              "HD_TAXES3", "HD_TAXES4", "HD_TAXES5", "HD_FS_TEND"})
            set(name, 0);

        for (lines.First(); !lines.Eof(); lines.Next()) {
            const QString type = str(lines, "BD_TYPE");
            if (type == QLatin1String("I") || type == QLatin1String("M")) {
                bool madeNonTaxable = false;
                if (foodStamps && matchWildcard(str(lines, "BD_CAT"), foodStampCategory)) {
                    // The change is stored in the line itself, so the taxable flag read further
                    // down is already N and the line tax skips it.
                    lines.Edit();
                    setStr(lines, "BD_TXBL", QStringLiteral("N"));
                    lines.Post();
                    madeNonTaxable = true;
                }
                const double ext = num(lines, "BD_EXT");
                add("HD_GROSS", ext);
                add("HD_COST", num(lines, "BD_COST"));
                add("HD_MARGIN", ext - num(lines, "BD_COST"));
                add("HD_SBTL", ext);
                add("HD_DISC", num(lines, "BD_DISC_AMT"));
                // A flag other than Y or N puts the line in neither tax base, though its extension
                // still counts in the subtotal and gross.
                const QString taxable = str(lines, "BD_TXBL");
                if (taxable == QLatin1String("Y") && !madeNonTaxable)
                    add("HD_TXBL", ext);
                else if (taxable == QLatin1String("N") || madeNonTaxable)
                    add("HD_NONTXBL", ext);
                if (lineTax && taxable == QLatin1String("Y")) {
                    // The header's pending sums are stored before the line tax works on it; the
                    // next add opens the edit again.
                    head.Post();
                    CalcLineTax(core, lines);
                }
                // The price reduction joins the line's own discount: an item cut from 5.00 to 4.50
                // and sold three times adds 1.50.
                add("HD_DISC",
                    (num(lines, "BD_ORG_PRICE") - num(lines, "BD_PRICE")) * num(lines, "BD_QUAN"));
            } else if (type == QLatin1String("T")) {
                add("HD_TEND", Round2(num(lines, "BD_EXT")));
                // Rebuilt with the tender, so a second recalculation does not count it twice.
                if (str(lines, "BD_TXBL") == QLatin1String("F"))
                    add("HD_FS_TEND", num(lines, "BD_EXT"));
            }
        }
        // Tax on the whole sale needs the finished tax bases, so it waits until the loop is over
        // and the header is posted.
        if (!lineTax) {
            if (head.State() == dsEdit)
                head.Post();
            CalcSaleTax(core);
        }
        // Only the tax is rounded here: a subtotal of 19.99 with tax 1.6492 gives 21.64.
        const double total = num(head, "HD_SBTL") + Round2(num(head, "HD_TAX"));
        const RecalcBalance result = recalcBalance(total, num(head, "HD_TEND"));
        set("HD_TOTAL", total);
        set("HD_BAL", result.balance);
        set("HD_CHANGE", result.change);
        head.Post();
        transaction.Commit();
    } catch (const std::exception& e) {
        // The views may still hold values that were never committed, so each is cancelled and read
        // again. Each refresh has its own try, so one failing does not keep the other table or the
        // error report from its turn.
        for (TtbTable* table : {&head, &lines}) {
            table->Cancel();
            try {
                table->Refresh();
            } catch (const std::exception&) {
                // Read again on the next move.
            }
        }
        screen.HandleException(e);
        return false;
    }
    // Not ShowTotals: it rebuilds the balance without the change rule above.
    screen.ShowBalance(QStringLiteral("Balance"), Round2(num(head, "HD_BAL")),
                       BalanceColour::Unchanged);
    return true;
}

} // namespace tavro::terminal
