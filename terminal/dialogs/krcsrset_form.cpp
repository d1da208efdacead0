// TwKRCSRSET, "Reset Stations": the form's components and lifetime, and the
// reset driver: set-up, the open-stations question, the station loop with its
// three passes, the closed-sale move and the shift-row removal, all in one
// transaction, then the report, log and messages. Terminal layer (dialogs).
#include "terminal/dialogs/krcsrset_form.h"

#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/textfile.h"
#include "platform/vcl/button.h"
#include "platform/vcl/check_box.h"
#include "platform/vcl/date_edit.h"
#include "platform/vcl/label.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/dialogs/reset_report.h"
#include "terminal/dosmove.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"

#include <QKeyEvent>
#include <QScopeGuard>
#include <QSet>

#include <cmath>
#include <exception>

TwKRCSRSET* wKRCSRSET = nullptr;

struct TwKRCSRSET::ResetWork
{
    reset_report::StationTotals station;
    reset_report::GrandTotals grand;
    QStringList report;
    // Transactions of the current station that the first pass posted; the
    // second pass deletes exactly these.
    QSet<double> posted;
    bool stopped = false;
    bool detail = true;
    bool salespersons = true;
    bool categories = true;
    bool merge = false;
    bool detailHistory = false;
    bool zHistory = false;
    QString stationCode;
};

namespace {

inline QString text(TtbTable& table, const QString& field)
{
    return table.FieldByName(field).AsString();
}

inline double number(TtbTable& table, const QString& field)
{
    return table.FieldByName(field).AsFloat();
}

// The same for a field named in the code: read for every line the reset posts.
inline QString text(TtbTable& table, const char* field)
{
    return tavro::db::str(table, field);
}

inline double number(TtbTable& table, const char* field)
{
    return tavro::db::num(table, field);
}

// An account number as the ledger key shows it: a whole number without decimals.
inline QString accountText(TtbTable& table, const QString& field)
{
    return FloatToStr(number(table, field));
}

// I invoice, V void, R return, C closed, P paid out, A payment on account.
inline bool isPostedType(const QString& type)
{
    return type.size() == 1 && QStringLiteral("IVRCPA").contains(type);
}

// Open and order headers, and a header whose type is empty or blank.
inline bool isOpenOrderType(const QString& type)
{
    return type == QLatin1String("O") || type == QLatin1String("S") || !(type > QLatin1String(" "));
}

// The first shift-row slot whose field `family` + i satisfies `match`; slot 1 when none does.
template<typename Match> int shiftSlot(TtbTable& zfil, const QString& family, Match match)
{
    for (int i = 1; i <= 15; ++i) {
        if (match(text(zfil, family + QString::number(i))))
            return i;
    }
    return 1;
}

inline int tenderSlot(TtbTable& zfil, const QString& tenderCode)
{
    return shiftSlot(zfil, QStringLiteral("TEND_TYPE"),
                     [&](const QString& code) { return code == tenderCode; });
}

inline int cashSlot(TtbTable& zfil)
{
    return shiftSlot(zfil, QStringLiteral("TEND_CASH"),
                     [](const QString& flag) { return flag == QLatin1String("Y"); });
}

} // namespace

