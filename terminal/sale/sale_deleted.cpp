// Removing the deleted sales. Terminal layer (the sale's core).
#include "terminal/sale/sale_deleted.h"

#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

namespace {

void unfilter(TtbTable& head)
{
    head.setFilter(QString());
    head.setFiltered(false);
}

} // namespace

void ClearDeletedSales(SaleCore& core)
{
    TtbTable& head = *dm->tbkrcshead;
    TtbTable& body = *dm->tbkrcsbody;
    head.setFilter(QStringLiteral("hd_type = 'D'"));
    head.setFiltered(true);
    try {
        head.First();
        while (!head.Eof()) {
            // A sale goes whole, its lines with its header, or not at all.
            TtbTransaction transaction(head.Session());
            body.First();
            while (!body.IsEmpty()) {
                body.Delete();
                body.First();
            }
            head.Delete();
            transaction.Commit();
            head.First();
        }
    } catch (...) {
        unfilter(head);
        throw;
    }
    unfilter(head);
    core.screen().MessageOk(QStringLiteral("Operation is complete."),
                            QStringLiteral("TavroPOS Message"));
}

} // namespace tavro::terminal
