// Store databases as files: where an alias's store lives, creating an empty store
// from table definitions, and telling a store from any other file. Part of the
// table layer.
#pragma once

#include "platform/db/dictionary.h"

#include <QList>
#include <QString>

namespace tavro::db {

// What an alias directory holds: the store's SQLite database file, or, for a
// store on a PostgreSQL server, a file whose one line is the libpq connection
// string of the database that holds the store's tables.
inline constexpr char storeFileName[] = "tavro.db";
inline constexpr char serverFileName[] = "tavro.server";

// The directory a DatabaseName stands for: the alias's registered PhysicalName, or
// the name itself when it is an existing directory. EDatabaseError otherwise.
QString databaseDirectory(const QString& databaseName);

// dir/tavro.db or dir/tavro.server for a DatabaseName; EDatabaseError when there
// is no store there (or both are).
QString databaseFile(const QString& databaseName);

// The store file of a directory (tavro.db or tavro.server), or empty.
QString storeFileIn(const QString& dir);

enum class ExistingStore { Refuse, Replace };

// Creates dir (if needed) and dir/tavro.db holding the given tables and their
// indexes, all or nothing. Refuses (EDatabaseError) an existing store unless told
// to replace it, and definitions that are not valid (naming what is wrong).
// Returns the database file's path.
QString createStore(const QString& dir, const QList<TableDef>& tables,
                    ExistingStore existing = ExistingStore::Refuse);

// The same on a PostgreSQL server: the tables are created in the database (and
// the schema of its search path) that conninfo names, in one transaction, and
// dir/tavro.server is written. A database that holds a store is refused unless
// told to replace it; one that holds other tables is always refused, and nothing
// is changed in it. Returns the server file's path.
QString createServerStore(const QString& dir, const QString& conninfo,
                          const QList<TableDef>& tables,
                          ExistingStore existing = ExistingStore::Refuse);

// Removes the store that createStore or createServerStore made in dir (a store
// being built that could not be finished): its file, and on a server its tables;
// nothing else is touched.
void dropStore(const QString& dir);

// Throws EDatabaseError naming the file when path (a store file or its directory)
// is not a store: missing, not a database, a database without a store's marker,
// or a server that cannot be reached.
void checkStore(const QString& path);

} // namespace tavro::db