TwKRCSRSET::TwKRCSRSET()
{
    setObjectName(QStringLiteral("wKRCSRSET"));
    setCaption(QStringLiteral("Reset Stations"));
    setPosition(poScreenCenter);
    setKeyPreview(true);
    setClientSize(420, 260);

    cbDetail = new TCheckBox(this, QStringLiteral("cbDetail"), QStringLiteral("Sales Detail"));
    cbDetail->setChecked(true);
    cbDetail->setGeometry(16, 16, 200, 24);
    cbSlsp = new TCheckBox(this, QStringLiteral("cbSlsp"), QStringLiteral("Salesperson Detail"));
    cbSlsp->setChecked(true);
    cbSlsp->setGeometry(16, 44, 200, 24);
    cbCat = new TCheckBox(this, QStringLiteral("cbCat"), QStringLiteral("Category/Class Summary"));
    cbCat->setChecked(true);
    cbCat->setGeometry(16, 72, 220, 24);
    cbWide = new TCheckBox(this, QStringLiteral("cbWide"), QStringLiteral("Wide"));
    cbWide->setChecked(true);
    cbWide->setGeometry(16, 100, 200, 24);

    Label1 = new TLabel(this, QStringLiteral("Label1"), QStringLiteral("Posting Date:"));
    Label1->setGeometry(240, 16, 160, 20);
    eDate = new TDateEdit(this, QStringLiteral("eDate"));
    eDate->setGeometry(240, 40, 160, 24);

    bYes = new TButton(this, QStringLiteral("bYes"), QStringLiteral("&Reset"));
    bYes->setGeometry(80, 150, 110, 36);
    bYes->OnClick = [this] { bYesClick(); };
    bNo = new TButton(this, QStringLiteral("bNo"), QStringLiteral("&Cancel"));
    bNo->setCancel(true);
    bNo->setGeometry(230, 150, 110, 36);
    bNo->OnClick = [this] { bNoClick(); };

    lStatus = new TLabel(this, QStringLiteral("lStatus"));
    lStatus->setContentsMargins(8, 4, 8, 4);
    lStatus->setWordWrap(true);
    lStatus->resize(width(), 40);
    lStatus->setAlign(alBottom);

    Report = new TRichEdit(this, QStringLiteral("Report"));
    Report->setWordWrap(false);
    Report->hide();

    DosMove1 = new TDosMove(this, QStringLiteral("DosMove1"));
    DosMove1->setActive(true);
    DosMove1->setOptions(moEnter);
}

void TwKRCSRSET::keyPressEvent(QKeyEvent* event)
{
    // Enter moves on to the next control (DosMove1) and presses only a button
    // that has the focus itself. The form has no default button: an Enter that
    // no control took must not press "&Reset", which the dialog would otherwise
    // treat as its default once it has had the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    TForm::keyPressEvent(event);
}

TwKRCSRSET::~TwKRCSRSET() = default;

void TwKRCSRSET::FormCreate()
{
    ResetLog = std::make_unique<TStringList>();
    Work = std::make_unique<ResetWork>();
    for (TValList* list : {&TenderTotals, &TaxTotals, &GLTotals, &DepartmentTotals, &CategoryTotals,
                           &ClassTotals, &SalespersonTotals})
        list->clear();
}

void TwKRCSRSET::bYesClick()
{
    RunReset();
}

void TwKRCSRSET::bNoClick()
{
    Close();
}

void TwKRCSRSET::AddReport(const QStringList& Lines)
{
    Work->report << Lines;
}

void TwKRCSRSET::AddReport(const QString& Line)
{
    Work->report << Line;
}

