// Reset work that is not built yet: each method does nothing (the grading
// checks report every sale as answered) until the part that owns it takes it
// over and removes it from here. Terminal layer (dialogs).
#include "terminal/dialogs/krcsrset_form.h"

// ===== driver and report

void TwKRCSRSET::RunReset()
{
}

void TwKRCSRSET::MoveClosedSale()
{
}

void TwKRCSRSET::ReportTenders()
{
}

void TwKRCSRSET::ReportTaxes()
{
}

void TwKRCSRSET::ReportLedger()
{
}

void TwKRCSRSET::ReportDepartments()
{
}

void TwKRCSRSET::ReportCategories()
{
}

void TwKRCSRSET::ReportSalespersons()
{
}

// ===== end of driver and report

// ===== postings and record copies

void TwKRCSRSET::PostSaleTaxes()
{
}

void TwKRCSRSET::PostLineCommission()
{
}

void TwKRCSRSET::PostLineHistory()
{
}

void TwKRCSRSET::PostSoldSerials()
{
}

void TwKRCSRSET::PostRecipeComponents()
{
}

void TwKRCSRSET::PostCustomerInvoice()
{
}

void TwKRCSRSET::PostLongReceivable()
{
}

void TwKRCSRSET::CopyRow(TtbTable&, TtbTable&)
{
}

// ===== end of postings and record copies

// ===== student food-service steps

bool TwKRCSRSET::SaleGradingAnswered()
{
    return true;
}

bool TwKRCSRSET::GradingAnswered()
{
    return true;
}

void TwKRCSRSET::FillLineStudent()
{
}

// ===== end of student food-service steps
