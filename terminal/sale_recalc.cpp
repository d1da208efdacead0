// TForm1::PostZTotals and TForm1::RecalcTotals: a finished transaction posted
// into the station's shift totals and its customer's period totals, and the
// running header's totals rebuilt from its lines. Terminal layer (sale screen).
#include "terminal/tillbrookunit.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/label.h"
#include "terminal/period_totals.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/tender_rules.h"
#include "terminal/sale/wildcard.h"
#include "terminal/tillbrookdm.h"

using namespace tavro::terminal;

namespace {

double valueOf(TtbTable& table, const QString& name)
{
    return table.FieldByName(name).AsFloat();
}

} // namespace

void TForm1::PostZTotals()
{
    TtbTable& head = locateSaleHeader(Core());
    TtbTable& shift = *dm->tbkrcszfil;
    TtbTable& customers = *dm->tbKRARMAIN;
    auto h = [&head](const char* name) { return valueOf(head, QString::fromLatin1(name)); };
    if (!locateStation(Core()) || !locateShift(Core()))
        throw EDatabaseError(QStringLiteral("The shift totals of station %1 are not on file.")
                                 .arg(Context().StationCode()));

    const QString customer = Trim(head.FieldByName(QStringLiteral("HD_CODE")).AsString());
    const bool customerSale = tavro::rtl::FilledBeyondBlanks(Context().CustomerCode(), 6)
                              && customer != QLatin1String("CASH");
    // The customer is found before anything is written: a sale whose customer is
    // not on file posts nothing rather than another customer's totals.
    if (customerSale && !customers.FindKey({customer}))
        throw EDatabaseError(
            QStringLiteral("Customer %1 is not on file; the sale's totals were not posted.")
                .arg(customer));

    TtbTransaction transaction(*dm->tbSession1);
    try {
        shift.Edit();
        tavro::db::addNum(shift, "TOTAL",
                          h("HD_TAX") + h("HD_TXBL") + h("HD_NONTXBL") - h("HD_DISC"));
        // Change always leaves tender slot 1, whatever slot took the money.
        tavro::db::addNum(shift, "TEND_AMOUNT1", -h("HD_CHANGE"));
        tavro::db::addNum(shift, "CHANGE", h("HD_CHANGE"));
        tavro::db::addNum(shift, "COST", h("HD_COST"));
        shift.FieldByName(QStringLiteral("DESC"))
            .setAsString(dm->tbkrcsstat->FieldByName(QStringLiteral("DESC")).AsString());
        tavro::db::addNum(shift, "NET", h("HD_MARGIN"));
        tavro::db::addNum(shift, "GROSS", h("HD_GROSS"));
        tavro::db::addNum(shift, "NON_TXBL", h("HD_NONTXBL"));
        if (head.FieldByName(QStringLiteral("HD_TYPE")).AsString() == QLatin1String("V"))
            tavro::db::addNum(shift, "NUM_VOIDS", 1);
        if (h("HD_TOTAL") >= 0)
            tavro::db::addNum(shift, "NUM_SALES", 1);
        else
            tavro::db::addNum(shift, "NUM_RETURNS", 1);
        tavro::db::addNum(shift, "TAX", h("HD_TAX"));
        tavro::db::addNum(shift, "DISC", h("HD_DISC"));
        tavro::db::addNum(shift, "TXBL", h("HD_TXBL"));
        shift.Post();

        if (customerSale) {
            const QDate date = head.FieldByName(QStringLiteral("HD_DATE")).AsDate();
            PeriodTotals periods(customers, date); // an empty date throws before the edit
            customers.Edit();
            const double sales = h("HD_TXBL") + h("HD_NONTXBL");
            periods.add(QStringLiteral("SALES"), sales);
            periods.add(QStringLiteral("NET"), sales - h("HD_COST"));
            periods.add(QStringLiteral("GROSS"), h("HD_COST"));
            customers.FieldByName(QStringLiteral("LAST_PURCH")).setAsDate(date);
            customers.Post();
        }
        transaction.Commit();
    } catch (...) {
        shift.Cancel();
        customers.Cancel();
        throw;
    }
}

