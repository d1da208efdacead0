// The end-of-day reset's keyed accumulators and the general-ledger key.
// Terminal layer.
#include "terminal/dialogs/reset_totals.h"

#include "platform/rtl/format.h"

void AddToTotals(TValList& List, const QString& Key, const QString& Desc, double Value1,
                 double Value2)
{
    const QString key = Key.isEmpty() ? QStringLiteral("?") : Key;
    // The lists hold one entry per tax code, tender or ledger key: a few dozen at
    // most, so a walk in first-seen order is all the report needs.
    for (TValItem& item : List) {
        if (item.Key == key) {
            item.Value1 += Value1;
            item.Value2 += Value2;
            return;
        }
    }
    List.append(TValItem{key, Desc, Value1, Value2});
}

QString LedgerKey(const QString& Account, const QString& Department, const QString& Side)
{
    return Format(QStringLiteral("%10s%5s%1s"), Account, Department, Side);
}
