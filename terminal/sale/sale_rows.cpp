// The rows of the sale's context, found by key. Terminal layer (the sale's core).
#include "terminal/sale/sale_rows.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/format.h"
#include "terminal/sale/sale_core.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

namespace {

// The view holds a row it may be standing on: open, not empty, not inserting.
bool onARow(const TtbTable& table)
{
    return table.Active() && !table.IsEmpty()
           && (table.State() == dsBrowse || table.State() == dsEdit);
}

// The view stands on the row of `key` already (its leading index fields hold
// it): the row in memory is that row, maybe in the middle of an edit, and a
// search would only post the edit and read the row again.
bool standsOn(const TtbTable& table, const QStringList& fields, const QVariantList& key)
{
    if (!onARow(table))
        return false;
    for (int i = 0; i < key.size(); ++i) {
        if (!table.FieldByName(fields.at(i)).Holds(key.at(i)))
            return false;
    }
    return true;
}

} // namespace

bool findOn(TtbTable& table, const QString& fields, const QVariantList& key)
{
    const QStringList wanted = fields.split(QLatin1Char(';'));
    if (table.currentIndexFields().mid(0, wanted.size()).join(QLatin1Char(';')).toUpper()
        != fields.toUpper())
        table.setIndexFieldNames(fields);
    return table.FindKey(key);
}

bool locateOn(TtbTable& table, const QString& fields, const QVariantList& key)
{
    if (standsOn(table, fields.split(QLatin1Char(';')), key) && table.rowIsCurrent())
        return true;
    return findOn(table, fields, key);
}

TtbTable& locateSaleHeader(SaleCore& core)
{
    TtbTable& head = *dm->tbkrcshead;
    const double tran = core.context().Tran();
    // Asked several times for every item: the sale's number is compared as it is.
    if (onARow(head) && tavro::db::num(head, "HD_TRAN") == tran)
        return head;
    if (!findOn(head, QStringLiteral("HD_TRAN"), {tran}))
        throw EDatabaseError(
            Format(QStringLiteral("The header of the running sale %.0f is not on file."), tran));
    return head;
}

bool locateOperator(SaleCore& core)
{
    const SaleContext& context = core.context();
    if (!context.OperatorValid())
        return false;
    return locateOn(*dm->tbkrcsoper, QStringLiteral("CODE"), {context.Operator().code});
}

bool locateStation(SaleCore& core)
{
    const QString& code = core.context().StationCode();
    if (code.isEmpty())
        return false;
    TtbTable& stat = *dm->tbkrcsstat;
    if (standsOn(stat, {QStringLiteral("CODE")}, {code}))
        return true;
    return findOn(stat, QStringLiteral("CODE"), {code});
}

bool locateShift(SaleCore& core)
{
    const QString& code = core.context().StationCode();
    if (code.isEmpty())
        return false;
    TtbTable& zfil = *dm->tbkrcszfil;
    if (standsOn(zfil, {QStringLiteral("STN")}, {code}))
        return true;
    return findOn(zfil, QStringLiteral("STN"), {code});
}

bool locateSaleCustomer(SaleCore& core)
{
    const QString& code = core.context().CustomerCode();
    if (code.isEmpty())
        return false;
    TtbTable& customers = *dm->tbKRARMAIN;
    if (!customers.Active())
        return false;
    // Read afresh: other terminals charge and pay the same customer.
    return findOn(customers, QStringLiteral("CODE"), {code});
}

} // namespace tavro::terminal
