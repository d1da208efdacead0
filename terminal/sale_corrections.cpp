// The sale screen's corrections of the running sale: deleting the sale (F4,
// DS), discounting it (F6, DI) and deleting a line (DL). Each is a thin method
// over its work in the sale's core (terminal/sale/sale_deletion, sale_discount,
// line_removal) that shows what came back. Terminal layer (TForm1).
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "platform/vcl/button_edit.h"
#include "platform/vcl/timer.h"
#include "terminal/sale/sale_deletion.h"

using namespace tavro::terminal;

void TForm1::DeleteSale()
{
    if (const std::optional<bool> print = tavro::terminal::DeleteSale(Core())) {
        FinishSale(*print, false);
        Timer2->setEnabled(true);
        if (Settings().ScreenMode != QLatin1String("Y"))
            LoadPanel(QStringLiteral("default.tpp"));
    }
    eMain->SetFocus();
}

namespace tavro::terminal {

void addDeleteSaleFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(
        QStringLiteral("DS"), FunctionNeeds::Sale, [&form](const QString&) { form.DeleteSale(); },
        QStringLiteral("There is no sale started so there is no sale to remove."));
}

} // namespace tavro::terminal
