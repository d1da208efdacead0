// Random-weight labels and cross-referenced codes. Terminal layer (the sale's
// core).
#include "terminal/sale/item_codes.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/strutils.h"
#include "terminal/sale/sale_steps.h"
#include "terminal/sale/terminal_settings.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

namespace {

// A read-only cursor of its own on the table of `view`: the search leaves the
// data module's views, and the rows they stand on, as they are.
void openPrivate(TtbTable& cursor, const TtbTable& view, const QString& index)
{
    cursor.setSession(&view.Session());
    cursor.setDatabaseName(view.DatabaseName());
    cursor.setTableName(view.TableName());
    cursor.setReadOnly(true);
    cursor.setIndexFieldNames(index);
    cursor.Open();
}

} // namespace

LabelParts labelParts(const QString& code, int priceStart, int priceChars)
{
    return {Copy(code, 2, 5), Copy(code, priceStart, priceChars)};
}

std::optional<LabelItem> RandomWeightLabel(const TerminalSettings& settings, const QString& Code)
{
    if (!settings.WeighAndGo || !Code.startsWith(QLatin1Char('2')))
        return std::nullopt;
    const LabelParts parts = labelParts(Code, settings.PriceStart, settings.PriceChars);
    return LabelItem{parts.itemCode, QStringLiteral("1.0"), parts.priceText};
}

QString FindCrossReference(SaleCore&, const QString& Code)
{
    // A blank code would find every item without a manufacturer's code.
    if (Code.trimmed().isEmpty() || !dm)
        return {};
    {
        TtbTable items;
        openPrivate(items, *dm->tbkrinmain, QStringLiteral("MANF_CODE"));
        if (items.FindKey({Code}))
            return tavro::db::str(items, "CODE");
    }
    // The cross-reference table is open only when the terminal uses it.
    if (!dm->tbKRINCROS->Active())
        return {};
    TtbTable cross;
    openPrivate(cross, *dm->tbKRINCROS, QStringLiteral("CODE1"));
    for (int i = 1; i <= crossReferenceCodes; ++i) {
        cross.setIndexFieldNames(tavro::db::numberedField("CODE", i));
        if (cross.FindKey({Code}))
            return tavro::db::str(cross, "CODE");
    }
    return {};
}

} // namespace tavro::terminal
