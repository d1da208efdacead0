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

void validate(const QList<TableDef>& tables)
{
    QSet<QString> tableNames;
    for (const TableDef& table : tables) {
        if (table.name.trimmed().isEmpty())
            throw EDatabaseError(QStringLiteral("A table definition has no name"));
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
    const QString physical = tavro::os::aliasPhysicalName(name);
    if (!physical.isEmpty())
        return physical;
    if (QFileInfo(name).isDir())
        return QDir(name).absolutePath();
    throw EDatabaseError(
        QStringLiteral("Unknown database \"%1\": no such alias or directory").arg(name));
}

QString databaseFile(const QString& databaseName)
{
    const QString dir = databaseDirectory(databaseName);
    const QString file = QDir(dir).filePath(QLatin1String(storeFileName));
    if (!QFileInfo::exists(file))
        throw EDatabaseError(QStringLiteral("Database \"%1\": there is no store database in %2")
                                 .arg(databaseName, dir));
    return file;
}

QString createStore(const QString& dir, const QList<TableDef>& tables, ExistingStore existing)
{
    validate(tables);
    if (!QDir().mkpath(dir))
        throw EDatabaseError(QStringLiteral("Cannot create the store directory %1").arg(dir));
    const QString file = QDir(dir).absoluteFilePath(QLatin1String(storeFileName));
    if (QFileInfo::exists(file)) {
        if (existing == ExistingStore::Refuse)
            throw EDatabaseError(QStringLiteral("A store database already exists at %1").arg(file));
        removeStoreFiles(file);
    }
    try {
        auto connection = engine::openSqlite(file, engine::OpenMode::Create);
        connection->beginLevel(1);
        connection->writeStoreMarker();
        for (const TableDef& table : tables)
            connection->createTable(table);
        connection->commitLevel(1);
    } catch (...) {
        removeStoreFiles(file);
        throw;
    }
    return file;
}

void dropStore(const QString& dir)
{
    removeStoreFiles(QDir(dir).absoluteFilePath(QLatin1String(storeFileName)));
}

void checkStore(const QString& path)
{
    const QFileInfo info(path);
    const QString file = info.isDir() ? QDir(path).filePath(QLatin1String(storeFileName)) : path;
    if (!QFileInfo(file).isFile())
        throw EDatabaseError(QStringLiteral("There is no store database at %1").arg(file));
    engine::openSqlite(file, engine::OpenMode::Check);
}

} // namespace tavro::db
