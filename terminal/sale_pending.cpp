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

void TForm1::AskLineQuestions(double, double) {}

// ===== end of starting a sale, adding items, totals

// ===== prices and tax

// ===== end of prices and tax

// ===== tenders and customer totals

// ===== end of tenders and customer totals

// ===== finishing a sale, receipt, kitchen tickets

// The invoice questions are built with their form; until then a student sale
// is finished without them.
void TForm1::InvoiceQuestions(double) {}

// ===== end of finishing a sale, receipt, kitchen tickets

// ===== page runtime and comment lines

// ===== end of page runtime and comment lines

// ===== work built later

void TForm1::RunQuestions() {}

void TForm1::StudentQuestionsReport() {}

void TForm1::AssignTable() {}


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

void addQuestionFunctionCodes(FunctionTable& table, TForm1& form)
{
    add(table, "QU", [&form] { form.RunQuestions(); });
    add(table, "PS", [&form] { form.StudentQuestionsReport(); });
}

void addTableFunctionCodes(FunctionTable& table, TForm1& form)
{
    add(table, "TA", [&form] { form.AssignTable(); });
}

} // namespace tavro::terminal
