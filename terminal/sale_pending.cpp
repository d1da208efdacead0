// Sale-screen work that is not built yet: each method does nothing until the
// part of the terminal that owns it takes it over and removes it from here,
// and the function codes of that work run those empty methods until then (move
// the feature's add...FunctionCodes to its own file and give each code its
// precondition). The core's entry points of such work are in
// terminal/sale/sale_pending.cpp. Terminal layer.
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "terminal/sale/sale_pending.h"

// ===== entry boxes, keys, operator and station, devices

// ===== end of entry boxes, keys, operator and station, devices

// ===== function codes and small functions

// ===== end of function codes and small functions

// ===== starting a sale, adding items, totals

// Entry points that later work fills in.

QString TForm1::StudentChoicePanel()
{
    return {};
}

bool TForm1::EnterSerials(const QString&, double, QStringList&)
{
    return false;
}

void TForm1::CheckRecipes(const QString&, double) {}

// ===== end of starting a sale, adding items, totals

// ===== prices and tax

int TForm1::PackageChoicePanel(const std::array<double, 10>&)
{
    return 1;
}

// ===== end of prices and tax

// ===== tenders and customer totals

bool TForm1::AuthoriseCard(double)
{
    MessageOk(QStringLiteral("Card authorization is not available at this station.  Please chose "
                             "another tendering."),
              QStringLiteral("TavroPOS Message"));
    return false;
}

// ===== end of tenders and customer totals

// ===== finishing a sale, receipt, kitchen tickets

// ===== end of finishing a sale, receipt, kitchen tickets

// ===== page runtime and comment lines

// ===== end of page runtime and comment lines

// ===== work built later

void TForm1::DepartmentSale(const QString&, const QString&) {}

void TForm1::DeleteSale() {}

void TForm1::DiscountSale() {}

void TForm1::DeleteLine() {}

void TForm1::VoidSale() {}

void TForm1::SaveOrder() {}

void TForm1::FindOrder() {}

void TForm1::ReloadSale() {}

void TForm1::ReprintSale() {}

void TForm1::PaymentOnAccount() {}

void TForm1::AddTip() {}

void TForm1::ShowPage(const QString&, bool) {}

void TForm1::FindCrossReference(const QString& Code, QString& ItemCode)
{
    ItemCode = tavro::terminal::FindCrossReference(Core(), Code);
}

// ===== end of work built later

// ===== the function codes of work built later

namespace tavro::terminal {

namespace {

// A code that runs a method of the sale screen, whatever its argument.
void add(FunctionTable& table, const char* code, std::function<void()> run)
{
    table.add(QString::fromLatin1(code), FunctionNeeds::Anything,
              [run = std::move(run)](const QString&) { run(); });
}

} // namespace

void addTipFunctionCodes(FunctionTable& table, TForm1& form)
{
    add(table, "AT", [&form] { form.AddTip(); });
}

void addPaymentOnAccountFunctionCodes(FunctionTable& table, TForm1& form)
{
    add(table, "PA", [&form] { form.PaymentOnAccount(); });
}

void addReprintFunctionCodes(FunctionTable& table, TForm1& form)
{
    add(table, "RP", [&form] { form.ReprintSale(); });
}

void addOpenOrderFunctionCodes(FunctionTable& table, TForm1& form)
{
    add(table, "SO", [&form] { form.SaveOrder(); });
    add(table, "CQ", [&form] { form.SaveOrder(); });
    add(table, "FO", [&form] { form.FindOrder(); });
}

void addVoidFunctionCodes(FunctionTable& table, TForm1& form)
{
    add(table, "VO", [&form] { form.VoidSale(); });
}

void addDeleteSaleFunctionCodes(FunctionTable& table, TForm1& form)
{
    add(table, "DS", [&form] { form.DeleteSale(); });
}

void addDiscountFunctionCodes(FunctionTable& table, TForm1& form)
{
    add(table, "DI", [&form] { form.DiscountSale(); });
}

void addDeleteLineFunctionCodes(FunctionTable& table, TForm1& form)
{
    add(table, "DL", [&form] { form.DeleteLine(); });
}

} // namespace tavro::terminal