// The reset is all or nothing: every write to the tables happens in one
// transaction, and the report, print job and log only follow its commit, so a
// reset run again after a failure never posts a sale twice.
void TwKRCSRSET::RunReset()
{
    if (!ResetLog)
        FormCreate();
    // Every step sets the status text; fitting the label to each one lays the
    // text out each time, so it is fitted once, when the reset is over.
    const bool statusAutoSize = lStatus->AutoSize();
    lStatus->setAutoSize(false);
    const auto fitStatus = qScopeGuard([&] { lStatus->setAutoSize(statusAutoSize); });
    dm->RefreshTables();
    ResetLog->Clear();
    for (TValList* list : {&TenderTotals, &TaxTotals, &GLTotals, &DepartmentTotals, &CategoryTotals,
                           &ClassTotals, &SalespersonTotals})
        list->clear();
    Report->Clear();
    *Work = ResetWork();
    DeferredMessages.clear();

    TtbTable& head = *dm->tbkrcshead;
    const QString indexName = head.IndexName();
    const QString indexFields = head.IndexFieldNames();
    const int resetNumberBefore = LastResetNumber;
    auto restoreHeaderOrder = [&] {
        head.CancelRange();
        // The sale screen and the order lookups find headers by transaction.
        if (!indexName.isEmpty())
            head.setIndexName(indexName);
        else
            head.setIndexFieldNames(indexFields);
    };

    QString failure;
    try {
        StartStudentExport();
        OpenResetTables();
        TtbTable& stat = *dm->tbkrcsstat;
        TtbTable& info = *dm->tbkrmninfo;
        Work->detail = cbDetail->Checked();
        Work->salespersons = cbSlsp->Checked();
        Work->categories = cbCat->Checked();
        Work->merge = text(info, "DEF_MERGE") == QLatin1String("Y");
        Work->detailHistory = text(stat, "DETL_HIST") == QLatin1String("Y");
        Work->zHistory = text(stat, "Z_HIST") == QLatin1String("Y");
        Work->stationCode = text(stat, "CODE");
        // Asked before the transaction: no lock is held while the operator reads it.
        if (!ConfirmOpenStations())
            return;

        TtbTransaction transaction(*dm->tbSession1);
        TtbTable& zfil = *dm->tbkrcszfil;
        for (zfil.First(); !zfil.Eof(); zfil.Next())
            ResetStation();
        RemoveShiftRows();
        EndReport();
        PrepareStudentExport();
        transaction.Commit();
    } catch (const Exception& error) {
        failure = error.Message();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }

    if (!failure.isNull()) {
        DiscardStudentExport();
        // The transaction is rolled back; no cursor may show a row it undid.
        for (TtbTable* table : dm->Tables()) {
            if (table->State() == dsEdit || table->State() == dsInsert)
                table->Cancel();
        }
        restoreHeaderOrder();
        dm->RefreshTables();
        LastResetNumber = resetNumberBefore;
        Work->report.clear();
        DeferredMessages.clear();
        lStatus->setCaption(QString());
        Form1->MessageOk(failure + QStringLiteral("\n\n")
                             + QStringLiteral("The reset was not completed. Nothing was changed."),
                         QStringLiteral("TavroPOS Error"));
        return;
    }
    if (Work->stopped)
        return;
    restoreHeaderOrder();
    dm->RefreshTables();
    FinishReset();
}

bool TwKRCSRSET::ConfirmOpenStations()
{
    TtbTable& zfil = *dm->tbkrcszfil;
    QStringList open;
    for (zfil.First(); !zfil.Eof(); zfil.Next()) {
        const QString station = text(zfil, "STN");
        if (station > QLatin1String("   ") && text(zfil, "RESET") != QLatin1String("Y"))
            open << station;
    }
    if (open.isEmpty())
        return true;
    const int answer = Form1->MessageYesNo(
        QStringLiteral("The following stations are still open: ") + open.join(QStringLiteral(", "))
            + QStringLiteral(" Are you sure that you want to continue with the Reset?"),
        QStringLiteral("TavroPOS Question"), QStringLiteral("&Yes"), QStringLiteral("&No"));
    if (answer == mrYes)
        return true;
    Work->stopped = true;
    return false;
}

void TwKRCSRSET::OpenResetTables()
{
    auto open = [](TtbTable* table) {
        if (!table->Active())
            table->Open();
    };
    TtbTable& info = *dm->tbkrmninfo;
    TtbTable& stat = *dm->tbkrcsstat;
    // The data module may declare the salesperson table read-only; the
    // commissions are posted into it.
    if (dm->tbKRCSSLSP->ReadOnly()) {
        dm->tbKRCSSLSP->Close();
        dm->tbKRCSSLSP->setReadOnly(false);
    }
    open(dm->tbKRCSSLSP);
    open(dm->tbKRINHIST);
    if (text(info, "DEF_LONG_AR") == QLatin1String("Y"))
        open(dm->tbKRARLONG);
    if (text(info, "DEF_MERGE") == QLatin1String("Y")) {
        for (TtbTable* table : {dm->tbKRRMHEAD, dm->tbKRRMBODY, dm->tbKRRMSERL, dm->tbKRRMZFIL})
            open(table);
    }
    if (text(stat, "DETL_HIST") == QLatin1String("Y")) {
        open(dm->tbKRCSHHST);
        open(dm->tbKRCSBHST);
    }
    if (text(stat, "Z_HIST") == QLatin1String("Y"))
        open(dm->tbKRCSZHST);
    open(dm->tbKRINRECI);
}

