// The store database's data dictionary: every table's fields (type, size) and
// indexes, declared once as data. tavrostore creates stores from it; the data
// module's components and the tests read it. Part of the table layer.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tavro::db {

enum class FieldType {
    String, // fixed-length text, cut to Size on write
    Float,  // double
    Money,  // double, shown as money
    Date,
    Time,
    SmallInt, // 16-bit signed
};

// Float, Money and SmallInt hold numbers; the others text.
constexpr bool isNumberType(FieldType type)
{
    return type == FieldType::Float || type == FieldType::Money || type == FieldType::SmallInt;
}

struct FieldDef
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // characters for String; 0 otherwise
};

struct IndexDef
{
    QString name;       // as the components name it: "2 - FUNC", "0 - TRAN+LINE+ORD", "CODE"
    QStringList fields; // in key order
    bool unique = false;
};

struct TableDef
{
    QString name; // bare table name, "KRCSHEAD"
    QList<FieldDef> fields;
    QList<IndexDef> indexes;

    const FieldDef* field(const QString& fieldName) const; // case ignored
    const IndexDef* index(const QString& indexName) const; // case ignored
};

// Every table of the store, in a fixed order.
const QList<TableDef>& storeDictionary();

// One table by bare name or file name ("KRARMAIN.B"); nullptr if unknown.
const TableDef* findTable(const QString& name);

} // namespace tavro::db
