// The store tool's operations: an empty store from the data dictionary, and the
// demo store loaded from its data files. Part of the store tool, above the table
// layer; the command line is in command_line.h.
#pragma once

#include "platform/db/dictionary.h"
#include "tools/tavrostore/demo_data.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavro::storetool {

// A store that cannot be made, or a path that holds something else; nothing was
// overwritten.
class EStoreToolError : public Exception
{
public:
    using Exception::Exception;
};

// The dictionary's tables without those named (case ignored); EStoreToolError
// naming a table the dictionary does not have.
QList<db::TableDef> tablesWithout(const QStringList& leftOut);

// Refuses, with a message naming it, a dir that is a file, a dir/tavro.db or
// dir/tavro.server that is not a store (or a server that cannot be reached), and
// an existing store unless replace is set. Returns whether a store is there (to
// be replaced).
bool checkTarget(const QString& dir, bool replace);

// Creates dir/tavro.db holding the tables, or, given a server's connection
// string, the tables on that server and dir/tavro.server; returns its path.
QString createEmptyStore(const QString& dir, const QList<db::TableDef>& tables, bool replace,
                         const QString& server = QString());

struct LoadedTable
{
    QString table;
    int rows = 0;
};

// Creates a store of every table and appends the demo rows, all in one
// transaction; the data is read and checked before anything is written. The
// files are read a row at a time: memory does not grow with their length.
QList<LoadedTable> createDemoStore(const QString& dir, const QString& dataDir, bool replace,
                                   const QString& server = QString());

// Appends the files' rows to the store in dir inside one transaction.
QList<LoadedTable> loadDemoData(const QString& dir, const QList<DemoFile>& files);

// The registry value through which the terminal finds the store.
void registerStore(const QString& dir);

} // namespace tavro::storetool
