// Test support: rows of the store's tables as text, read afresh through tables
// of their own, for comparing what a flow wrote.
#pragma once

#include "platform/db/tbtable.h"
#include "terminal/tillbrookdm.h"

#include <QStringList>
#include <QVariantMap>

#include <initializer_list>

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

// Every field of every row of `tables`, each table under its name: "exactly as
// before" is equality of two of these. Read through `session` and `database`
// where given, else through the default ones.
inline QString tablesText(std::initializer_list<const char*> tables, TtbSession* session = nullptr,
                          const QString& database = QString())
{
    QString out;
    for (const char* name : tables) {
        TtbTable table;
        if (session)
            table.setSession(session);
        if (!database.isEmpty())
            table.setDatabaseName(database);
        table.setTableName(QString::fromLatin1(name));
        table.Open();
        out += QString::fromLatin1(name) + QLatin1Char('\n');
        for (table.First(); !table.Eof(); table.Next()) {
            for (TField* field : table.Fields())
                out += field->AsString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

// One stored row by key, read afresh through a table of its own; empty when
// there is none.
inline QVariantMap storedRow(const QString& table, const QString& index, const QVariantList& key)
{
    TtbTable t;
    t.setTableName(table);
    t.setIndexFieldNames(index);
    t.Open();
    QVariantMap row;
    if (!t.FindKey(key))
        return row;
    for (TField* f : t.Fields())
        row.insert(f->FieldName(), f->Value());
    return row;
}

} // namespace storerows
