// TForm1::ShowTotals over the core (terminal/sale/sale_totals.h). Terminal layer.
#include "terminal/tillbrookunit.h"

#include "terminal/sale/sale_totals.h"

void TForm1::ShowTotals()
{
    tavro::terminal::ShowTotals(Core());
}
