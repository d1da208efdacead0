// Store databases as files: alias resolution, creation of an empty store from
// table definitions and the check that a file is a store. Part of the table layer.
#include "platform/db/store.h"

#include "platform/db/db_errors.h"
#include "platform/db/engine_p.h"
#include "platform/os/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace tavro::db {

namespace {

// Runs before createStore or createServerStore touches a file or a server, and throws at the first
// problem it meets. Names are compared in upper case, so "Orders" and "ORDERS" count as one table
// defined twice.
void validate(const QList<TableDef>& tables)
{
    QSet<QString> tableNames;
    for (const TableDef& table : tables) {
        if (table.name.trimmed().isEmpty())
            throw EDatabaseError(QStringLiteral("A table definition has no name"));
        // TtbTable::setTableName cuts a name at these characters: a table called "A.B" would be
        // asked for as "A" and not be found.
        if (table.name.contains(QLatin1Char('/')) || table.name.contains(QLatin1Char('.')))
            throw EDatabaseError(
                QStringLiteral("Table name \"%1\" holds '/' or '.'").arg(table.name));
        if (tableNames.contains(table.name.toUpper()))
            throw EDatabaseError(QStringLiteral("Table %1 is defined twice").arg(table.name));
        tableNames.insert(table.name.toUpper());
        if (table.fields.isEmpty())
            throw EDatabaseError(QStringLiteral("Table %1 has no fields").arg(table.name));
        QSet<QString> fieldNames;
        for (const FieldDef& field : table.fields) {
            if (field.name.trimmed().isEmpty())
                throw EDatabaseError(
                    QStringLiteral("Table %1 has a field without a name").arg(table.name));
            if (fieldNames.contains(field.name.toUpper()))
                throw EDatabaseError(
                    QStringLiteral("Table %1 has the field %2 twice").arg(table.name, field.name));
            fieldNames.insert(field.name.toUpper());
            if (field.type == FieldType::String && field.size <= 0)
                throw EDatabaseError(QStringLiteral("Field %1.%2 is a string without a size")
                                         .arg(table.name, field.name));
        }
        QSet<QString> indexNames;
        for (const IndexDef& index : table.indexes) {
            if (index.name.trimmed().isEmpty() || indexNames.contains(index.name.toUpper()))
                throw EDatabaseError(QStringLiteral("Table %1 has an index without a name or one "
                                                    "named twice (\"%2\")")
                                         .arg(table.name, index.name));
            indexNames.insert(index.name.toUpper());
            if (index.fields.isEmpty())
                throw EDatabaseError(QStringLiteral("Index \"%1\" of table %2 has no fields")
                                         .arg(index.name, table.name));
            // The field loop above has finished, so fieldNames is complete and an index may name
            // the table's fields in any order and any case.
            for (const QString& field : index.fields) {
                if (!fieldNames.contains(field.toUpper()))
                    throw EDatabaseError(
                        QStringLiteral("Index \"%1\" of table %2 names the unknown "
                                       "field %3")
                            .arg(index.name, table.name, field));
            }
        }
    }
}

// The empty suffix is the database itself, the others are the side files SQLite keeps next to it.
// A log or journal left behind could be taken for part of a new database of the same name. A file
// that is not there is no error, as the result of the removal is ignored.
void removeStoreFiles(const QString& file)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

} // namespace

QString databaseDirectory(const QString& databaseName)
{
    const QString name = databaseName.trimmed();
    if (name.isEmpty())
        throw EDatabaseError(QStringLiteral("No database name given"));
    // The alias is looked up first, so it wins over a directory of the same name. Its path is
    // returned without a check that it exists; databaseFile notices when it finds no store there.
    const QString physical = tavro::os::aliasPhysicalName(name);
    if (!physical.isEmpty())
        return physical;
    // A relative directory name is resolved against the process's current directory.
    if (QFileInfo(name).isDir())
        return QDir(name).absolutePath();
    throw EDatabaseError(
        QStringLiteral("Unknown database \"%1\": no such alias or directory").arg(name));
}

