// Small fixture tables for the table layer's tests and a fixture that makes a fresh
// store of them: items with a few indexes, sale heads and lines for master/detail,
// a history copy of the heads and a counter table.
#pragma once

#include "platform/db/dictionary.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "tests/support/store_fixture.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace dbtest {

using tavro::db::FieldType;

inline tavro::db::TableDef itemsTable()
{
    return {QStringLiteral("ITEMS"),
            {{"CODE", FieldType::String, 10},
             {"DESC", FieldType::String, 30},
             {"CAT", FieldType::String, 5},
             {"PRICE", FieldType::Float, 0},
             {"BAL", FieldType::Money, 0},
             {"QTY", FieldType::SmallInt, 0},
             {"SOLD", FieldType::Date, 0},
             {"AT", FieldType::Time, 0}},
            {{"0 - CODE", {"CODE"}, true},
             {"CAT", {"CAT"}, false},
             {"CAT+CODE", {"CAT", "CODE"}, false}}};
}

inline tavro::db::TableDef headTable(const QString& name = QStringLiteral("HEAD"))
{
    return {name,
            {{"TRAN", FieldType::Float, 0}, {"NAME", FieldType::String, 20}},
            {{"0 - TRAN", {"TRAN"}, false}}};
}

inline tavro::db::TableDef bodyTable()
{
    return {QStringLiteral("BODY"),
            {{"TRAN", FieldType::Float, 0},
             {"REF", FieldType::Float, 0},
             {"ITEM", FieldType::String, 10}},
            {{"0 - TRAN+REF", {"TRAN", "REF"}, false}}};
}

inline tavro::db::TableDef counterTable()
{
    return {QStringLiteral("COUNTER"),
            {{"NAME", FieldType::String, 10}, {"NEXT", FieldType::Float, 0}},
            {{"NAME", {"NAME"}, true}}};
}

inline QList<tavro::db::TableDef> fixtureTables()
{
    return {itemsTable(), headTable(), headTable(QStringLiteral("HHIST")), bodyTable(),
            counterTable()};
}

// Opens a table of the fixture store on alias "Tavro".
inline std::unique_ptr<TtbTable> openTable(const QString& name, const QString& index = QString())
{
    auto table = std::make_unique<TtbTable>();
    table->setTableName(name);
    if (!index.isEmpty())
        table->setIndexName(index);
    table->Open();
    return table;
}

// A view on a session of its own, as another terminal has it: what it posts is
// another connection's commit.
struct ViewElsewhere
{
    ViewElsewhere(const QString& name, const QString& index)
    {
        table.setSession(&session);
        table.setTableName(name);
        table.setIndexName(index);
        table.Open();
    }
    TtbSession session;
    TtbTable table;
};

// Appends one row per entry: field names, then one value list per row.
inline void addRows(TtbTable& table, const QStringList& fields, const QList<QVariantList>& rows)
{
    for (const QVariantList& row : rows) {
        table.Append();
        for (int i = 0; i < fields.size(); ++i)
            table.FieldByName(fields[i]).setValue(row[i]);
        table.Post();
    }
}

// The values of one field over the view, from the first row to the end.
inline QStringList column(TtbTable& table, const QString& field)
{
    QStringList values;
    for (table.First(); !table.Eof(); table.Next())
        values << table.FieldByName(field).AsString();
    return values;
}

inline QStringList columnBackwards(TtbTable& table, const QString& field)
{
    QStringList values;
    for (table.Last(); !table.Bof(); table.Prior())
        values << table.FieldByName(field).AsString();
    return values;
}

class DbTest : public ::testing::Test
{
protected:
    StoreFixture store{fixtureTables()};
};

} // namespace dbtest
