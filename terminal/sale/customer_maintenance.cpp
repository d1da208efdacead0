// The customer form's defaults and code checks. Terminal layer (the sale's core).
#include "terminal/sale/customer_maintenance.h"

#include "platform/db/tbtable.h"
#include "platform/db/tfield.h"
#include "platform/rtl/strutils.h"

namespace tavro::terminal {

void copyCustomerDefaults(const TtbTable& defaults, TtbTable& customer)
{
    if (!defaults.Active() || defaults.IsEmpty())
        return;
    static const char* const pairs[][2] = {
        {"TERMS", "Def_Terms"},  {"TXBL", "Def_Txbl"},     {"TAX_AUTH", "Def_Tax"},
        {"LEVEL", "Def_price"},  {"CREDIT", "Def_credit"}, {"STATEMENT", "Def_stmt"},
        {"INT_RATE", "Def_int"}, {"SLSP", "Def_slsp"},
    };
    for (const auto& pair : pairs)
        customer.FieldByName(QString::fromLatin1(pair[0]))
            .setValue(defaults.FieldByName(QString::fromLatin1(pair[1])).Value());
}

NewCustomerCode checkNewCustomerCode(const QString& answer, int codeSize,
                                     const std::function<bool(const QString&)>& onFile)
{
    NewCustomerCode result;
    // The code that would be stored: a longer answer would be cut and could
    // then be another customer's; blanks after it would make a code that looks
    // like another's.
    result.code = codeSize > 0 ? answer.toUpper().left(codeSize) : answer.toUpper();
    while (result.code.endsWith(QLatin1Char(' ')))
        result.code.chop(1);
    if (onFile(result.code))
        result.problem = NewCodeProblem::Exists;
    else if (!tavro::rtl::FilledBeyondBlanks(result.code, 3))
        result.problem = NewCodeProblem::Blank;
    return result;
}

QString newCodeProblemText(NewCodeProblem problem)
{
    switch (problem) {
    case NewCodeProblem::Exists:
        return QStringLiteral(
            "The value that you have entered already exists and there can not be duplicates");
    case NewCodeProblem::Blank:
        return QStringLiteral("You must enter a value.");
    case NewCodeProblem::None:
        break;
    }
    return {};
}

} // namespace tavro::terminal