QString storeFileIn(const QString& dir)
{
    // With both files present this returns tavro.db, without an error; databaseFile is the one
    // that refuses such a directory.
    for (const char* name : {storeFileName, serverFileName}) {
        const QString file = QDir(dir).filePath(QLatin1String(name));
        if (QFileInfo::exists(file))
            return file;
    }
    return QString();
}

QString databaseFile(const QString& databaseName)
{
    const QString dir = databaseDirectory(databaseName);
    const QString file = QDir(dir).filePath(QLatin1String(storeFileName));
    const QString server = QDir(dir).filePath(QLatin1String(serverFileName));
    const bool local = QFileInfo::exists(file);
    const bool remote = QFileInfo::exists(server);
    // Neither file can be preferred here: they may stand for different data, and a silent choice
    // could open the wrong store.
    if (local && remote)
        throw EDatabaseError(QStringLiteral("Database \"%1\": %2 holds both %3 and %4; a store "
                                            "is one or the other")
                                 .arg(databaseName, dir, QLatin1String(storeFileName),
                                      QLatin1String(serverFileName)));
    if (!local && !remote)
        throw EDatabaseError(QStringLiteral("Database \"%1\": there is no store database in %2")
                                 .arg(databaseName, dir));
    return local ? file : server;
}

QString createStore(const QString& dir, const QList<TableDef>& tables, ExistingStore existing)
{
    // First of all, so that a bad definition leaves the directory and a store in it as they were.
    validate(tables);
    if (!QDir().mkpath(dir))
        throw EDatabaseError(QStringLiteral("Cannot create the store directory %1").arg(dir));
    const QString file = QDir(dir).absoluteFilePath(QLatin1String(storeFileName));
    const QString server = QDir(dir).absoluteFilePath(QLatin1String(serverFileName));
    // Either kind of store blocks the creation, so Refuse throws here before anything is removed.
    for (const QString& present : {file, server}) {
        if (!QFileInfo::exists(present))
            continue;
        if (existing == ExistingStore::Refuse)
            throw EDatabaseError(
                QStringLiteral("A store database already exists at %1").arg(present));
    }
    // A store on a server gives way to this one; its tables stay on the server.
    QFile::remove(server);
    removeStoreFiles(file);
    try {
        // Declared inside the try block, so that unwinding lets go of the connection before the
        // handler below removes its file.
        auto connection = engine::openSqlite(file, engine::OpenMode::Create);
        // The marker and the tables go into one transaction, which becomes visible as a whole at
        // the commit.
        connection->beginLevel(1);
        connection->writeStoreMarker();
        for (const TableDef& table : tables)
            connection->createTable(table);
        connection->commitLevel(1);
    } catch (...) {
        // A half-made file must not stay, or the next creation with Refuse would stop at it.
        removeStoreFiles(file);
        throw;
    }
    return file;
}

namespace {

// The tables of the dictionary that a server database holds, and its marker.
void dropServerTables(engine::Connection& connection)
{
    QStringList drops;
    for (const QString& name : connection.tableNames()) {
        // Tables that the dictionary does not know are left alone, so a database shared with other
        // tables keeps those.
        if (findTable(name) || name == QLatin1String("tavro_store"))
            drops << engine::quoteIdentifier(name);
    }
    // One statement drops the whole list, as in DROP TABLE "a", "b". An empty list would be a
    // syntax error, so it is skipped.
    if (!drops.isEmpty())
        connection.exec(QStringLiteral("DROP TABLE %1").arg(drops.join(QStringLiteral(", "))),
                        "Removing the store's tables");
}

void writeServerFile(const QString& path, const QString& conninfo)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw EDatabaseError(QStringLiteral("Cannot write the store's server file %1: %2")
                                 .arg(path, out.errorString()));
    // Readable by the owner and the group only: the string may hold a password.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    // Written after the permissions are set, so that the string is not in the file while it still
    // has the default ones.
    out.write(conninfo.trimmed().toUtf8() + '\n');
    if (!out.flush())
        throw EDatabaseError(QStringLiteral("Cannot write the store's server file %1: %2")
                                 .arg(path, out.errorString()));
}

} // namespace

