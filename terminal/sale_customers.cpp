// The sale screen's customer work: customer maintenance, the change of a
// customer code and the reward points shown for the sale's customer, with
// their function codes. Thin adapters over the customer dialogs and the core.
// Terminal layer.
#include "terminal/tillbrookunit.h"

bool TForm1::MaintainCustomerFromLookup(const QString& Code, QString& Shown)
{
    if (!FunctionAllowed(QStringLiteral("MC")))
        return false;
    MaintainCustomer(Code);
    Shown = MaintainedCustomer;
    return true;
}
