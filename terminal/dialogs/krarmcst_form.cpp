// TKrarmcst, "Maintain Customers": its tables, the record buttons and the
// handlers of the customer's life (opened on a code, added, deleted, saved,
// closed). The pages are built in krarmcst_pages.cpp. Terminal layer (dialogs).
#include "terminal/dialogs/krarmcst_form.h"

#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/db/tfield.h"
#include "platform/vcl/button.h"
#include "platform/vcl/data_link.h"
#include "platform/vcl/db_edit.h"
#include "platform/vcl/db_navigator.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/filter_dialog.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/page_control.h"
#include "platform/vcl/search_dialog.h"
#include "terminal/dosmove.h"
#include "terminal/sale/customer_maintenance.h"
#include "terminal/tillbrookdm.h"

// Runs the customer form over its own table views, from opening through adding, saving and
// deleting to closing. The constructor makes tables, sources, toolbars and pages in that order, as
// each step uses pointers set by an earlier one; FormCreate opens the tables, and the first
// FormActivate finds or creates the customer in RequestedCode. The navigator works on MainTable
// and calls back here around its actions. RequestedCode steers the run: while it is set no code is
// asked for and a save ends the dialog, and on closing it carries the shown code back.
TKrarmcst* Krarmcst = nullptr;

namespace {

// Active is tested first, so a table that is not open counts as having nothing unsaved.
bool editing(const TtbTable& table)
{
    return table.Active() && (table.State() == dsEdit || table.State() == dsInsert);
}

} // namespace

// Returns a view that is still closed and belongs to the form; the caller sets its index and opens
// it later. Without dm the view keeps its default session and database.
TtbTable* TKrarmcst::ownTable(const QString& name, const QString& table)
{
    auto* view = new TtbTable(this);
    view->setObjectName(name);
    // The store the sale screen uses, also when the ini points it elsewhere.
    if (dm) {
        view->setSession(dm->tbSession1);
        view->setDatabaseName(dm->tbKRARMAIN->DatabaseName());
    }
    view->setTableName(table);
    return view;
}