void TForm1::RecalcTotals()
{
    if (!Context().SaleStarted()) {
        // A closed invoice keeps the totals it was posted with.
        MessageOk(
            QStringLiteral(
                "You can not recalculate the totals at this time.  There is no sale started."),
            QStringLiteral("TavroPOS Message"));
        eMain->SetFocus();
        return;
    }
    TtbTable& head = locateSaleHeader(Core());
    TtbTable& lines = *dm->tbkrcsbody;
    TtbTable& station = *dm->tbkrcsstat;
    locateStation(Core());
    auto h = [&head](const char* name) { return valueOf(head, QString::fromLatin1(name)); };
    // The line tax and the sale tax post the header themselves.
    auto edit = [&head] { head.Edit(); };
    auto set = [&head, &edit](const char* name, double value) {
        edit();
        head.FieldByName(QString::fromLatin1(name)).setAsFloat(value);
    };
    auto add = [&head, &edit](const char* name, double amount) {
        edit();
        tavro::db::addNum(head, name, amount);
    };

    bool& FSMode = Context().Sale.FSMode;
    FSMode = !FSMode;
    const bool lineTax
        = station.FieldByName(QStringLiteral("TAX_TYPE")).AsString() == QLatin1String("L");
    const QString foodStampCategory = station.FieldByName(QStringLiteral("FS_CAT")).AsString();
    const bool foodStamps = FSMode && tavro::rtl::FilledBeyondBlanks(foodStampCategory, 5);

    try {
        TtbTransaction transaction(*dm->tbSession1);
        for (const char* name :
             {"HD_DISC", "HD_DISCN", "HD_CHANGE", "HD_TAX", "HD_TXBL", "HD_NONTXBL", "HD_TOTAL",
              "HD_SBTL", "HD_TEND", "HD_COST", "HD_GROSS", "HD_MARGIN", "HD_TAXES1", "HD_TAXES2",
              "HD_TAXES3", "HD_TAXES4", "HD_TAXES5", "HD_FS_TEND"})
            set(name, 0);

        for (lines.First(); !lines.Eof(); lines.Next()) {
            auto line
                = [&lines](const char* name) { return valueOf(lines, QString::fromLatin1(name)); };
            const QString type = lines.FieldByName(QStringLiteral("BD_TYPE")).AsString();
            if (type == QLatin1String("I") || type == QLatin1String("M")) {
                bool madeNonTaxable = false;
                if (foodStamps
                    && matchWildcard(lines.FieldByName(QStringLiteral("BD_CAT")).AsString(),
                                     foodStampCategory)) {
                    lines.Edit();
                    lines.FieldByName(QStringLiteral("BD_TXBL")).setAsString(QStringLiteral("N"));
                    lines.Post();
                    madeNonTaxable = true;
                }
                const double ext = line("BD_EXT");
                add("HD_GROSS", ext);
                add("HD_COST", line("BD_COST"));
                add("HD_MARGIN", ext - line("BD_COST"));
                add("HD_SBTL", ext);
                add("HD_DISC", line("BD_DISC_AMT"));
                const QString taxable = lines.FieldByName(QStringLiteral("BD_TXBL")).AsString();
                if (taxable == QLatin1String("Y") && !madeNonTaxable)
                    add("HD_TXBL", ext);
                else if (taxable == QLatin1String("N") || madeNonTaxable)
                    add("HD_NONTXBL", ext);
                if (lineTax && taxable == QLatin1String("Y")) {
                    head.Post();
                    CalcLineTax();
                }
                add("HD_DISC", (line("BD_ORG_PRICE") - line("BD_PRICE")) * line("BD_QUAN"));
            } else if (type == QLatin1String("T")) {
                add("HD_TEND", Round2(line("BD_EXT")));
                // Rebuilt with the tender, so a second recalculation does not count it twice.
                if (lines.FieldByName(QStringLiteral("BD_TXBL")).AsString() == QLatin1String("F"))
                    add("HD_FS_TEND", line("BD_EXT"));
            }
        }
        if (!lineTax) {
            if (head.State() == dsEdit)
                head.Post();
            CalcSaleTax();
        }
        const double total = h("HD_SBTL") + Round2(h("HD_TAX"));
        const RecalcBalance result = recalcBalance(total, h("HD_TEND"));
        set("HD_TOTAL", total);
        set("HD_BAL", result.balance);
        set("HD_CHANGE", result.change);
        head.Post();
        transaction.Commit();
    } catch (const std::exception& e) {
        for (TtbTable* table : {&head, &lines}) {
            table->Cancel();
            try {
                table->Refresh();
            } catch (const std::exception&) {
            }
        }
        Application->HandleException(e);
        eMain->SetFocus();
        return;
    }
    // Not ShowTotals: it rebuilds the balance without the change rule above.
    lTitle->setCaption(QStringLiteral("Balance"));
    lBalance->setCaption(Format(QStringLiteral("%11.2m"), Round2(h("HD_BAL"))));
}
