// Opening a new transaction. Terminal layer (the sale's core).
#include "terminal/sale/sale_start.h"

#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "terminal/sale/lock_retry.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/restaurant_tables.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_dine_in.h"
#include "terminal/sale/sale_operator_station.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/sale_totals.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

using namespace tavro::db;
using tavro::rtl::FilledBeyondBlanks;

namespace {

// Opens a sale in three stages. StartSale first checks the operator, station, customer and company
// record and asks its salesperson questions, while nothing is yet written. It then takes the next
// transaction number and stores the header in one transaction. Only after that commit does it mark
// the sale as running in the context, fill the receipt and carry out the optional dine-in,
// kitchen, table and totals steps. A refusal in the first two stages leaves no sale running, and a
// failed header goes through restoreAfterFailure.
const QString messageCaption = QStringLiteral("TavroPOS Message");

// Back to the stored rows after a failed header: the number is given back.
void restoreAfterFailure(TtbTable& head, TtbTable& info) noexcept
{
    // This runs while another exception is being handled, so nothing may escape from it; noexcept
    // would end the program.
    try {
        if (head.State() == dsInsert)
            head.Cancel();
        // The counter row is still in edit if the failure came before its Post. After the Post,
        // memory holds the raised number and must be read again.
        if (info.State() == dsEdit)
            info.Cancel();
        else
            info.Refresh(); // the rolled-back counter, not the one in memory
    } catch (...) {
        // The failure being reported already says the sale did not start.
    }
}

} // namespace