TKrarmcst::TKrarmcst(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("Krarmcst"));
    setCaption(QStringLiteral("Maintain Customers"));
    setFont(touchFont());
    setKeyPreview(true);
    setClientSize(1024, 768);
    setWindowState(wsMaximized);

    MainTable = ownTable(QStringLiteral("MainTable"), QStringLiteral("KRARMAIN"));
    // OpenRequestedCustomer searches this table with FindKey on the code alone, which relies on
    // this index.
    MainTable->setIndexName(QStringLiteral("0 - CODE"));
    LookupTable = ownTable(QStringLiteral("LookupTable"), QStringLiteral("KRARMAIN.B"));
    tbKRARCLAS = ownTable(QStringLiteral("tbKRARCLAS"), QStringLiteral("KRARCLAS"));
    tbKRARCLAS->setIndexFieldNames(QStringLiteral("TYPE_Code"));
    tbKRARTYPE = ownTable(QStringLiteral("tbKRARTYPE"), QStringLiteral("KRARTYPE"));
    tbKRARTYPE->setIndexFieldNames(QStringLiteral("Code"));
    tbKRCSSLSP = ownTable(QStringLiteral("tbKRCSSLSP"), QStringLiteral("KRCSSLSP"));
    tbKRAPTERM = ownTable(QStringLiteral("tbKRAPTERM"), QStringLiteral("KRAPTERM"));
    tbKRAPTERM->setIndexFieldNames(QStringLiteral("Code"));
    tbKRARINFO = ownTable(QStringLiteral("tbKRARINFO"), QStringLiteral("KRARINFO"));
    tbKRARINFO->setIndexName(QStringLiteral("5 - INFO_CODE+INFO_CUST"));
    tbKRARCONT = ownTable(QStringLiteral("tbKRARCONT"), QStringLiteral("KRARCONT"));
    tbKRARCONT->setIndexName(QStringLiteral("0 - CODE"));
    tbKRARCENT = ownTable(QStringLiteral("tbKRARCENT"), QStringLiteral("KRARCENT"));

    auto source = [this](const QString& name, TtbTable* table) {
        auto* ds = new TDataSource(this);
        ds->setObjectName(name);
        ds->setDataSet(table);
        return ds;
    };
    dsMainTable = source(QStringLiteral("dsMainTable"), MainTable);
    dsKRARCLAS = source(QStringLiteral("dsKRARCLAS"), tbKRARCLAS);
    dsKRARTYPE = source(QStringLiteral("dsKRARTYPE"), tbKRARTYPE);
    dsKRCSSLSP = source(QStringLiteral("dsKRCSSLSP"), tbKRCSSLSP);
    dsKRAPTE = source(QStringLiteral("dsKRAPTE"), tbKRAPTERM);
    DSKRARINFO = source(QStringLiteral("DSKRARINFO"), tbKRARINFO);
    dsKRARCONT = source(QStringLiteral("dsKRARCONT"), tbKRARCONT);
    // Master fields pair in order with the columns of the detail's index: TYPE goes with INFO_CODE
    // and CODE with INFO_CUST. Reordering either list would link the wrong information record.
    tbKRARINFO->setMasterSource(dsMainTable);
    tbKRARINFO->setMasterFields(QStringLiteral("TYPE;CODE"));
    tbKRARCONT->setMasterSource(dsMainTable);
    tbKRARCONT->setMasterFields(QStringLiteral("CODE"));

    // The pick lists and contacts are active from the start: a store without
    // them cannot build the form.
    tbKRARCLAS->Open();
    tbKRARTYPE->Open();
    tbKRARCONT->Open();

    // The toolbars and pages bind to the data sources made above, whose pointers are unset before
    // that.
    buildToolbars();
    cxPageControl1 = new TPageControl(this, QStringLiteral("cxPageControl1"));
    // The pages start right under the 56 high toolbar and fill the rest: 56 + 712 = 768, the
    // client height.
    cxPageControl1->setGeometry(0, 56, 1024, 712);
    buildInformationPage();
    buildNotesPage();
    buildContactsPage();
    buildSalesPage();
    cxPageControl1->setActivePageIndex(0);
    // Connected only after all pages exist: a QTabWidget also signals the change when its first
    // tab is added, and the handler uses dxBarManager1Bar2, which buildContactsPage creates. The
    // direct call below sets the first state, which no signal has reported.
    connect(cxPageControl1, &QTabWidget::currentChanged, this, [this] { cxPageControl1Change(); });
    cxPageControl1Change();

    wwFilterDialog1 = new TwwFilterDialog(this, QStringLiteral("wwFilterDialog1"));
    wwFilterDialog1->setDataSource(dsMainTable);
    wwSearchDialog1 = new TwwSearchDialog(this, QStringLiteral("wwSearchDialog1"));
    wwSearchDialog1->setDataSource(dsMainTable);

    // FormCreate opens MainTable after this, so the code field follows the table's state from its
    // first change on.
    connect(dsMainTable, &TDataSource::stateChanged, this, [this] { showCodeEditable(); });
    DosMove1 = new TDosMove(this, QStringLiteral("DosMove1"));
    DosMove1->setActive(true);
    DosMove1->setOptions(moEnter);
}

TKrarmcst::~TKrarmcst()
{
    // The tables go first with the form's components and report it: nothing of
    // this form may hear of it any more.
    disconnect(dsMainTable, nullptr, this, nullptr);
    disconnect(cxPageControl1, nullptr, this, nullptr);
    if (Krarmcst == this)
        Krarmcst = nullptr;
}

