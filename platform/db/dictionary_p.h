// Private helpers of the data dictionary: a compact notation for field lists that
// reads like the table descriptions ("string 5: CODE, SLSP"; "TN_CODE1..15" for a
// numbered family). Part of the table layer; only the dictionary's files include it.
#pragma once

#include "platform/db/dictionary.h"

#include <initializer_list>

namespace tavro::db::dict {

using Fields = QList<FieldDef>;

// A string field declared without a size.
constexpr int defaultStringSize = 20;

// Fields of one type in declaration order. A name written "STEM1..15" stands for
// the numbered family STEM1 to STEM15.
Fields fields(FieldType type, int size, std::initializer_list<const char*> names);

inline Fields str(int size, std::initializer_list<const char*> names)
{
    return fields(FieldType::String, size, names);
}
inline Fields flt(std::initializer_list<const char*> names)
{
    return fields(FieldType::Float, 0, names);
}
inline Fields money(std::initializer_list<const char*> names)
{
    return fields(FieldType::Money, 0, names);
}
inline Fields date(std::initializer_list<const char*> names)
{
    return fields(FieldType::Date, 0, names);
}
inline Fields time(std::initializer_list<const char*> names)
{
    return fields(FieldType::Time, 0, names);
}
inline Fields smallint(std::initializer_list<const char*> names)
{
    return fields(FieldType::SmallInt, 0, names);
}

// The numbered family stem+first to stem+last.
Fields family(FieldType type, int size, const char* stem, int first, int last);

enum Uniqueness { Duplicates, Unique };

// An index chosen by IndexFieldNames: named after its fields ("CODE;NUM").
IndexDef key(const char* fieldList, Uniqueness uniqueness = Duplicates);
// An index chosen by IndexName ("2 - FUNC") over the fields given.
IndexDef named(const char* name, const char* fieldList, Uniqueness uniqueness = Duplicates);

TableDef table(const char* name, std::initializer_list<Fields> groups,
               QList<IndexDef> indexes = {});

// The leading fields of a list up to and including the one named.
Fields fieldsThrough(const Fields& all, const QString& lastName);

// The tables of sales, stations, operators, taxes and the history copies.
QList<TableDef> salesTables();
// The tables of items, customers, the company record and the rest.
QList<TableDef> itemTables();

} // namespace tavro::db::dict
