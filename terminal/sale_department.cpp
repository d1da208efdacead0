// TForm1::DepartmentSale: an amount typed on the keypad sold on a sales
// department as an "M" line; the line and its header totals are written by the
// core (terminal/sale/department_sale.h), the screen shows the line and offers
// the department's follow-on page and choice panel. Terminal layer (TForm1's
// sale section).
#include "terminal/tillbrookunit.h"

#include "platform/db/field_access.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/label.h"
#include "terminal/sale/department_sale.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/recipes.h"
#include "terminal/sale/sale_steps.h"
#include "terminal/sale/sale_rows.h"

using namespace tavro::terminal;

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");

} // namespace

void TForm1::DepartmentSale(const QString& Department, const QString& Quantity)
{
    // Every department line has quantity 1.
    Q_UNUSED(Quantity);
    if (!Context().OperatorValid()) {
        MessageOk(QStringLiteral("You can not add a Department because there is no operator "
                                 "logged in."),
                  messageCaption);
        eOper->SetFocus();
        return;
    }
    if (!tavro::rtl::FilledBeyondBlanks(eStat->Text(), 3)) {
        MessageOk(QStringLiteral("You can not add a Department because there is no station "
                                 "logged in."),
                  messageCaption);
        eStat->SetFocus();
        return;
    }
    const std::optional<tavro::terminal::Department> department = findDepartment(Department);
    if (!department) {
        MessageOk(QStringLiteral("The Department that you entered was not found."), messageCaption);
        eMain->SetFocus();
        return;
    }
    QString typed;
    TouchpadPrompt(QStringLiteral("Enter the Department amount"), true, QString(), typed);
    double amount = 0;
    if (!TryStrToFloat(typed, amount)) {
        MessageOk(QStringLiteral("You have entered an invalid amount."), messageCaption);
        eMain->SetFocus();
        return;
    }
    if (!Context().SaleStarted() && !StartSale(QStringLiteral("CASH")))
        return;

    const std::optional<DepartmentLine> line = addDepartmentLine(Core(), *department, amount);
    if (!line) {
        eMain->SetFocus();
        return;
    }
    eQuan->setText(QStringLiteral("1.00"));
    AddReceiptLines({itemAmountLine(line->item, line->extension), line->desc});
    // Counted as the totals count every department line.
    Context().Sale.LineCount += 1;
    Context().Sale.UnitCount += 1;
    llines->setCaption(lineCountsCaption(Context().Sale.LineCount, Context().Sale.UnitCount));
    const double balance = tavro::db::num(locateSaleHeader(Core()), "HD_BAL");
    lBalance->setCaption(Format(QStringLiteral("%11.2m"), balance));
    lTitle->setCaption(QStringLiteral("Balance:"));

    const QString code = department->code;
    const std::optional<RecipeRow> page = readRecipeRow(code, QStringLiteral("P"));
    const std::optional<RecipeRow> choice = readRecipeRow(code, QStringLiteral("?"));
    if (page)
        ShowPage(TrimRight(page->items[0]), true);
    if (choice)
        RecipeChoicePanel(*choice, line->lineRef);
    AddNextFollowOnItem(Core(), 0);
    eMain->SetFocus();
}
