// Customer rewards: the points each item line earns its sale's customer, written
// to the reward history, and the customer's open points. The entry points are
// declared with the sale's other steps in sale_steps.h. Terminal layer (the
// sale's core).
#include "terminal/sale/sale_steps.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/numbers.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/tillbrookdm.h"

#include <cmath>
#include <memory>

namespace tavro::terminal {

using tavro::db::date;
using tavro::db::num;
using tavro::db::str;

QStringList UpdateRewards(SaleCore& core, const RewardLine& line)
{
    if (!core.CustomerRewards || line.type != QLatin1String("I")
        || line.customer == QLatin1String("CASH"))
        return {};
    TtbTable& items = *dm->tbKRCRITEM;
    if (!findOn(items, QStringLiteral("ITEM_CODE"), {line.item}))
        return {};
    const double points = num(items, "ITEM_POINTS") * line.quantity;
    const double expiresIn = num(items, "ITEM_EXP");

    TtbTable& history = *dm->tbKRCRHIST;
    history.Append();
    try {
        const QDate today = Date();
        tavro::db::setStr(history, "CUST_CODE", line.customer);
        tavro::db::setDate(history, "DATE_ISSUED", today);
        tavro::db::setNum(history, "DATE_INVNUM", line.tran);
        if (expiresIn != 0)
            tavro::db::setDate(history, "DATE_EXPIRE",
                               today.addDays(static_cast<qint64>(std::floor(expiresIn))));
        tavro::db::setStr(history, "HIST_ITEM", line.item);
        tavro::db::setNum(history, "POINTS", points);
        history.Post();
    } catch (...) {
        history.Cancel();
        throw;
    }
    if (!core.settings().PrintPoints)
        return {};
    return {QStringLiteral("Points: ") + FloatToStr(points)};
}

double CustomerPoints(SaleCore& core, const QString& Customer)
{
    if (!core.CustomerRewards || Customer.isEmpty())
        return 0;
    // A view of its own: the sum moves none of the views the sale stands on.
    TtbTable history;
    history.setSession(dm->tbSession1);
    history.setDatabaseName(dm->tbKRCRHIST->DatabaseName());
    history.setTableName(QStringLiteral("KRCRHIST"));
    history.setIndexFieldNames(QStringLiteral("CUST_CODE"));
    history.Open();
    history.SetRange({Customer}, {Customer});
    qint64 total = 0;
    for (history.First(); !history.Eof(); history.Next()) {
        // Open points only: neither expiring nor redeemed.
        if (date(history, "DATE_EXPIRE").isNull() && date(history, "DATE_CREDIT").isNull())
            total += Round(num(history, "POINTS"));
    }
    return static_cast<double>(total);
}

} // namespace tavro::terminal
