// TKrarmcst, "Maintain Customers": edits, adds and deletes the customers of
// KRARMAIN on four pages (customer information, notes, contacts, sales
// information) with its own views of the customer file, its information
// answers, contacts and pick lists. MaintainCustomer opens it on a customer code,
// creating the customer when the code is not on file. Terminal layer (dialogs).
#pragma once

#include "platform/vcl/form.h"

#include <QMap>
#include <QString>

class TButton;
class TDataSource;
class TDBComboBox;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TDBNavigator;
class TDBSpinEdit;
class TDosMove;
class TGroupBox;
class TLabel;
class TPageControl;
class TTabSheet;
class TtbTable;
class TwwDataInspector;
class TwwFilterDialog;
class TwwSearchDialog;

class TKrarmcst : public TForm
{
    Q_OBJECT

public:
    explicit TKrarmcst(QWidget* parent = nullptr);
    ~TKrarmcst() override;

    // --- the form's own tables and their sources
    TtbTable* MainTable;   // KRARMAIN, index "0 - CODE"
    TtbTable* LookupTable; // KRARMAIN.B, the duplicate check
    TtbTable* tbKRARCLAS;
    TtbTable* tbKRARTYPE;
    TtbTable* tbKRCSSLSP;
    TtbTable* tbKRAPTERM;
    TtbTable* tbKRARINFO; // the customer's information record (master TYPE;CODE)
    TtbTable* tbKRARCONT; // the customer's contacts (master CODE)
    TtbTable* tbKRARCENT; // the defaults of a new customer
    TDataSource* dsMainTable;
    TDataSource* dsKRARCLAS;
    TDataSource* dsKRARTYPE;
    TDataSource* dsKRCSSLSP;
    TDataSource* dsKRAPTE;
    TDataSource* DSKRARINFO;
    TDataSource* dsKRARCONT;

    // --- components
    TDBNavigator* dxBarManager1Bar1; // the record buttons of the customer
    TDBNavigator* dxBarManager1Bar2; // "Contact Buttons:"
    TPageControl* cxPageControl1;
    TTabSheet* cxTabSheet1;             // "Customer Information"
    TTabSheet* cxTabSheet2;             // "Notes"
    TTabSheet* cxTabSheet3;             // "Contacts"
    TTabSheet* cxTabSheet4;             // "Sales Information"
    TwwDataInspector* wwDataInspector1; // the information questions and answers
    TGroupBox* gbFlag;                  // " Flag Information"
    TDBGrid* cxGrid1;                   // the contacts
    TwwFilterDialog* wwFilterDialog1;
    TwwSearchDialog* wwSearchDialog1;
    TDosMove* DosMove1;

    // The edits by the field they are bound to ("CODE", "TERMS", "SALES13").
    QWidget* fieldControl(const QString& field) const;
    TDBEdit* edit(const QString& field) const;

    // In: the customer to open or create (empty: ask for a new one); out: the
    // code of the customer shown when the form closed.
    QString RequestedCode;
    // The open-or-create step has run for this showing.
    bool Activated = false;

    void OpenRequestedCustomer();
    void MainTableAfterInsert();
    // False cancels the delete.
    bool MainTableBeforeDelete();
    void MainTableAfterPost();
    void cxPageControl1Change();
    void bFilterClick();
    void bSearchClick();

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormClose(TCloseAction& Action) override;
    void FormKeyDown(int& Key, TShiftState Shift) override;

private:
    TtbTable* ownTable(const QString& name, const QString& table);
    void buildToolbars();
    void buildInformationPage();
    void buildNotesPage();
    void buildContactsPage();
    void buildSalesPage();
    TLabel* label(QWidget* page, const QString& caption, int x, int y, int width = 150);
    TDBEdit* boundEdit(QWidget* page, TDataSource* source, const QString& field, int x, int y,
                       int width);
    void saveDetails();
    void setDefaultsAndCode(const QString& code);
    void showCodeEditable();

    QMap<QString, QWidget*> m_fields;
};

extern TKrarmcst* Krarmcst;
