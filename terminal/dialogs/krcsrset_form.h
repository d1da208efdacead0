// TwKRCSRSET, "Reset Stations": the end-of-day reset of every station with its
// postings, history copies, report, log and export. Terminal layer (dialogs).
#pragma once

#include "platform/vcl/form.h"
#include "platform/vcl/strings_list.h"
#include "terminal/dialogs/reset_totals.h"

#include <memory>

class TButton;
class TCheckBox;
class TDateEdit;
class TDosMove;
class TLabel;
class TRichEdit;
class TtbTable;

namespace tavro::terminal {
class StudentExport;
}

class TwKRCSRSET : public TForm
{
public:
    TwKRCSRSET();
    ~TwKRCSRSET() override;

    // --- components
    TCheckBox* cbDetail = nullptr;
    TCheckBox* cbSlsp = nullptr;
    TCheckBox* cbCat = nullptr;
    TCheckBox* cbWide = nullptr;
    TLabel* Label1 = nullptr;
    TDateEdit* eDate = nullptr;
    TButton* bYes = nullptr;
    TButton* bNo = nullptr;
    TLabel* lStatus = nullptr;
    TRichEdit* Report = nullptr;
    TDosMove* DosMove1 = nullptr;

    // --- state kept for the run
    std::unique_ptr<TStringList> ResetLog;
    int LastResetNumber = 0;
    TValList TenderTotals;
    TValList TaxTotals;
    TValList GLTotals;
    TValList DepartmentTotals;
    TValList CategoryTotals;
    TValList ClassTotals;
    TValList SalespersonTotals;

    // ===== Each section below belongs to one part of the reset's work, defined
    // in the files its heading names.

    // ----- driver and report (krcsrset_form.cpp, krcsrset_report.cpp)
    void RunReset();
    void MoveClosedSale();
    void ReportTenders();
    void ReportTaxes();
    void ReportLedger();
    void ReportDepartments();
    void ReportCategories();
    void ReportSalespersons();
    void bYesClick();
    void bNoClick();

    // The working values of one reset and the report lines while it runs.
    struct ResetWork;
    std::unique_ptr<ResetWork> Work;

    // The steps of RunReset; each works on the current rows of dm's tables.
    bool ConfirmOpenStations();
    void OpenResetTables();
    void ResetStation();
    void PostSales();
    void PostLine();
    void DeletePostedSales();
    void PostOpenOrders();
    void RemoveShiftRows();
    void EndReport();
    void FinishReset();
    void AddReport(const QStringList& Lines);
    void AddReport(const QString& Line);
    // -- end of driver section

    // ----- postings and record copies (krcsrset_posting.cpp, reset_totals.cpp)
    void PostSaleTaxes();
    void PostLineCommission();
    void PostLineHistory();
    void PostSoldSerials();
    void PostRecipeComponents();
    void PostCustomerInvoice();
    void PostLongReceivable();
    void CopyRow(TtbTable& Source, TtbTable& Dest);
    // What the postings would have shown in a message box: the reset writes in one
    // transaction, so the driver shows these once it is over.
    QStringList DeferredMessages;
    // -- end of posting section

    // ----- student food-service steps (krcsrset_students.cpp)
    bool SaleGradingAnswered();
    bool GradingAnswered();
    void FillLineStudent();
    // The student steps of RunReset: each does nothing without a student export.
    void StartStudentExport();
    void CountSaleStudent();
    void PostLineStudent();
    void ReportLineStudent();
    void ReportStudentCounts();
    // The export file is written before the postings commit and put in place
    // after, so a reset that fails leaves no file and one that commits has it.
    void PrepareStudentExport();
    void WriteStudentExport();
    void DiscardStudentExport();
    // The working values of the student steps of the reset under way.
    std::shared_ptr<tavro::terminal::StudentExport> Students;
    // -- end of student section

protected:
    void FormCreate() override;
    void keyPressEvent(QKeyEvent* event) override;
};

extern TwKRCSRSET* wKRCSRSET;
