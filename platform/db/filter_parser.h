// Parses the filter texts that components set ("HD_DINE_IN <> 'Y'",
// "BD_IPR <> 'Y' AND BD_TYPE = 'I'") into a parameterised SQL condition. The
// text never reaches SQL: fields are resolved against the table and quoted,
// literals become bound parameters. Part of the table layer.
#pragma once

#include "platform/db/dictionary.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace tavro::db {

struct FilterCondition
{
    QString sql;         // uses ? placeholders and double-quoted identifiers
    QVariantList params; // one per ?, typed after the field it is compared with
};

// Maps a field name as written in the filter (any case) to the table's field.
using FieldResolver = std::function<std::optional<FieldDef>(const QString&)>;

// Throws EDatabaseError naming what was wrong (unknown field, unbalanced
// parenthesis, unterminated literal, ...). An empty or blank text gives an empty sql.
// A blank field, stored empty or NULL, compares as '' (0 for numbers), so
// "HD_DINE_IN <> 'Y'" keeps it. String comparisons are exact and case-sensitive.
FilterCondition parseFilter(const QString& text, const FieldResolver& resolveField);

struct FilterOptions
{
    // A quoted literal ending in '*' compared with = or <> to a string field
    // matches at the start ("CODE = 'AB*'"), as the filter dialog's partial
    // matching wants. Off by default, so that every literal is exact.
    bool prefixWildcard = false;
};

FilterCondition parseFilter(const QString& text, const FieldResolver& resolveField,
                            const FilterOptions& options);

// A typed value as a filter literal that parseFilter reads back as that value:
// strings quoted with embedded quotes doubled, numbers in C locale, dates ISO.
QString QuotedFilterValue(const QVariant& value);

} // namespace tavro::db
