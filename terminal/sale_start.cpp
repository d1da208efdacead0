// TForm1::StartSale over the core (terminal/sale/sale_start.h). Terminal layer.
#include "terminal/tillbrookunit.h"

#include "platform/vcl/button_edit.h"
#include "terminal/sale/sale_start.h"

bool TForm1::StartSale(const QString& Code)
{
    const tavro::terminal::StartOutcome outcome = tavro::terminal::StartSale(Core(), Code);
    if (outcome == tavro::terminal::StartOutcome::StationRefused)
        eStat->SetFocus();
    return outcome == tavro::terminal::StartOutcome::Started;
}
