// The data module: its components with their table, index, master link and
// filter settings, the start-up opening sequence, refreshing and closing.
// Terminal layer (the sale's core).
#include "terminal/tillbrookdm.h"

#include "platform/db/dictionary.h"
#include "platform/db/store.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_screen.h"

#include <stdexcept>

Tdm* dm = nullptr;

using tavro::terminal::SaleScreen;

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");

SaleScreen& screen()
{
    return tavro::terminal::saleCore().screen();
}

// Runs `body`; any failure shows `report` instead and the sequence goes on.
template<class Body, class Report> void guardedStep(Body body, Report report)
{
    try {
        body();
    } catch (...) {
        report();
    }
}

} // namespace

Tdm::Tdm(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("dm"));
    tbSession1 = new TtbSession(this);
    tbSession1->setObjectName(QStringLiteral("tbSession1"));
    setUpTables();
    // The sale screen's data-bound boxes follow this module's sources.
    if (tavro::terminal::hasSaleCore())
        screen().ConnectDataSources(*this);
}

Tdm::~Tdm()
{
    DataModuleDestroy();
    if (dm == this)
        dm = nullptr;
}

TtbTable* Tdm::addTable(const QString& componentName, const QString& tableName)
{
    auto* table = new TtbTable(this);
    table->setObjectName(componentName);
    table->setSession(tbSession1);
    table->setDatabaseName(QStringLiteral("Tavro"));
    table->setTableName(tableName);
    m_tables.append(table);
    return table;
}

TDataSource* Tdm::addDataSource(const QString& componentName, TtbTable* table)
{
    auto* source = new TDataSource(this);
    source->setObjectName(componentName);
    source->setDataSet(table);
    return source;
}