void TwKRCSRSET::ResetStation()
{
    TtbTable& zfil = *dm->tbkrcszfil;
    TtbTable& head = *dm->tbkrcshead;
    ResetWork& w = *Work;

    w.station = reset_report::StationTotals();
    w.posted.clear();
    const QString station = text(zfil, "STN");
    ResetLog->Add(QStringLiteral("Processing Station ") + station);
    AddReport(reset_report::stationHeading(station, text(zfil, "RESET_NUM"), text(zfil, "DOUT"),
                                           text(zfil, "TOUT")));

    head.setIndexFieldNames(QStringLiteral("HD_STAT"));
    head.SetRange({station}, {station});
    head.First();
    if (w.merge)
        CopyRow(zfil, *dm->tbKRRMZFIL);

    PostSales();
    DeletePostedSales();
    w.grand.taxable += w.station.taxable;
    w.grand.tax += w.station.tax;
    w.grand.nonTaxable += w.station.nonTaxable;
    PostOpenOrders();

    AddReport(reset_report::stationSummary(w.station));
    w.grand.total = w.grand.taxable + w.grand.nonTaxable + w.grand.tax;
    LastResetNumber = static_cast<int>(Round(number(zfil, "RESET_NUM")));
}

void TwKRCSRSET::PostSales()
{
    TtbTable& head = *dm->tbkrcshead;
    TtbTable& line = *dm->tbkrcsbody;
    TtbTable& stat = *dm->tbkrcsstat;
    ResetWork& w = *Work;

    head.First();
    while (!head.Eof()) {
        const QString tran = text(head, "HD_TRAN");
        ResetLog->Add(QStringLiteral("Processing Invoice ") + tran);
        const QString type = text(head, "HD_TYPE");
        if (!isPostedType(type) || !SaleGradingAnswered()) {
            head.Next();
            continue;
        }
        w.posted.insert(number(head, "HD_TRAN"));
        if (w.merge)
            CopyRow(head, *dm->tbKRRMHEAD);
        if (type == QLatin1String("C")) {
            MoveClosedSale();
            if (w.detailHistory)
                continue; // moved and deleted: the cursor already stands on the next header
        }
        CountSaleStudent();
        if (w.detail) {
            reset_report::SaleHeading sale;
            sale.typeText = Form1->TransTypeText(type);
            sale.slsp = text(head, "HD_SLSP");
            sale.oper = text(head, "HD_OPER");
            sale.tran = tran;
            sale.invoice = text(head, "HD_INVNUM");
            sale.date = text(head, "HD_DATE");
            sale.customer = text(head, "HD_CODE");
            AddReport(reset_report::saleHeading(sale, Form1->FameExport || Form1->GemCorExport));
            if (type == QLatin1String("A"))
                AddReport(reset_report::paymentLine(sale.customer, tran));
        }
        if (type != QLatin1String("P")) {
            w.station.taxable += number(head, "HD_TXBL");
            w.station.nonTaxable += number(head, "HD_NONTXBL");
            w.station.tax += number(head, "HD_TAX");
            w.station.cost += number(head, "HD_COST");
            w.station.gross += number(head, "HD_GROSS");
            w.station.margin += number(head, "HD_MARGIN");
            lStatus->setCaption(QStringLiteral("Updating transaction# ") + tran
                                + QStringLiteral(" - ") + w.stationCode);
            PostSaleTaxes();
        } else if (w.detail) {
            AddReport(reset_report::paidOutLine(text(head, "HD_DESC"), number(head, "HD_TOTAL")));
        }

        for (line.First(); !line.Eof(); line.Next())
            PostLine();
        line.First();
        while (!line.Eof())
            line.Delete();

        const double change = number(head, "HD_CHANGE");
        if (change != 0 && w.detail)
            AddReport(reset_report::changeLine(change));
        const double deposit = number(head, "HD_DEP");
        if (deposit != 0) {
            AddToTotals(
                GLTotals,
                LedgerKey(accountText(stat, "CD_ACCT"), text(stat, "CD_DEPT"), QStringLiteral("D")),
                QString(), deposit, 0);
            head.Edit();
            head.FieldByName(QStringLiteral("HD_DEP")).setAsFloat(0);
            head.Post();
        }
        if (change != 0) {
            const QString slot = QString::number(cashSlot(*dm->tbkrcszfil));
            AddToTotals(GLTotals,
                        LedgerKey(accountText(stat, "TN_ACCT" + slot), text(stat, "TN_DEPT" + slot),
                                  QStringLiteral("C")),
                        QString(), change, 0);
            AddToTotals(TenderTotals, text(*dm->tbkrcszfil, "TEND_TYPE" + slot),
                        text(stat, "TN_DESC" + slot), -change, 0);
        }
        if (w.detail) {
            AddReport(reset_report::saleClosing(
                number(head, "HD_TXBL"), number(head, "HD_NONTXBL"), number(head, "HD_TAX"),
                number(head, "HD_GROSS"), number(head, "HD_COST"), number(head, "HD_MARGIN")));
            ReportStudentCounts();
            AddReport(QString());
        }
        if (w.detailHistory) {
            lStatus->setCaption(QStringLiteral("Transfering header file for transaction# ") + tran
                                + QStringLiteral(" to history.") + QStringLiteral(" - ")
                                + w.stationCode);
            CopyRow(head, *dm->tbKRCSHHST);
        }
        head.Next();
    }
}

