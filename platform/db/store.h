// Store databases as files: where an alias's store lives, creating an empty store
// from table definitions, and telling a store from any other file. Part of the
// table layer.
#pragma once

#include "platform/db/dictionary.h"

#include <QList>
#include <QString>

namespace tavro::db {

// The one database file of an alias directory.
inline constexpr char storeFileName[] = "tavro.db";

// The directory a DatabaseName stands for: the alias's registered PhysicalName, or
// the name itself when it is an existing directory. EDatabaseError otherwise.
QString databaseDirectory(const QString& databaseName);

// dir/tavro.db for a DatabaseName; EDatabaseError when there is no store there.
QString databaseFile(const QString& databaseName);

enum class ExistingStore { Refuse, Replace };

// Creates dir (if needed) and dir/tavro.db holding the given tables and their
// indexes, all or nothing. Refuses (EDatabaseError) an existing store unless told
// to replace it, and definitions that are not valid (naming what is wrong).
// Returns the database file's path.
QString createStore(const QString& dir, const QList<TableDef>& tables,
                    ExistingStore existing = ExistingStore::Refuse);

// Removes the store that createStore made in dir (a store being built that
// could not be finished); nothing else in dir is touched.
void dropStore(const QString& dir);

// Throws EDatabaseError naming the file when path (a store file or its directory)
// is not a store: missing, not a database, or a database without a store's marker.
void checkStore(const QString& path);

} // namespace tavro::db