QString createServerStore(const QString& dir, const QString& conninfo,
                          const QList<TableDef>& tables, ExistingStore existing)
{
    validate(tables);
    // The server file holds one line, so a line break inside the string could not be stored. The
    // untrimmed string is tested: one that ends in a line break is refused too.
    if (conninfo.trimmed().isEmpty() || conninfo.contains(QLatin1Char('\n')))
        throw EDatabaseError(
            QStringLiteral("A store on a server needs a connection string of one line"));
    if (!QDir().mkpath(dir))
        throw EDatabaseError(QStringLiteral("Cannot create the store directory %1").arg(dir));
    const QString file = QDir(dir).absoluteFilePath(QLatin1String(storeFileName));
    const QString server = QDir(dir).absoluteFilePath(QLatin1String(serverFileName));
    if (existing == ExistingStore::Refuse) {
        for (const QString& present : {file, server}) {
            if (QFileInfo::exists(present))
                throw EDatabaseError(
                    QStringLiteral("A store database already exists at %1").arg(present));
        }
    }
    // Messages show this form and not conninfo itself, which may hold a password.
    const QString shown = engine::shownServer(conninfo);
    auto connection = engine::openPostgres(conninfo, server, engine::OpenMode::Create);
    // With a marker, Replace goes on and Refuse throws. Without one, a database with tables in it
    // is refused even under Replace, and an empty one is used.
    const bool store = connection->hasStoreMarker();
    if (store && existing == ExistingStore::Refuse)
        throw EDatabaseError(QStringLiteral("The database of %1 already holds a store").arg(shown));
    if (!store && !connection->tableNames().isEmpty())
        throw EDatabaseError(QStringLiteral("The database of %1 is not a store database: it holds "
                                            "other tables; nothing was changed")
                                 .arg(shown));
    // All or nothing: the server takes tables and indexes inside a transaction.
    connection->beginLevel(1);
    // Old tables are dropped in the same transaction that creates the new ones, so a failure
    // brings the old store back.
    try {
        if (store)
            dropServerTables(*connection);
        connection->writeStoreMarker();
        for (const TableDef& table : tables)
            connection->createTable(table);
        connection->commitLevel(1);
    } catch (...) {
        // A rollback that fails as well is swallowed, so that the caller gets the first error,
        // which says what went wrong.
        try {
            connection->rollbackLevel(1);
        } catch (...) {
        }
        throw;
    }
    // The directory changes only after the server has committed; until then a local store in it
    // stays usable.
    removeStoreFiles(file);
    writeServerFile(server, conninfo);
    return server;
}

void dropStore(const QString& dir)
{
    const QString server = QDir(dir).absoluteFilePath(QLatin1String(serverFileName));
    if (QFileInfo::exists(server)) {
        // The server file goes last because it holds the connection string that leads to the
        // tables. If dropping them throws, the file is still there for another try.
        auto connection = engine::openPostgres(engine::readServerFile(server), server,
                                               engine::OpenMode::Create);
        dropServerTables(*connection);
        QFile::remove(server);
    }
    removeStoreFiles(QDir(dir).absoluteFilePath(QLatin1String(storeFileName)));
}

void checkStore(const QString& path)
{
    const QFileInfo info(path);
    QString file = path;
    if (info.isDir()) {
        file = storeFileIn(path);
        // No store was found, so the usual file name is filled in to give the message below a path
        // to name.
        if (file.isEmpty())
            file = QDir(path).filePath(QLatin1String(storeFileName));
    }
    if (!QFileInfo(file).isFile())
        throw EDatabaseError(QStringLiteral("There is no store database at %1").arg(file));
    // The connection is not kept: what counts is whether opening in Check mode throws.
    engine::open(file, engine::OpenMode::Check);
}

} // namespace tavro::db