void Tdm::setUpTables()
{
    auto add = [this](TtbTable*& member, const char* name, const char* table) {
        member = addTable(QString::fromLatin1(name), QString::fromLatin1(table));
        return member;
    };
    add(tbkrcsoper, "tbkrcsoper", "KRCSOPER");
    add(tbkrcsstat, "tbkrcsstat", "KRCSSTAT")->setIndexFieldNames(QStringLiteral("CODE"));
    add(tbkrmninfo, "tbkrmninfo", "KRMNINFO")->setIndexFieldNames(QStringLiteral("NAME"));
    add(tbkrinmain, "tbkrinmain", "KRINMAIN")->setIndexFieldNames(QStringLiteral("CODE"));
    add(tbkrinstor, "tbkrinstor", "KRINSTOR")->setIndexFieldNames(QStringLiteral("CODE;NUM"));
    add(tbkrcshead, "tbkrcshead", "KRCSHEAD")->setIndexFieldNames(QStringLiteral("HD_TRAN"));
    tbkrcshead->setAutoCalcFields(false);
    add(tbkrcsbody, "tbkrcsbody", "KRCSBODY")->setIndexFieldNames(QStringLiteral("BD_TRAN"));
    add(tbkrcsserl, "tbkrcsserl", "KRCSSERL")->setIndexName(QStringLiteral("1 - SERL_TRAN"));
    add(tbkrcszfil, "tbkrcszfil", "KRCSZFIL")->setIndexFieldNames(QStringLiteral("STN"));
    add(tbkrinmainlook, "tbkrinmainlook", "KRINMAIN")->setIndexFieldNames(QStringLiteral("CODE"));
    add(tbKRARMAIN, "tbKRARMAIN", "KRARMAIN")->setIndexFieldNames(QStringLiteral("CODE"));
    add(tbKRINMULT, "tbKRINMULT", "KRINMULT")->setIndexFieldNames(QStringLiteral("CODE"));
    tbKRINMULT->setReadOnly(true);
    add(tbKRMNMENU, "tbKRMNMENU", "KRMNMENU")->setIndexName(QStringLiteral("2 - FUNC"));
    add(tbKRCSTAXS, "tbKRCSTAXS", "KRCSTAXS")->setIndexFieldNames(QStringLiteral("CODE"));
    add(tbKRGLACCT, "tbKRGLACCT", "KRGLACCT")
        ->setIndexFieldNames(QStringLiteral("ACCT_NUM;ACCT_DEPT"));
    add(tbKRTCMAIN, "tbKRTCMAIN", "KRTCMAIN")->setIndexName(QStringLiteral("0 - OPER"));
    add(tbKRTCHIST, "tbKRTCHIST", "KRTCHIST")->setIndexName(QStringLiteral("0 - HST_OPER"));
    add(tbKRINRECI, "tbKRINRECI", "KRINRECI")->setIndexFieldNames(QStringLiteral("CODE;TYPE"));
    tbKRINRECI->setReadOnly(true);
    add(tbKRCSSLDP, "tbKRCSSLDP", "KRCSSLDP")->setIndexFieldNames(QStringLiteral("CODE"));
    tbKRCSSLDP->setReadOnly(true);
    add(tbKRINNUTR, "tbKRINNUTR", "KRINNUTR")->setReadOnly(true);
    add(tbKRINDETL, "tbKRINDETL", "KRINDETL")->setIndexFieldNames(QStringLiteral("DETL_CODE"));
    add(tbKRINNOTE, "tbKRINNOTE", "KRINNOTE")->setIndexFieldNames(QStringLiteral("IN_NOTE_CODE"));
    tbKRINNOTE->setReadOnly(true);
    add(tbKRINCROS, "tbKRINCROS", "KRINCROS")->setIndexFieldNames(QStringLiteral("CODE1"));
    tbKRINCROS->setReadOnly(true);
    add(tbKRINCATS, "tbKRINCATS", "KRINCATS")->setIndexFieldNames(QStringLiteral("CODE"));
    tbKRINCATS->setReadOnly(true);
    add(tbKRARINFO, "tbKRARINFO", "KRARINFO")
        ->setIndexFieldNames(QStringLiteral("INFO_CODE;INFO_CUST"));
    add(tbKRARINVS, "tbKRARINVS", "KRARINVS");
    add(tbKRCSHEADLOOK, "tbKRCSHEADLOOK", "KRCSHEAD")
        ->setIndexFieldNames(QStringLiteral("HD_TRAN"));
    add(tbKRCSBODYLOOK, "tbKRCSBODYLOOK", "KRCSBODY");
    add(tbKRINSERL, "tbKRINSERL", "KRINSERL")
        ->setIndexFieldNames(QStringLiteral("CODE;NUMBER;STORE"));
    add(tbKRINGDET, "tbKRINGDET", "KRINGDET")
        ->setIndexFieldNames(QStringLiteral("DETL_CODE;DETL_ITEM"));
    add(tbKRCSTIPS, "tbKRCSTIPS", "KRCSTIPS")->setIndexName(QStringLiteral("0 - TRAN"));
    add(tbKRCSHHST, "tbKRCSHHST", "KRCSHHST")->setIndexFieldNames(QStringLiteral("HD_TRAN"));
    add(tbKRCSBHST, "tbKRCSBHST", "KRCSBHST")->setIndexFieldNames(QStringLiteral("BD_TRAN"));
    add(tbKRCSZHST, "tbKRCSZHST", "KRCSZHST")->setIndexFieldNames(QStringLiteral("STN"));
    add(tbKRRMHEAD, "tbKRRMHEAD", "KRRMHEAD");
    add(tbKRRMBODY, "tbKRRMBODY", "KRRMBODY");
    add(tbKRRMSERL, "tbKRRMSERL", "KRRMSERL");
    add(tbKRRMZFIL, "tbKRRMZFIL", "KRRMZFIL");
    add(tbKRCSSLSP, "tbKRCSSLSP", "KRCSSLSP");
    add(tbKRINHIST, "tbKRINHIST", "KRINHIST")->setIndexName(QStringLiteral("2 - CUST_VEND"));
    add(tbKRARLONG, "tbKRARLONG", "KRARLONG");
    add(tbKRSTMAIN, "tbKRSTMAIN", "KRSTMAIN")->setFilter(QStringLiteral("FLAG = 'Y'"));
    tbKRSTMAIN->setFiltered(true);
    add(tbKRKDHEAD, "tbKRKDHEAD", "KRKDHEAD");
    add(tbKRKDBODY, "tbKRKDBODY", "KRKDBODY");
    add(tbKRSTCANS, "tbKRSTCANS", "KRSTCANS")->setIndexName(QStringLiteral("0 - TRAN+LINE+ORD"));
    add(tbKRSTTANS, "tbKRSTTANS", "KRSTTANS")->setIndexName(QStringLiteral("0 - TRAN+ORD"));
    add(tbKRCRITEM, "tbKRCRITEM", "KRCRITEM");
    add(tbKRCRHIST, "tbKRCRHIST", "KRCRHIST")->setIndexFieldNames(QStringLiteral("CUST_CODE"));
    add(tbKRRETABL, "tbKRRETABL", "KRRETABL")->setIndexName(QStringLiteral("0 - CODE"));
    add(tbKRCSTABL, "tbKRCSTABL", "KRCSTABL")->setIndexName(QStringLiteral("1 - TBL_CODE"));
    add(tbKRINCENT, "tbKRINCENT", "KRINCENT")->setIndexName(QStringLiteral("0 - DEF"));
    tbKRINCENT->setReadOnly(true);

    tbKRARMAINTotalBal
        = &tbKRARMAIN->AddCalcField(QStringLiteral("TotalBal"), tavro::db::FieldType::Money);
    tbKRARMAIN->OnCalcFields = [this](TtbTable& table) { tbKRARMAINCalcFields(table); };

    dsKRCSHEAD = addDataSource(QStringLiteral("dsKRCSHEAD"), tbkrcshead);
    dsKRINHIST = addDataSource(QStringLiteral("dsKRINHIST"), tbKRINHIST);
    dsKRSTMAIN = addDataSource(QStringLiteral("dsKRSTMAIN"), tbKRSTMAIN);
    dsKRINMAIN = addDataSource(QStringLiteral("dsKRINMAIN"), tbkrinmain);
    dsKRMNMENU = addDataSource(QStringLiteral("dsKRMNMENU"), tbKRMNMENU);
    dsKRARMAIN = addDataSource(QStringLiteral("dsKRARMAIN"), tbKRARMAIN);
    dsKRGLACCT = addDataSource(QStringLiteral("dsKRGLACCT"), tbKRGLACCT);
    dsKRCSBODY = addDataSource(QStringLiteral("dsKRCSBODY"), tbkrcsbody);
    dsKRMNINFO = addDataSource(QStringLiteral("dsKRMNINFO"), tbkrmninfo);
    dsKRRETABL = addDataSource(QStringLiteral("dsKRRETABL"), tbKRRETABL);

    // The sale's lines, sold serials and line history follow the sale header.
    for (TtbTable* detail : {tbkrcsbody, tbkrcsserl, tbKRCSBHST}) {
        detail->setMasterSource(dsKRCSHEAD);
        detail->setMasterFields(QStringLiteral("HD_TRAN"));
    }
}

