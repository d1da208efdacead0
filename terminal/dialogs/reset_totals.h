// The end-of-day reset's keyed accumulators: ordered lists of entries that the
// postings add to and the reset report prints, and the general-ledger key.
// Terminal layer.
#pragma once

#include <QList>
#include <QString>

struct TValItem
{
    QString Key;
    QString Desc;
    double Value1 = 0;
    double Value2 = 0;
};

// Entries stay in the order in which their keys first appeared.
using TValList = QList<TValItem>;

// Adds the two values to the entry of Key (exact match; an empty Key is "?"),
// creating the entry with Desc at the end of the list when there is none.
void AddToTotals(TValList& List, const QString& Key, const QString& Desc, double Value1,
                 double Value2);

// The key of a general-ledger total: Format("%10s%5s%1s", account, department, side),
// side "D" or "C".
QString LedgerKey(const QString& Account, const QString& Department, const QString& Side);
