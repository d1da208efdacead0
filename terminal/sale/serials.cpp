// Serial numbers of serialised items. Terminal layer (the sale's core).
#include "terminal/sale/serials.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/numbers.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

using namespace tavro::db;

namespace {

// Checks serial numbers against stock and records those of a sold line. lookupSerial and
// checkSerial judge a number without holding a lock, so recordSerials searches again and repeats
// the reservation check when the line is stored. Both searches go through findStock, which moves
// the shared stock cursor: the row it finds is the one read or edited next.
const QString stockKey = QStringLiteral("CODE;NUMBER;STORE");

bool findStock(const QString& code, const QString& number, const QString& store)
{
    TtbTable& stock = *dm->tbKRINSERL;
    return stock.Active() && findOn(stock, stockKey, {code, number, store});
}

} // namespace

int serialsNeeded(double quantity)
{
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(Round(quantity));
}

QString serialCountCaption(int entered, int needed)
{
    return QStringLiteral("%1 of %2").arg(entered).arg(needed);
}

SerialStock lookupSerial(const QString& code, const QString& number, const QString& store)
{
    // A closed stock table also answers as not found.
    if (!findStock(code, number, store))
        return {};
    return {true, str(*dm->tbKRINSERL, "ON_RESRV") == QLatin1String("Y")};
}

SerialCheck checkSerial(const SerialStock& stock, int needed)
{
    if (needed <= 0)
        return SerialCheck::Accepted;
    if (!stock.found)
        return SerialCheck::Missing;
    return stock.reserved ? SerialCheck::Reserved : SerialCheck::Accepted;
}

QStringList recordSerials(double tran, double lineRef, const QString& item, const QString& store,
                          const QStringList& serials, bool sale)
{
    TtbTable& sold = *dm->tbkrcsserl;
    TtbTable& stock = *dm->tbKRINSERL;
    QStringList receipt;
    for (const QString& serial : serials) {
        receipt << QStringLiteral("Serial# ") + serial;
        sold.Append();
        setNum(sold, "SERL_TRAN", tran);
        setNum(sold, "SERL_LINE", lineRef);
        setStr(sold, "SERL_CODE", item);
        setStr(sold, "SERL_NUM", serial);
        sold.Post();
        // A number not in stock keeps its sold row and receipt line; there is only nothing to
        // reserve.
        if (!findStock(item, serial, store))
            continue;
        // Edit reads the row afresh under its lock: another terminal may have sold
        // the number since the operator entered it.
        stock.Edit();
        // Without `sale` an existing mark is ignored and the number passes to this transaction.
        // Cancel ends the edit before the throw; sold rows already posted depend on the caller's
        // rollback.
        if (sale && str(stock, "ON_RESRV") == QLatin1String("Y")) {
            stock.Cancel();
            throw EDatabaseError(
                QStringLiteral("The serial number %1 is reserved for another sale.").arg(serial));
        }
        setNum(stock, "ORD_NUM", tran);
        setStr(stock, "ON_RESRV", QStringLiteral("Y"));
        stock.Post();
    }
    return receipt;
}

} // namespace tavro::terminal