void TwKRCSRSET::PostLine()
{
    TtbTable& head = *dm->tbkrcshead;
    TtbTable& line = *dm->tbkrcsbody;
    TtbTable& stat = *dm->tbkrcsstat;
    ResetWork& w = *Work;

    ResetLog->Add(QStringLiteral("Processing Invoice Details ") + text(line, "BD_TRAN"));
    if (w.merge)
        CopyRow(line, *dm->tbKRRMBODY);
    const QString type = text(line, "BD_TYPE");
    const double quantity = number(line, "BD_QUAN");
    auto fillDepartment = [&] {
        if (!(text(line, "BD_SDEPT") > QLatin1String("     "))) {
            line.Edit();
            line.FieldByName(QStringLiteral("BD_SDEPT")).setAsString(QStringLiteral("     "));
            line.Post();
        }
    };
    auto saleLineLedger = [&] {
        AddToTotals(
            GLTotals,
            LedgerKey(accountText(line, "BD_SACCT"), text(line, "BD_SDEPT"), QStringLiteral("C")),
            QString(), number(line, "BD_EXT"), 0);
    };

    if (type == QLatin1String("I")) {
        PostLineStudent();
        PostLineCommission();
        PostLineHistory();
        if (text(line, "BD_ITEM_TYPE") == QLatin1String("S") && quantity > 0)
            PostSoldSerials();
        const double original = number(line, "BD_ORG_PRICE");
        const double price = number(line, "BD_PRICE");
        if (original != 0 && original > price)
            w.station.discounts += (original - price) * quantity;
        if (w.categories) {
            AddToTotals(CategoryTotals, text(line, "BD_CAT"), text(line, "BD_CAT"),
                        number(line, "BD_EXT"), quantity);
            AddToTotals(ClassTotals, text(line, "BD_CLASS"), text(line, "BD_CLASS"),
                        number(line, "BD_EXT"), quantity);
        }
        fillDepartment();
        saleLineLedger();
        ReportLineStudent();
        if (w.detail)
            AddReport(reset_report::itemLines(text(line, "BD_ITEM"), number(line, "BD_EXT"),
                                              text(line, "BD_DESC")));
        if (dm->tbKRINRECI->FindKey({text(line, "BD_ITEM"), QStringLiteral("X")}))
            PostRecipeComponents();
        w.station.itemsSold += Round(quantity);
    } else if (type == QLatin1String("M")) {
        PostLineCommission();
        AddToTotals(DepartmentTotals, text(line, "BD_CAT"), text(line, "BD_CAT"),
                    number(line, "BD_EXT"), quantity);
        fillDepartment();
        saleLineLedger();
        if (w.detail)
            AddReport(reset_report::departmentLines(text(line, "BD_ITEM"), number(line, "BD_EXT"),
                                                    text(line, "BD_DESC")));
        const double original = number(line, "BD_ORG_PRICE");
        if (original != 0)
            w.station.discounts += (original - number(line, "BD_PRICE")) * quantity;
        w.station.itemsSold += Round(quantity);
    } else if (type == QLatin1String("T")) {
        const double ext = number(line, "BD_EXT");
        if (w.detail)
            AddReport(
                reset_report::tenderLine(text(line, "BD_TCODE"), text(line, "BD_TDESC"), ext));
        // A deposit tender posted while the sale was an open order is not posted again.
        if (text(line, "BD_UPDATE") != QLatin1String("Y")) {
            AddToTotals(GLTotals,
                        LedgerKey(accountText(line, "BD_SACCT"), text(line, "BD_SDEPT"),
                                  ext > 0 ? QStringLiteral("D") : QStringLiteral("C")),
                        QString(), ext > 0 ? ext : std::abs(ext), 0);
            AddToTotals(TenderTotals, text(line, "BD_TCODE"), text(line, "BD_TDESC"), ext, 0);
            const QString kind = text(
                stat,
                "TN_CASH" + QString::number(tenderSlot(*dm->tbkrcszfil, text(line, "BD_TCODE"))));
            if (kind == QLatin1String("R"))
                PostCustomerInvoice();
            else if (kind == QLatin1String("L"))
                PostLongReceivable();
        }
    }

    line.Edit();
    line.FieldByName(QStringLiteral("BD_UPDATE")).setAsString(QStringLiteral("Y"));
    line.Post();
    if (w.detailHistory) {
        lStatus->setCaption(QStringLiteral("Transfering items from transaction# ")
                            + text(head, "HD_TRAN") + QStringLiteral(" to history.")
                            + QStringLiteral(" - ") + w.stationCode);
        CopyRow(line, *dm->tbKRCSBHST);
    }
}

