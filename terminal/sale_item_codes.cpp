// TForm1's adapter over the core's cross-reference search
// (terminal/sale/item_codes.h). Terminal layer (TForm1's sale section).
#include "terminal/tillbrookunit.h"

#include "terminal/sale/sale_steps.h"

void TForm1::FindCrossReference(const QString& Code, QString& ItemCode)
{
    ItemCode = tavro::terminal::FindCrossReference(Core(), Code);
}
