// TForm1's sales tax: CalcLineTax and CalcSaleTax over the core's tax of the
// running sale (terminal/sale/sale_tax.h). Terminal layer.
#include "terminal/tillbrookunit.h"

#include "platform/rtl/format.h"
#include "platform/vcl/label.h"
#include "terminal/sale/sale_tax.h"
#include "terminal/tillbrookdm.h"

// The line is the current row of the sale's lines, as the totals rebuilds visit them.
void TForm1::CalcLineTax()
{
    tavro::terminal::CalcLineTax(Core(), *dm->tbkrcsbody);
}

void TForm1::CalcSaleTax()
{
    if (const std::optional<double> balance = tavro::terminal::CalcSaleTax(Core())) {
        lBalance->setCaption(Format(QStringLiteral("%11.2m"), *balance));
        lTitle->setCaption(QStringLiteral("Balance:"));
    }
}
