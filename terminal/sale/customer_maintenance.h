// What the customer form decides without a widget: the eight defaults a new
// customer takes from the customer defaults row (KRARCENT) and the checks of a
// new customer code. Terminal layer (the sale's core).
#pragma once

#include <QString>

#include <functional>

class TtbTable;

namespace tavro::terminal {

// customer field := defaults field, for the eight pairs TERMS := Def_Terms,
// TXBL := Def_Txbl, TAX_AUTH := Def_Tax, LEVEL := Def_price, CREDIT :=
// Def_credit, STATEMENT := Def_stmt, INT_RATE := Def_int, SLSP := Def_slsp.
// `customer` is in insert or edit mode; a defaults table without a row gives
// nothing.
void copyCustomerDefaults(const TtbTable& defaults, TtbTable& customer);

// The answer to "New Customer Code", upper-cased, cut to the code field's size
// and without trailing blanks (what would be stored), and what is wrong with it: a code already on
// file (checked first) or one that is blank.
enum class NewCodeProblem { None, Exists, Blank };
struct NewCustomerCode
{
    QString code;
    NewCodeProblem problem = NewCodeProblem::None;
};
NewCustomerCode checkNewCustomerCode(const QString& answer, int codeSize,
                                     const std::function<bool(const QString&)>& onFile);

// The texts the customer form shows for them.
QString newCodeProblemText(NewCodeProblem problem);

} // namespace tavro::terminal