void TwKRCSRSET::MoveClosedSale()
{
    TtbTable& head = *dm->tbkrcshead;
    TtbTable& line = *dm->tbkrcsbody;
    const bool history = text(*dm->tbkrcsstat, "DETL_HIST") == QLatin1String("Y");
    const QString code = text(*dm->tbkrcsstat, "CODE");
    const QString tran = text(head, "HD_TRAN");

    line.First();
    while (!line.Eof()) {
        lStatus->setCaption(QStringLiteral("Transfering items from transaction# ") + tran
                            + QStringLiteral(" to history.") + QStringLiteral(" - ") + code);
        if (history)
            CopyRow(line, *dm->tbKRCSBHST);
        line.Delete();
    }
    if (history) {
        lStatus->setCaption(QStringLiteral("Transfering header file for transaction# ") + tran
                            + QStringLiteral(" to history.") + QStringLiteral(" - ") + code);
        CopyRow(head, *dm->tbKRCSHHST);
        head.Delete();
    }
}

void TwKRCSRSET::DeletePostedSales()
{
    TtbTable& head = *dm->tbkrcshead;
    head.First();
    while (!head.Eof()) {
        if (!Work->posted.contains(number(head, "HD_TRAN"))) {
            head.Next();
            continue;
        }
        lStatus->setCaption(QStringLiteral("Deleting head information from transaction# ")
                            + text(head, "HD_TRAN") + QStringLiteral(" - ") + Work->stationCode);
        head.Delete();
    }
}