void TKrarmcst::buildToolbars()
{
    dxBarManager1Bar1 = new TDBNavigator(this, QStringLiteral("dxBarManager1Bar1"));
    dxBarManager1Bar1->setGeometry(0, 0, 1024, 56);
    dxBarManager1Bar1->setDataSource(dsMainTable);
    TDBNavigator& bar = *dxBarManager1Bar1;
    bar.addButton(nbFirst, QStringLiteral("bFirst"), QStringLiteral("First"), VK_F6);
    bar.addButton(nbPrior, QStringLiteral("bPrior"), QStringLiteral("Prior"), VK_F7);
    bar.addButton(nbNext, QStringLiteral("bNext"), QStringLiteral("Next"), VK_F8);
    // F6 is also First's, which comes first: the key goes there.
    bar.addButton(nbLast, QStringLiteral("bLast"), QStringLiteral("Last"), VK_F6);
    bar.addButton(nbInsert, QStringLiteral("bAdd"), QStringLiteral("Add"), VK_F3);
    bar.addButton(nbDelete, QStringLiteral("bDelete"), QStringLiteral("Delete"), VK_F4);
    bar.addButton(nbPost, QStringLiteral("bSave"), QStringLiteral("Save"), VK_F10);
    bar.addButton(QStringLiteral("bHelp"), QStringLiteral("Help"), 0, [] {});
    bar.addButton(QStringLiteral("bClose"), QStringLiteral("Close"), 0, [this] { Close(); });
    bar.addButton(QStringLiteral("bFilter"), QStringLiteral("&Filter"), VK_F11,
                  [this] { bFilterClick(); });
    bar.addButton(QStringLiteral("bSearch"), QStringLiteral("&Search"), VK_F9,
                  [this] { bSearchClick(); });
    // The question is asked for a delete only; other actions pass at once. A false result stops
    // the action.
    bar.BeforeAction
        = [this](TNavigateBtn action) { return action != nbDelete || MainTableBeforeDelete(); };
    // These hooks run for navigator buttons only. Code that calls MainTable->Append() itself has
    // to call MainTableAfterInsert too, as OpenRequestedCustomer does.
    bar.AfterAction = [this](TNavigateBtn action) {
        if (action == nbInsert)
            MainTableAfterInsert();
        else if (action == nbPost) {
            // The details are posted first, because MainTableAfterPost may end the dialog.
            saveDetails();
            MainTableAfterPost();
        }
    };
}

// Keys are held in upper case, so "name" and "NAME" find the same control; an unknown field gives
// null.
QWidget* TKrarmcst::fieldControl(const QString& field) const
{
    return m_fields.value(field.toUpper());
}

// Also null when the field's control is of another kind, such as the lookup combo of TERMS.
TDBEdit* TKrarmcst::edit(const QString& field) const
{
    return qobject_cast<TDBEdit*>(fieldControl(field));
}

void TKrarmcst::FormCreate()
{
    MainTable->Open();
    LookupTable->Open();
    tbKRARCLAS->Open();
    tbKRARTYPE->Open();
    tbKRCSSLSP->Open();
    tbKRAPTERM->Open();
    tbKRARINFO->Open();
    tbKRARCENT->Open();
    tbKRARCENT->First();
}

void TKrarmcst::FormActivate()
{
    if (Activated)
        return;
    // Set before the customer is opened: the code prompt is a window of its own, and closing it
    // can activate this form again, which would start a second insert.
    Activated = true;
    OpenRequestedCustomer();
}

// Expects MainTable to be in insert state. The code is written after the defaults, so nothing
// copied from tbKRARCENT can replace it, and the controls are refreshed once both are in the
// record.
void TKrarmcst::setDefaultsAndCode(const QString& code)
{
    tbKRARCENT->First();
    tavro::terminal::copyCustomerDefaults(*tbKRARCENT, *MainTable);
    MainTable->FieldByName(QStringLiteral("CODE")).setAsString(code);
    TDataLink::RefreshControls(dsMainTable);
    setActiveControl(edit(QStringLiteral("NAME")));
}

// Has three outcomes: an empty RequestedCode starts a new customer and asks for its code, a code
// on file moves MainTable to that record, and any other code starts a new customer under it.
void TKrarmcst::OpenRequestedCustomer()
{
    if (!MainTable->Active())
        return;
    if (RequestedCode.isEmpty()) {
        MainTable->Append();
        MainTableAfterInsert();
        return;
    }
    if (MainTable->FindKey({RequestedCode}))
        return;
    MainTable->Append();
    MainTableAfterInsert();
    // Taken as given: the caller names a customer to make, not an answer to check.
    setDefaultsAndCode(RequestedCode);
}

