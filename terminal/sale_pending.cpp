// Sale-screen work that is not built yet: each method does nothing until the
// part of the terminal that owns it takes it over and removes it from here.
// Terminal layer.
#include "terminal/tillbrookunit.h"

// ===== entry boxes, keys, operator and station, devices

// ===== end of entry boxes, keys, operator and station, devices

// ===== function codes and small functions

// ===== end of function codes and small functions

// ===== starting a sale, adding items, totals

// Entry points that later work fills in.

QString TForm1::StudentLookup(const QString&)
{
    return {};
}

QString TForm1::StudentChoicePanel()
{
    return {};
}

bool TForm1::EnterSerials(const QString&, double)
{
    return false;
}

void TForm1::WeighLine(double)
{
}

bool TForm1::RandomWeightLabel(const QString&)
{
    return false;
}

void TForm1::QueueFollowOnItems(const QString&)
{
}

void TForm1::CheckRecipes(const QString&, double)
{
}

void TForm1::AskLineQuestions(double, double)
{
}

void TForm1::AddNextFollowOnItem()
{
}

// ===== end of starting a sale, adding items, totals

// ===== prices and tax

int TForm1::PackageChoicePanel()
{
    return 1;
}

// ===== end of prices and tax

// ===== tenders and customer totals

// ===== end of tenders and customer totals

// ===== finishing a sale, receipt, kitchen tickets

// The invoice questions are built with their form; until then a student sale
// is finished without them.
void TForm1::InvoiceQuestions()
{
}

// ===== end of finishing a sale, receipt, kitchen tickets

// ===== page runtime and comment lines

// ===== end of page runtime and comment lines

// ===== work built later

void TForm1::bf2Click()
{
}

void TForm1::FunctionMenu()
{
}

void TForm1::AssignCustomer()
{
}

void TForm1::CustomerPurchases()
{
}

void TForm1::MaintainCustomer(const QString&)
{
}

void TForm1::ChangeCustomerCode()
{
}

void TForm1::DepartmentSale(const QString&, const QString&)
{
}

void TForm1::DeleteSale()
{
}

void TForm1::DiscountSale()
{
}

void TForm1::DeleteLine()
{
}

void TForm1::VoidSale()
{
}

void TForm1::SaveOrder()
{
}

void TForm1::FindOrder()
{
}

void TForm1::ReloadSale()
{
}

void TForm1::ReprintSale()
{
}

void TForm1::PaymentOnAccount()
{
}

void TForm1::PaidOut()
{
}

void TForm1::ClockIn()
{
}

void TForm1::ClockOut()
{
}

void TForm1::XTotals()
{
}

void TForm1::ZTotals()
{
}

void TForm1::AddTip()
{
}

void TForm1::RunQuestions()
{
}

void TForm1::StudentQuestionsReport()
{
}

void TForm1::AssignTable()
{
}

void TForm1::ShowPage(const QString&, bool)
{
}

void TForm1::FindCrossReference(const QString&, QString&)
{
}

void TForm1::UpdateRewards()
{
}

void TForm1::ShowPoints()
{
}

// ===== end of work built later