void TwKRCSRSET::PostOpenOrders()
{
    TtbTable& head = *dm->tbkrcshead;
    TtbTable& line = *dm->tbkrcsbody;
    TtbTable& stat = *dm->tbkrcsstat;
    ResetWork& w = *Work;

    for (head.First(); !head.Eof(); head.Next()) {
        ResetLog->Add(QStringLiteral("Processing Open Orders ") + text(head, "HD_TRAN"));
        if (!isOpenOrderType(text(head, "HD_TYPE")))
            continue;
        for (line.First(); !line.Eof(); line.Next()) {
            ResetLog->Add(QStringLiteral("Processing Order Details ") + text(line, "BD_TRAN"));
            if (text(line, "BD_TYPE") != QLatin1String("T")
                || text(line, "BD_UPDATE") == QLatin1String("Y"))
                continue;
            const double ext = number(line, "BD_EXT");
            const QString code = text(line, "BD_TCODE");
            if (w.detail)
                AddReport(reset_report::depositLines(code, text(line, "BD_TDESC"), ext,
                                                     number(head, "HD_TRAN")));
            w.grand.deposits += ext;
            AddToTotals(GLTotals,
                        LedgerKey(accountText(line, "BD_SACCT"), text(line, "BD_SDEPT"),
                                  QStringLiteral("D")),
                        QString(), ext, 0);
            AddToTotals(
                GLTotals,
                LedgerKey(accountText(stat, "CD_ACCT"), text(stat, "CD_DEPT"), QStringLiteral("C")),
                QString(), ext, 0);
            AddToTotals(TenderTotals, code, text(line, "BD_TDESC"), ext, 0);
            const QString slot = QString::number(tenderSlot(*dm->tbkrcszfil, code));
            if (text(stat, "TN_CASH" + slot) == QLatin1String("R"))
                PostCustomerInvoice();
            head.Edit();
            head.FieldByName(QStringLiteral("HD_DEP")).setAsFloat(number(head, "HD_DEP") + ext);
            head.Post();
            line.Edit();
            line.FieldByName(QStringLiteral("BD_UPDATE")).setAsString(QStringLiteral("Y"));
            line.Post();
        }
    }
}

void TwKRCSRSET::RemoveShiftRows()
{
    TtbTable& zfil = *dm->tbkrcszfil;
    zfil.First();
    while (!zfil.Eof()) {
        ResetLog->Add(QStringLiteral("Removing KRCSZFIL ") + text(zfil, "STN"));
        if (Work->zHistory)
            CopyRow(zfil, *dm->tbKRCSZHST);
        zfil.Delete();
        zfil.First();
    }
}

void TwKRCSRSET::EndReport()
{
    AddReport(reset_report::grandTotals(Work->grand, Work->detail));
    ReportTenders();
    ReportTaxes();
    ReportLedger();
    ReportDepartments();
    if (Work->categories)
        ReportCategories();
    if (Work->salespersons)
        ReportSalespersons();
    AddReport(reset_report::reportFeed(Form1->EndLines));
}

// After the commit: the report file is the record of the day, so it is saved
// before printing, and a print failure only says so.
void TwKRCSRSET::FinishReset()
{
    const QStringList lines = Work->report;
    Report->setText(lines.join(QLatin1Char('\n')));
    const QString errorCaption = QStringLiteral("TavroPOS Error");
    bool saved = true;
    try {
        tavro::rtl::saveLines(lines, QStringLiteral("newresetn.txt"));
    } catch (const Exception& error) {
        saved = false;
        Form1->MessageOk(QStringLiteral("The reset is complete, but the report could not be "
                                        "saved to newresetn.txt: ")
                             + error.Message(),
                         errorCaption);
    }
    try {
        Form1->PrintLines(lines, Form1->PrinterName);
    } catch (const Exception& error) {
        Form1->MessageOk(
            QStringLiteral("The reset is complete, but the reset report could not "
                           "be printed: ")
                + error.Message()
                + (saved ? QStringLiteral(" The report is saved in newresetn.txt.") : QString()),
            errorCaption);
    }
    Close();
    WriteStudentExport();
    try {
        tavro::rtl::saveLines(ResetLog->toStringList(), QStringLiteral("Resetlog.txt"));
    } catch (const Exception& error) {
        Form1->MessageOk(QStringLiteral("The reset is complete, but its log could not be saved "
                                        "to Resetlog.txt: ")
                             + error.Message(),
                         errorCaption);
    }
    lStatus->setCaption(QString());
    const QStringList messages = DeferredMessages;
    DeferredMessages.clear();
    for (const QString& message : messages)
        Form1->MessageOk(message, QStringLiteral("TavroPOS Message"));
}
