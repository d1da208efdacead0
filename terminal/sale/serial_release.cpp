// Freeing a sale's reserved serial numbers. Terminal layer (the sale's core).
#include "terminal/sale/serial_release.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

using namespace tavro::db;

// Walks the sold rows and clears the reservation of each serial still held by this sale, doing
// nothing when either table is closed.
void releaseSoldSerials(TtbTable& sold, double tran, const QString& store, double lineRef,
                        bool removeSold)
{
    TtbTable& stock = *dm->tbKRINSERL;
    if (!sold.Active() || !stock.Active())
        return;
    // The loop header has no step because Delete already brings the following row under the
    // cursor; a Next after it would skip one.
    for (sold.First(); !sold.Eof();) {
        const bool ours
            = num(sold, "SERL_TRAN") == tran && (lineRef == 0 || num(sold, "SERL_LINE") == lineRef);
        if (!ours) {
            sold.Next();
            continue;
        }
        if (stock.FindKey({str(sold, "SERL_CODE"), str(sold, "SERL_NUM"), store})
            && num(stock, "ORD_NUM") == tran) {
            stock.Edit();
            setNum(stock, "ORD_NUM", 0);
            setStr(stock, "ON_RESRV", QStringLiteral("N"));
            stock.Post();
        }
        if (removeSold)
            sold.Delete();
        else
            sold.Next();
    }
}

} // namespace tavro::terminal
