// StartSale: opens a new transaction on the sale screen: the checks, the number
// from the company record, the header row, the per-sale state and the receipt
// header. Terminal layer (TForm1's sale section).
#include "terminal/tillbrookunit.h"

#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/group_box.h"
#include "platform/vcl/guard.h"
#include "platform/vcl/label.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/sale/lock_retry.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale_services.h"
#include "terminal/tillbrookdm.h"

#include <QColor>

using tavro::rtl::FilledBeyondBlanks;

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");

QString text(const TtbTable* table, const char* field)
{
    return tavro::db::str(*table, field);
}

void setText(TtbTable* table, const char* field, const QString& value)
{
    tavro::db::setStr(*table, field, value);
}

} // namespace

bool TForm1::StartSale(const QString& Code)
{
    const QString customer = Code.isEmpty() ? QStringLiteral("CASH") : Code;
    const bool cashSale = customer == QLatin1String("CASH");

    tavro::terminal::SaleContext& context = Context();
    const tavro::terminal::TerminalSettings& settings = Settings();
    if (context.SaleStarted()) {
        MessageOk(QStringLiteral("There is already a sale started."), messageCaption);
        return false;
    }
    // The operator who sells is the accepted one, found by its code.
    if (!tavro::terminal::locateOperator(Core())) {
        MessageOk(QStringLiteral("Invalid operator code to start a sale."), messageCaption);
        return false;
    }
    if (!ValidStation(eStat->Text())) {
        MessageOk(QStringLiteral("Invalid Station Code to start a sale."), messageCaption);
        return false;
    }
    tavro::terminal::locateStation(Core());
    TtbTable* stat = dm->tbkrcsstat;
    TtbTable* cust = dm->tbKRARMAIN;
    // The customer is found by its code: a row of another customer must never be
    // copied into this sale.
    if (!cashSale) {
        if (!tavro::terminal::findOn(*cust, QStringLiteral("CODE"), {customer})) {
            MessageOk(QStringLiteral("The customer code: ") + customer
                          + QStringLiteral(" was not found. The sale was not started."),
                      messageCaption);
            return false;
        }
    }
    TtbTable* info = dm->tbkrmninfo;
    info->First();
    if (info->IsEmpty()) {
        MessageOk(QStringLiteral("The company record is missing. The sale was not started."),
                  messageCaption);
        return false;
    }

    // Screen and per-sale state; the sale runs once its header is posted.
    tavro::terminal::SaleState& sale = context.Sale;
    sale.NutritionTotals.fill(0);
    dm->tbkrcshead->setFiltered(false);
    SaleDone = false;
    lTitle->setFontColor(Qt::red);
    lBalance->setFontColor(Qt::red);
    lBalance->setCaption(Format(QStringLiteral("%11.2m"), 0.0));
    lTitle->setCaption(QStringLiteral("Change"));
    sale.PriceOverride = false;
    sale.OverridePrice = 0;
    sale.RecalcToggle = false;
    sale.UnitCount = 0;
    sale.LineCount = 0;
    sale.ExtraCopies = 0;
    sale.LastStudentCode.clear();
    llines->setCaption(QStringLiteral("# Lines: 0    # Units: 0"));

    // The salesperson dialogs come before the number is taken, so that no
    // transaction stays open across them.
    QString slsp;
    if ((settings.FameExport && settings.FameStudent)
        || (settings.GemCorExport && settings.GemCorStudent))
        slsp = StudentLookup(QStringLiteral("Student Associated with Sale"));
    else
        slsp = context.Operator().slsp;
    if (text(stat, "ENT_SLSP") == QLatin1String("Y"))
        slsp = StudentChoicePanel();

    TtbTable* head = dm->tbkrcshead;
    if (!tavro::vcl::guarded([info] {
            tavro::terminal::editWithRetry(
                *info, QStringLiteral("Company File is locked. Click OK to try again."), 0);
        }))
        return false;

    // The number and the header commit together: a header that cannot be
    // stored gives its number back and leaves no sale running.
    const bool posted = tavro::vcl::guarded([&] {
        try {
            TtbTransaction transaction(head->Session());
            head->Append();
            const double tran = info->FieldByName(QStringLiteral("NEXT_CSTRAN")).AsFloat();
            head->FieldByName(QStringLiteral("HD_TRAN")).setAsFloat(tran);
            info->FieldByName(QStringLiteral("NEXT_CSTRAN")).setAsFloat(tran + 1);
            info->Post();
            head->FieldByName(QStringLiteral("HD_REF")).setAsFloat(0);

            if (cashSale) {
                setText(head, "HD_CODE", customer);
                setText(head, "HD_SNAME", QStringLiteral("CASH SALE"));
                setText(head, "HD_TAX_AUTH", text(stat, "TAX_AUTH"));
            } else {
                setText(head, "HD_CODE", text(cust, "CODE"));
                setText(head, "HD_BNAME", text(cust, "NAME"));
                setText(head, "HD_BADD1", text(cust, "ADD1"));
                setText(head, "HD_BADD2", text(cust, "ADD2"));
                setText(head, "HD_BCITY", text(cust, "CITY"));
                setText(head, "HD_BSTATE", text(cust, "STATE"));
                setText(head, "HD_BZIP", text(cust, "ZIP"));
                const QString taxAuth = text(cust, "TAX_AUTH");
                if (FilledBeyondBlanks(taxAuth, 6))
                    setText(head, "HD_TAX_AUTH", taxAuth);
            }

            const QTime now = Time();
            head->FieldByName(QStringLiteral("HD_DATE")).setAsDate(Date());
            head->FieldByName(QStringLiteral("HD_STIME")).setAsTime(now);
            head->FieldByName(QStringLiteral("HD_ETIME")).setAsTime(now);
            setText(head, "HD_ORDNUM", Format(QStringLiteral("%.0f"), tran));
            setText(head, "HD_STAT", text(stat, "CODE"));
            setText(head, "HD_TYPE", QStringLiteral("O"));
            setText(head, "HD_OPER", context.Operator().code);
            setText(head, "HD_SLSP", slsp);

            QString store = text(stat, "STORE");
            if (!FilledBeyondBlanks(store, 6))
                store = QStringLiteral("     ");
            setText(head, "HD_STORE", store);
            for (int i = 1; i <= 5; ++i)
                head->FieldByName(QStringLiteral("HD_TAXES%1").arg(i)).setAsFloat(0);
            head->Post();
            transaction.Commit();
        } catch (...) {
            if (head->State() == dsInsert)
                head->Cancel();
            if (info->State() == dsEdit)
                info->Cancel();
            else
                info->Refresh(); // the rolled-back counter, not the one in memory
            throw;
        }
    });
    if (!posted)
        return false;

    context.startSale(head->FieldByName(QStringLiteral("HD_TRAN")).AsFloat());
    if (!cashSale) {
        const int level = cust->FieldByName(QStringLiteral("LEVEL")).AsInteger();
        context.setCustomer(text(head, "HD_CODE"), level == 0 ? 1 : level);
        ShowPoints();
    }
    eStat->setEnabled(false);

    gbSale->Show();
    RichEdit1->Clear();
    const tavro::terminal::CompanyLines company{
        text(info, "NAME"),  text(info, "ADDR1"), text(info, "ADDR2"), text(info, "CITY"),
        text(info, "STATE"), text(info, "ZIP"),   text(info, "PHONE1")};
    tavro::terminal::CustomerLines customerLines;
    if (!cashSale) {
        customerLines = {text(head, "HD_CODE"),  text(head, "HD_BNAME"), text(head, "HD_BADD1"),
                         text(head, "HD_BADD2"), text(head, "HD_BCITY"), text(head, "HD_BSTATE"),
                         text(head, "HD_BZIP"),  text(cust, "TELE1"),    text(cust, "CONTACT")};
    }
    const QStringList header = tavro::terminal::saleHeaderLines(
        company, head->FieldByName(QStringLiteral("HD_TRAN")).AsFloat(),
        head->FieldByName(QStringLiteral("HD_DATE")).AsDate(),
        head->FieldByName(QStringLiteral("HD_STIME")).AsTime(), text(head, "HD_OPER"),
        text(head, "HD_SLSP"), text(head, "HD_STAT"), cashSale ? nullptr : &customerLines);
    for (const QString& line : header)
        RichEdit1->Lines()->Add(line);

    if (settings.AskDineIn != 0)
        DineInCarryOut(settings.AskDineIn);

    if (settings.UseKDS) {
        TtbTable* kds = dm->tbKRKDHEAD;
        kds->Append();
        kds->FieldByName(QStringLiteral("HD_TRAN"))
            .setAsFloat(head->FieldByName(QStringLiteral("HD_TRAN")).AsFloat());
        setText(kds, "HD_STATUS", QStringLiteral("N"));
        setText(kds, "HD_STAT", text(head, "HD_STAT"));
        kds->FieldByName(QStringLiteral("HD_START"))
            .setAsTime(head->FieldByName(QStringLiteral("HD_STIME")).AsTime());
        kds->FieldByName(QStringLiteral("HD_END"))
            .setAsTime(head->FieldByName(QStringLiteral("HD_ETIME")).AsTime());
        setText(kds, "HD_TYPE", text(head, "HD_DINE_IN"));
        kds->Post();
    }

    if (Core().UseTables && sale.TableAssigned) {
        TtbTable* table = dm->tbKRCSTABL;
        table->Append();
        table->FieldByName(QStringLiteral("TBL_TRAN"))
            .setAsFloat(head->FieldByName(QStringLiteral("HD_TRAN")).AsFloat());
        setText(table, "TBL_CODE", text(dm->tbKRRETABL, "CODE"));
        table->Post();
        sale.TableAssigned = false;
    }

    if (settings.Recalc)
        ShowTotals();
    return true;
}
