// TForm1::PostZTotals and TForm1::RecalcTotals over the core
// (terminal/sale/sale_recalc.h). Terminal layer.
#include "terminal/tillbrookunit.h"

#include "platform/vcl/button_edit.h"
#include "terminal/sale/sale_recalc.h"

void TForm1::PostZTotals()
{
    tavro::terminal::PostZTotals(Core(), Context().Tran());
}

void TForm1::RecalcTotals()
{
    if (!tavro::terminal::RecalcTotals(Core()))
        eMain->SetFocus();
}
