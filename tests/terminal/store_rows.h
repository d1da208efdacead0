// Test support: rows of the store's tables as text, read afresh through tables
// of their own, for comparing what a flow wrote.
#pragma once

#include "platform/db/tbtable.h"
#include "terminal/tillbrookdm.h"

#include <QStringList>

namespace storerows {

// `fields` of every row of `tableName`, trimmed and joined by '|', a row a text.
inline QStringList rowsOf(const QString& tableName, const QStringList& fields)
{
    QStringList rows;
    TtbTable table;
    table.setSession(dm->tbSession1);
    table.setTableName(tableName);
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
        QStringList values;
        for (const QString& field : fields)
            values << table.FieldByName(field).AsString().trimmed();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace storerows