void Tdm::runCreate()
{
    try {
        DataModuleCreate();
    } catch (const std::exception& e) {
        screen().HandleException(e);
    } catch (...) {
        screen().HandleException(std::runtime_error("Unknown exception"));
    }
}

void Tdm::DataModuleCreate()
{
    tavro::terminal::SaleCore& core = tavro::terminal::saleCore();
    // The keys of Tillbrook.ini that decide what opens, as start-up read them.
    const tavro::terminal::TerminalSettings& ini = core.settings();

    const QString alias = ini.Alias;
    if (!alias.isEmpty()) {
        for (TtbTable* table : m_tables)
            table->setDatabaseName(alias);
    }

    // The store of the tables: when it does not open at all, each table's report
    // also says where and why, and the sequence ends after the item tables' reports.
    m_storeProblem.clear();
    try {
        tavro::db::checkStore(tavro::db::databaseFile(tbkrinmain->DatabaseName()));
    } catch (const std::exception& e) {
        m_storeProblem = QString::fromUtf8(e.what());
    }
    m_storeOpened = m_storeProblem.isEmpty();

    auto open = [this](TtbTable* table, const char* shownName) {
        guardedStep([table] { table->Open(); },
                    [this, shownName] { OpenError(QString::fromLatin1(shownName)); });
    };
    auto openOrSay = [](const QString& text, const std::function<void()>& body) {
        guardedStep(body, [&text] { screen().MessageOk(text, messageCaption); });
    };

    open(tbkrinmain, "KRINMAIN");
    open(tbKRINSERL, "KRINSERL");
    open(tbkrinstor, "KRINSTOT");
    open(tbKRINMULT, "KRINMULT");
    open(tbKRINRECI, "KRINRECI");
    open(tbkrinmainlook, "KRINMAIN");
    open(tbKRINCENT, "KRINCENT");
    if (!m_storeOpened)
        return;

    tbKRINCENT->First();
    core.MaxQuantity = tbKRINCENT->FieldByName(QStringLiteral("DEF_MAX")).AsFloat();
    tbKRINCENT->Close();

    open(tbKRGLACCT, "KRGLACCT");

    const QString company = ini.Company;
    if (!company.isEmpty())
        tbkrmninfo->setDatabaseName(company);

    open(tbkrmninfo, "KRMNINFO");
    open(tbKRMNMENU, "KRMNMENU");

    tbKRMNMENU->SetRange({QStringLiteral("AA")}, {QStringLiteral("ZZ")});

    open(tbkrcsstat, "KRCSSTAT");
    open(tbkrcsoper, "KRCSOPER");
    open(tbkrcshead, "KRCSHEAD");
    open(tbkrcsbody, "KRCSBODY");
    open(tbKRCSHEADLOOK, "KRCSHEAD");
    open(tbKRCSBODYLOOK, "KRCSBODY");
    open(tbkrcsserl, "KRCSSERL");
    open(tbkrcszfil, "KRCSZFIL");
    open(tbKRCSTAXS, "KRCSTAXS");
    open(tbKRCSSLDP, "KRCSSLDP");
    open(tbKRARMAIN, "KRARMAIN");
    open(tbKRARINVS, "KRARINVS");
    open(tbKRTCMAIN, "KRTCMAIN");
    open(tbKRTCHIST, "KRTCHIST");

    if (ini.FameExport || ini.GemCorExport) {
        tbKRSTMAIN->Open();
        tbKRSTTANS->Open();
        tbKRSTCANS->Open();
    }

    if (ini.UseKDS) {
        tbKRKDHEAD->Open();
        tbKRKDBODY->Open();
    }

    core.UseTables = ini.TablesOption;
    if (ini.TablesOption) {
        tbKRRETABL->Open();
        tbKRCSTABL->Open();
    }

    if (ini.UseNutrition) {
        openOrSay(QStringLiteral("Unable to open the Nutritional table."), [this] {
            tbKRINNUTR->Open();
            tbKRINDETL->Open();
            tbKRINDETL->First();
        });
    }

    core.CustomerRewards = ini.CustomerRewardsOption;
    if (ini.CustomerRewardsOption) {
        openOrSay(QStringLiteral("Unable to open the Customer Rewards table."), [this] {
            tbKRCRITEM->Open();
            tbKRCRHIST->Open();
        });
    }

    if (ini.UseWIC)
        open(tbKRINGDET, "KRINGDET");
    if (ini.CatMessages)
        open(tbKRINCATS, "KRINCATS");
    if (ini.CrossReference)
        openOrSay(QStringLiteral("Unable to open the Cross Reference table."),
                  [this] { tbKRINCROS->Open(); });
    if (ini.CustomerNotes)
        open(tbKRARINFO, "KRARINFO");
    if (ini.CCFood)
        openOrSay(QStringLiteral("Unable to open the Tip table."), [this] { tbKRCSTIPS->Open(); });

    if (tbkrmninfo->FieldByName(QStringLiteral("DEF_NOTES")).AsString() == QLatin1String("Y"))
        open(tbKRINNOTE, "KRINNOTE");

    tbKRARMAIN->UnlockTable(ltReadLock);
    tbKRARMAIN->UnlockTable(ltWriteLock);
}

void Tdm::DataModuleDestroy()
{
    for (TtbTable* table : m_tables) {
        if (table->Active())
            table->Close();
    }
}

void Tdm::RefreshTables()
{
    for (TtbTable* table : m_tables) {
        if (table->Active())
            table->Refresh();
    }
}

void Tdm::OpenError(const QString& TableName)
{
    QString text = QStringLiteral("Error opening file: ") + TableName;
    if (!m_storeOpened)
        text += QLatin1Char('\n') + m_storeProblem;
    screen().MessageOk(text, QStringLiteral("Error opening file."));
}

void Tdm::tbKRARMAINCalcFields(TtbTable& DataSet)
{
    DataSet.FieldByName(QStringLiteral("TotalBal"))
        .setAsFloat(DataSet.FieldByName(QStringLiteral("OPEN_BAL")).AsFloat()
                    + DataSet.FieldByName(QStringLiteral("CUR_AR")).AsFloat());
}