void TKrarmcst::MainTableAfterInsert()
{
    // A code from the caller needs no prompt; OpenRequestedCustomer fills it in after this
    // returns.
    if (!RequestedCode.isEmpty())
        return;
    QString answer;
    if (!InputQuery(QStringLiteral("New Customer Code"), QStringLiteral("New Customer Code"),
                    answer)) {
        // Cancel drops the record already appended, so giving up leaves no blank customer behind.
        MainTable->Cancel();
        return;
    }
    // FindKey searches by the current index, so it must be on the code. The refresh lets the check
    // see customers added since the table was opened, and a separate table keeps MainTable on its
    // new record.
    LookupTable->setIndexFieldNames(QStringLiteral("Code"));
    LookupTable->Refresh();
    const tavro::terminal::NewCustomerCode code = tavro::terminal::checkNewCustomerCode(
        answer, MainTable->FieldByName(QStringLiteral("CODE")).Size(),
        [this](const QString& c) { return LookupTable->FindKey({c}); });
    if (code.problem != tavro::terminal::NewCodeProblem::None) {
        MessageDlg(tavro::terminal::newCodeProblemText(code.problem), mtInformation, mbOK);
        MainTable->Cancel();
        return;
    }
    // Uses the code returned by the check, not the raw answer.
    setDefaultsAndCode(code.code);
}

bool TKrarmcst::MainTableBeforeDelete()
{
    return MessageDlg(QStringLiteral("Are you sure that you want to delete the selected record?"),
                      mtConfirmation, mbYesNo)
           == mrYes;
}

void TKrarmcst::saveDetails()
{
    // The answers and contacts typed with the customer are saved with it.
    for (TDataSource* source : {DSKRARINFO, dsKRARCONT}) {
        // Pushes text still held in the controls into the record first, as that can decide what
        // there is to post. Only a record in edit or insert state is then posted.
        TDataLink::UpdateRecords(source);
        if (editing(*source->DataSet()))
            source->DataSet()->Post();
    }
}

void TKrarmcst::MainTableAfterPost()
{
    // Opened on a code, the form is done after one save; opened without one, it stays up for
    // further customers.
    if (!RequestedCode.isEmpty())
        setModalResult(mrOk);
}

void TKrarmcst::FormClose(TCloseAction& Action)
{
    if (editing(*MainTable) || editing(*tbKRARINFO) || editing(*tbKRARCONT)) {
        if (MessageDlg(QStringLiteral("The changes to this record have not been saved.  Are you "
                                      "sure that you want to exit?"),
                       mtConfirmation, mbYesNo)
            != mrYes)
            Action = caNone;
    }
    // The second test lets a customer still being inserted give its code even where the table
    // counts as empty. With no record at all the result is an empty string.
    RequestedCode = MainTable->Active() && (!MainTable->IsEmpty() || editing(*MainTable))
                        ? MainTable->FieldByName(QStringLiteral("CODE")).AsString()
                        : QString();
}

// The toolbars get the key first. A key they take is set to 0 and does not reach TForm's own
// handling.
void TKrarmcst::FormKeyDown(int& Key, TShiftState Shift)
{
    if (dxBarManager1Bar1->handleKey(Key, Shift) || dxBarManager1Bar2->handleKey(Key, Shift)) {
        Key = 0;
        return;
    }
    TForm::FormKeyDown(Key, Shift);
}

void TKrarmcst::cxPageControl1Change()
{
    // Index 2 is the contacts page, so buildContactsPage has to stay the third page built.
    dxBarManager1Bar2->setVisible(cxPageControl1->ActivePageIndex() == 2);
}

void TKrarmcst::bFilterClick()
{
    // Text still in a control goes into the record before the dialog can move to another one.
    TDataLink::UpdateRecords(dsMainTable);
    wwFilterDialog1->Execute();
}

void TKrarmcst::bSearchClick()
{
    TDataLink::UpdateRecords(dsMainTable);
    wwSearchDialog1->Execute();
}

// Runs on each state change reported by dsMainTable, so the field locks again once an insert is
// posted or cancelled.
void TKrarmcst::showCodeEditable()
{
    // A customer's code changes only through Change Customer Code, which renames
    // it in every table that holds it; here it is typed for a new customer only.
    if (TDBEdit* code = edit(QStringLiteral("CODE")))
        code->setReadOnly(MainTable->State() != dsInsert);
}
