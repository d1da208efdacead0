// TForm1::EnterSerials: asks the serial numbers of a serialised item in the
// serial number dialog TwSerial. Terminal layer (TForm1's sale section).
#include "terminal/tillbrookunit.h"

#include "platform/vcl/label.h"
#include "platform/vcl/list_box.h"
#include "terminal/dialogs/serial_form.h"
#include "terminal/sale/serials.h"

#include <cstdlib>

bool TForm1::EnterSerials(const QString& Code, double Quantity, QStringList& Serials)
{
    Serials.clear();
    // The dialog could not be made at start-up: the item cannot be sold.
    if (!wSerial)
        return false;
    wSerial->lbSerials->Items()->Clear();
    wSerial->lItem->setCaption(Code);
    wSerial->NeededCount = tavro::terminal::serialsNeeded(Quantity);
    wSerial->lCount->setCaption(
        tavro::terminal::serialCountCaption(0, std::abs(wSerial->NeededCount)));
    wSerial->Complete = false;
    wSerial->ShowModal();
    if (wSerial->Complete)
        Serials = wSerial->lbSerials->Items()->toStringList();
    return wSerial->Complete;
}
