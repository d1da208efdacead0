// Tdm, the terminal's data module: the session, the table components of the
// store database that the sale screen and the dialogs share, their data sources,
// and the start-up opening of the tables. Terminal layer.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class TDataSource;
class TField;
class TtbSession;
class TtbTable;

class Tdm : public QObject
{
    Q_OBJECT

public:
    // Builds the components; throws when they cannot be built (the session).
    explicit Tdm(QObject* parent = nullptr);
    // Closes the tables (DataModuleDestroy).
    ~Tdm() override;

    // Runs DataModuleCreate inside the guard: an exception is reported by the
    // application's exception report and the module stays created.
    void runCreate();

    TtbSession* tbSession1 = nullptr;

    // In component order: the order DataModuleDestroy and RefreshTables go by.
    TtbTable *tbkrcsoper = nullptr, *tbkrcsstat = nullptr, *tbkrmninfo = nullptr;
    TtbTable *tbkrinmain = nullptr, *tbkrinstor = nullptr, *tbkrcshead = nullptr;
    TtbTable *tbkrcsbody = nullptr, *tbkrcsserl = nullptr, *tbkrcszfil = nullptr;
    TtbTable *tbkrinmainlook = nullptr, *tbKRARMAIN = nullptr, *tbKRINMULT = nullptr;
    TtbTable *tbKRMNMENU = nullptr, *tbKRCSTAXS = nullptr, *tbKRGLACCT = nullptr;
    TtbTable *tbKRTCMAIN = nullptr, *tbKRTCHIST = nullptr, *tbKRINRECI = nullptr;
    TtbTable *tbKRCSSLDP = nullptr, *tbKRINNUTR = nullptr, *tbKRINDETL = nullptr;
    TtbTable *tbKRINNOTE = nullptr, *tbKRINCROS = nullptr, *tbKRINCATS = nullptr;
    TtbTable *tbKRARINFO = nullptr, *tbKRARINVS = nullptr, *tbKRCSHEADLOOK = nullptr;
    TtbTable *tbKRCSBODYLOOK = nullptr, *tbKRINSERL = nullptr, *tbKRINGDET = nullptr;
    TtbTable *tbKRCSTIPS = nullptr, *tbKRCSHHST = nullptr, *tbKRCSBHST = nullptr;
    TtbTable *tbKRCSZHST = nullptr, *tbKRRMHEAD = nullptr, *tbKRRMBODY = nullptr;
    TtbTable *tbKRRMSERL = nullptr, *tbKRRMZFIL = nullptr, *tbKRCSSLSP = nullptr;
    TtbTable *tbKRINHIST = nullptr, *tbKRARLONG = nullptr, *tbKRSTMAIN = nullptr;
    TtbTable *tbKRKDHEAD = nullptr, *tbKRKDBODY = nullptr, *tbKRSTCANS = nullptr;
    TtbTable *tbKRSTTANS = nullptr, *tbKRCRITEM = nullptr, *tbKRCRHIST = nullptr;
    TtbTable *tbKRRETABL = nullptr, *tbKRCSTABL = nullptr, *tbKRINCENT = nullptr;

    // The customer's balance, calculated on every read of a tbKRARMAIN row.
    TField* tbKRARMAINTotalBal = nullptr;

    TDataSource *dsKRCSHEAD = nullptr, *dsKRINHIST = nullptr, *dsKRSTMAIN = nullptr;
    TDataSource *dsKRINMAIN = nullptr, *dsKRMNMENU = nullptr, *dsKRARMAIN = nullptr;
    TDataSource *dsKRGLACCT = nullptr, *dsKRCSBODY = nullptr, *dsKRMNINFO = nullptr;
    TDataSource* dsKRRETABL = nullptr;

    // Every table component, in component order.
    const QList<TtbTable*>& Tables() const { return m_tables; }

    void DataModuleCreate();
    // False once DataModuleCreate found that the store itself does not open (its
    // directory missing, its file damaged or not a store): the terminal cannot work.
    bool StoreOpened() const { return m_storeOpened; }
    void DataModuleDestroy();
    void RefreshTables();
    void OpenError(const QString& TableName);
    void tbKRARMAINCalcFields(TtbTable& DataSet);

private:
    TtbTable* addTable(const QString& componentName, const QString& tableName);
    TDataSource* addDataSource(const QString& componentName, TtbTable* table);
    void setUpTables();

    QList<TtbTable*> m_tables;
    bool m_storeOpened = true;
    QString m_storeProblem; // what the table layer said of the store that did not open
};

extern Tdm* dm;
