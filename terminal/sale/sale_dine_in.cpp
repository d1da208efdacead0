// The dine-in question of a sale. Terminal layer (the sale's core).
#include "terminal/sale/sale_dine_in.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "terminal/sale/sale_constants.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/shared_services.h"

namespace tavro::terminal {

// Turns a mode and a yes/no reply into one answer, then records it as a letter in the sale's
// header and as lines on the receipt. DineInCarryOut drives this: it asks only in mode 1 and
// leaves the header alone when the answer is None. The header is posted first, so a failed post
// adds nothing to the receipt.
DineInAnswer dineInAnswer(int mode, int answer)
{
    // The reply is tested along with the mode: (1, 6) gives CarryOut, (1, 7) gives DineIn, (3, 0)
    // reaches DineIn by mode alone, and (1, 0) gives None.
    if (answer == 6 || mode == 2)
        return DineInAnswer::CarryOut;
    if (answer == 7 || mode == 3)
        return DineInAnswer::DineIn;
    return DineInAnswer::None;
}

QString dineInFlag(DineInAnswer answer)
{
    switch (answer) {
    case DineInAnswer::CarryOut:
        return QStringLiteral("C");
    case DineInAnswer::DineIn:
        return QStringLiteral("D");
    case DineInAnswer::None:
        break;
    }
    return {};
}

QStringList dineInReceiptLines(DineInAnswer answer)
{
    switch (answer) {
    case DineInAnswer::CarryOut:
        return {CenterText(QStringLiteral("* * * Carry Out * * *"), receiptWidth), QString()};
    case DineInAnswer::DineIn:
        return {CenterText(QStringLiteral("Dine In"), receiptWidth), QString()};
    case DineInAnswer::None:
        break;
    }
    return {};
}

void DineInCarryOut(SaleCore& core, int Mode)
{
    if (!core.context().SaleStarted())
        return;
    int asked = 0;
    if (Mode == 1)
        asked = core.screen().MessageYesNo(
            QStringLiteral("Carry Out or Dine In?"), QStringLiteral("Carry Out or Dine In"),
            QStringLiteral("&Carry Out"), QStringLiteral("&Dine In"));
    const DineInAnswer answer = dineInAnswer(Mode, asked);
    if (answer == DineInAnswer::None)
        return;

    TtbTable& head = locateSaleHeader(core);
    head.Edit();
    // The header is being edited from here on, so a failure must cancel that edit before the
    // exception leaves.
    try {
        tavro::db::setStr(head, "HD_DINE_IN", dineInFlag(answer));
        head.Post();
    } catch (...) {
        head.Cancel();
        throw;
    }
    core.screen().AddReceiptLines(dineInReceiptLines(answer));
}

} // namespace tavro::terminal
