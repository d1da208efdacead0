// TwKRCSRSET's report sections: each appends one summary of an accumulator list
// to the reset report, the lines themselves built by reset_report. Terminal
// layer (dialogs).
#include "terminal/dialogs/krcsrset_form.h"

#include "platform/db/tbtable.h"
#include "terminal/dialogs/reset_report.h"
#include "terminal/tillbrookdm.h"

void TwKRCSRSET::ReportTenders()
{
    AddReport(reset_report::tenderSection(TenderTotals));
}

void TwKRCSRSET::ReportTaxes()
{
    TtbTable& taxes = *dm->tbKRCSTAXS;
    if (!taxes.Active())
        taxes.Open();
    // A code missing from the tax table keeps its empty description.
    for (TValItem& item : TaxTotals) {
        if (taxes.FindKey({item.Key}))
            item.Desc = taxes.FieldByName(QStringLiteral("DESC")).AsString();
    }
    AddReport(reset_report::taxSection(TaxTotals));
}

void TwKRCSRSET::ReportLedger()
{
    AddReport(reset_report::ledgerSection(GLTotals));
}

void TwKRCSRSET::ReportDepartments()
{
    AddReport(reset_report::departmentSection(DepartmentTotals));
}

void TwKRCSRSET::ReportCategories()
{
    AddReport(reset_report::categorySections(CategoryTotals, ClassTotals));
}

void TwKRCSRSET::ReportSalespersons()
{
    AddReport(reset_report::salespersonSection(SalespersonTotals));
}
