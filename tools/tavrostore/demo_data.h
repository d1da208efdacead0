// The demo store's data files read and checked against the data dictionary: one
// file per table, CSV with a header row or ini-like sections of FIELD = value.
// Part of the store tool, above the table layer.
#pragma once

#include "platform/db/dictionary.h"
#include "platform/rtl/exceptions.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace tavro::storetool {

// A data file that cannot be read or does not fit the dictionary; the message
// names the file and line.
class EDemoDataError : public Exception
{
public:
    using Exception::Exception;
};

struct DemoValue
{
    const db::FieldDef* field = nullptr;
    QVariant value; // QString, double, int, QDate or QTime by the field's type
};

struct DemoRow
{
    int line = 0;            // where the row starts in its file
    QList<DemoValue> values; // only the fields given
};

struct DemoTable
{
    const db::TableDef* table = nullptr;
    QString file;
    QList<DemoRow> rows;
};

// One table's file: "KRINMAIN.csv" or "KRCSSTAT.ini", named after its table.
DemoTable readDemoFile(const QString& path);

// Every table file of a directory (KR names with .csv or .ini; other files are
// left alone), in dictionary order. A directory without any is an error.
QList<DemoTable> readDemoData(const QString& dir);

// The text of one value turned into its field's type; EDemoDataError (without a
// location) when it does not convert or fit.
QVariant convertDemoValue(const db::FieldDef& field, const QString& text);

} // namespace tavro::storetool