StartOutcome StartSale(SaleCore& core, const QString& Code)
{
    SaleContext& context = core.context();
    SaleScreen& screen = core.screen();
    const TerminalSettings& settings = core.settings();
    // An empty code means a cash sale, so callers need not pass CASH themselves.
    const QString customer = Code.isEmpty() ? QStringLiteral("CASH") : Code;
    const bool cashSale = customer == QLatin1String("CASH");

    if (context.SaleStarted()) {
        screen.MessageOk(QStringLiteral("There is already a sale started."), messageCaption);
        return StartOutcome::Refused;
    }
    // The operator who sells is the accepted one, found by its code.
    if (!locateOperator(core)) {
        screen.MessageOk(QStringLiteral("Invalid operator code to start a sale."), messageCaption);
        return StartOutcome::Refused;
    }
    const StationCheck station = ValidStation(core, screen.StationEntry());
    // Only a station that is not logged in returns StationRefused, which lets the caller tell it
    // apart from other refusals.
    if (station != StationCheck::Accepted) {
        screen.MessageOk(QStringLiteral("Invalid Station Code to start a sale."), messageCaption);
        return station == StationCheck::NotLoggedIn ? StartOutcome::StationRefused
                                                    : StartOutcome::Refused;
    }
    TtbTable& stat = *dm->tbkrcsstat;
    TtbTable& cust = *dm->tbKRARMAIN;
    // The customer is found by its code: a row of another customer is never
    // copied into this sale.
    if (!cashSale && !findOn(cust, QStringLiteral("CODE"), {customer})) {
        screen.MessageOk(QStringLiteral("The customer code: ") + customer
                             + QStringLiteral(" was not found. The sale was not started."),
                         messageCaption);
        return StartOutcome::Refused;
    }
    TtbTable& info = *dm->tbkrmninfo;
    // The company record is simply the table's first row; it also holds the counter for
    // transaction numbers.
    info.First();
    if (info.IsEmpty()) {
        screen.MessageOk(QStringLiteral("The company record is missing. The sale was not started."),
                         messageCaption);
        return StartOutcome::Refused;
    }

    // The per-sale state: nothing of the sale before reaches this one.
    SaleState& sale = context.Sale;
    sale.NutritionTotals.fill(0);
    sale.PriceOverride = false;
    sale.OverridePrice = 0;
    sale.RecalcToggle = false;
    sale.FSMode = false;
    sale.UnitCount = 0;
    sale.LineCount = 0;
    sale.ExtraCopies = 0;
    sale.LastStudentCode.clear();
    // A filter left on the header table could hide the new sale from later searches.
    dm->tbkrcshead->setFiltered(false);

    // The salesperson dialogs come before the number is taken, so that no
    // transaction stays open across them.
    QString slsp;
    // Either export asks for a student only when its own student setting is on too; otherwise the
    // operator's salesperson is used.
    if ((settings.FameExport && settings.FameStudent)
        || (settings.GemCorExport && settings.GemCorStudent))
        slsp = screen.StudentLookup(QStringLiteral("Student Associated with Sale"));
    else
        slsp = context.Operator().slsp;
    // The station is located again because dialogs have run since it was checked and the view is
    // shared. Its values are then copied, so later cursor moves do not matter.
    if (!locateStation(core))
        return StartOutcome::Refused;
    const QString stationCode = str(stat, "CODE");
    const QString stationTaxAuth = str(stat, "TAX_AUTH");
    QString store = str(stat, "STORE");
    // The panel's answer replaces the earlier salesperson, even when it is empty because none was
    // picked.
    if (str(stat, "ENT_SLSP") == QLatin1String("Y"))
        slsp = screen.StudentChoicePanel();
    // The customer is searched for again for the same reason, now after the last dialog. Level,
    // phone and contact are kept in locals because the header does not store them.
    if (!cashSale && !findOn(cust, QStringLiteral("CODE"), {customer}))
        return StartOutcome::Refused;
    const int customerLevel = cashSale ? 0 : integer(cust, "LEVEL");
    const QString customerPhone = cashSale ? QString() : str(cust, "TELE1");
    const QString customerContact = cashSale ? QString() : str(cust, "CONTACT");

    TtbTable& head = *dm->tbkrcshead;
    // The company row is put into edit before the transaction begins, so waiting for another
    // terminal's lock holds no transaction open. The number is read only once the edit is held.
    if (!core.guarded([&info] {
            editWithRetry(info, QStringLiteral("Company File is locked. Click OK to try again."),
                          0);
        }))
        return StartOutcome::Refused;

    // The number and the header commit together: a header that cannot be stored
    // gives its number back and leaves no sale running.
    double tran = 0;
    const bool posted = core.guarded([&] {
        try {
            TtbTransaction transaction(head.Session());
            head.Append();
            // If the counter holds 1000, this sale becomes 1000 and the counter is posted as 1001.
            tran = num(info, "NEXT_CSTRAN");
            setNum(head, "HD_TRAN", tran);
            setNum(info, "NEXT_CSTRAN", tran + 1);
            info.Post();
            setNum(head, "HD_REF", 0);

            if (cashSale) {
                setStr(head, "HD_CODE", customer);
                setStr(head, "HD_SNAME", QStringLiteral("CASH SALE"));
                setStr(head, "HD_TAX_AUTH", stationTaxAuth);
            } else {
                // The customer's name and address are copied into the header, so the sale keeps
                // them if the customer's row changes later.
                setStr(head, "HD_CODE", str(cust, "CODE"));
                setStr(head, "HD_BNAME", str(cust, "NAME"));
                setStr(head, "HD_BADD1", str(cust, "ADD1"));
                setStr(head, "HD_BADD2", str(cust, "ADD2"));
                setStr(head, "HD_BCITY", str(cust, "CITY"));
                setStr(head, "HD_BSTATE", str(cust, "STATE"));
                setStr(head, "HD_BZIP", str(cust, "ZIP"));
                const QString taxAuth = str(cust, "TAX_AUTH");
                // A blank tax authority is not copied, and the field stays as Append left it.
                if (FilledBeyondBlanks(taxAuth, 6))
                    setStr(head, "HD_TAX_AUTH", taxAuth);
            }

            // One clock reading serves both fields, so a new sale starts with equal start and end
            // times.
            const QTime now = Time();
            setDate(head, "HD_DATE", Date());
            setTime(head, "HD_STIME", now);
            setTime(head, "HD_ETIME", now);
            setStr(head, "HD_ORDNUM", Format(QStringLiteral("%.0f"), tran));
            setStr(head, "HD_STAT", stationCode);
            setStr(head, "HD_TYPE", QStringLiteral("O"));
            setStr(head, "HD_OPER", context.Operator().code);
            setStr(head, "HD_SLSP", slsp);
            // A blank store code is written as five spaces, so the field has one form for no
            // store.
            if (!FilledBeyondBlanks(store, 6))
                store = QStringLiteral("     ");
            setStr(head, "HD_STORE", store);
            for (int i = 1; i <= taxCodeCount; ++i)
                setNumAt(head, "HD_TAXES", i, 0);
            head.Post();
            transaction.Commit();
        } catch (...) {
            // The transaction was declared inside the try, so it has already ended without a
            // commit here. That order lets the refresh read the old counter.
            restoreAfterFailure(head, info);
            throw;
        }
    });
    if (!posted)
        return StartOutcome::Refused;

    // The context learns the number only after the commit; locateSaleHeader searches by it from
    // now on.
    context.startSale(tran);
    if (!cashSale) {
        // A stored level of 0 becomes 1. The customer is set before ShowPoints, which shows the
        // points of the sale's customer.
        context.setCustomer(str(head, "HD_CODE"), customerLevel == 0 ? 1 : customerLevel);
        screen.ShowPoints();
    }
    screen.ShowSaleStarted();

    const CompanyLines company{str(info, "NAME"),  str(info, "ADDR1"), str(info, "ADDR2"),
                               str(info, "CITY"),  str(info, "STATE"), str(info, "ZIP"),
                               str(info, "PHONE1")};
    CustomerLines customerLines;
    if (!cashSale) {
        // Name and address come from the stored header, so the receipt shows what was saved.
        customerLines = {str(head, "HD_CODE"),  str(head, "HD_BNAME"), str(head, "HD_BADD1"),
                         str(head, "HD_BADD2"), str(head, "HD_BCITY"), str(head, "HD_BSTATE"),
                         str(head, "HD_BZIP"),  customerPhone,         customerContact};
    }
    screen.ClearReceipt();
    // A cash sale passes a null pointer in place of customer lines.
    screen.AddReceiptLines(saleHeaderLines(
        company, tran, date(head, "HD_DATE"), time(head, "HD_STIME"), str(head, "HD_OPER"),
        str(head, "HD_SLSP"), str(head, "HD_STAT"), cashSale ? nullptr : &customerLines));

    // Dine-in is settled before the kitchen row is written, since that row copies HD_DINE_IN. The
    // header is located again there in case the view has moved.
    if (settings.AskDineIn != 0)
        DineInCarryOut(core, settings.AskDineIn);

    if (settings.UseKDS) {
        TtbTable& sale = locateSaleHeader(core);
        TtbTable& kds = *dm->tbKRKDHEAD;
        kds.Append();
        setNum(kds, "HD_TRAN", tran);
        setStr(kds, "HD_STATUS", QStringLiteral("N"));
        setStr(kds, "HD_STAT", str(sale, "HD_STAT"));
        setTime(kds, "HD_START", time(sale, "HD_STIME"));
        setTime(kds, "HD_END", time(sale, "HD_ETIME"));
        setStr(kds, "HD_TYPE", str(sale, "HD_DINE_IN"));
        kds.Post();
    }

    // TableAssigned is not among the fields cleared above, so a table assigned before the start is
    // still known here.
    if (core.UseTables && sale.TableAssigned)
        seatRunningSale(core);

    // Totals come last, once the steps above have finished with the new sale.
    if (settings.Recalc)
        ShowTotals(core);
    return StartOutcome::Started;
}

} // namespace tavro::terminal
