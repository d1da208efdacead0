// The demo store's data files read and checked against the data dictionary: one
// file per table, CSV with a header row or ini-like sections of FIELD = value.
// Part of the store tool, above the table layer.
#pragma once

#include "platform/db/dictionary.h"
#include "platform/rtl/exceptions.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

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

// Reads one table's file ("KRINMAIN.csv" or "KRCSSTAT.ini", named after its
// table) a row at a time, so that a file of any length takes the memory of one
// row. The constructor opens the file and, for CSV, reads its header row.
class DemoFileReader
{
public:
    explicit DemoFileReader(const QString& path);
    ~DemoFileReader();
    DemoFileReader(const DemoFileReader&) = delete;
    DemoFileReader& operator=(const DemoFileReader&) = delete;

    const db::TableDef* table() const;
    // The next row, checked against the dictionary; false after the last.
    bool next(DemoRow& row);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A table file of the demo data, not yet read.
struct DemoFile
{
    const db::TableDef* table = nullptr;
    QString path;
};

// The table files of a directory (KR names with .csv or .ini; other files are
// left alone), in dictionary order, one per table. A directory without any is an
// error.
QList<DemoFile> demoFiles(const QString& dir);

// One table's file read whole.
DemoTable readDemoFile(const QString& path);

// Every table file of a directory read whole, in dictionary order.
QList<DemoTable> readDemoData(const QString& dir);

// The text of one value turned into its field's type; EDemoDataError (without a
// location) when it does not convert or fit.
QVariant convertDemoValue(const db::FieldDef& field, const QString& text);

} // namespace tavro::storetool
