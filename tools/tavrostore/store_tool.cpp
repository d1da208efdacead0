// The store tool's operations on the table layer. Part of the store tool.
#include "tools/tavrostore/store_tool.h"

#include "platform/db/db_errors.h"
#include "platform/db/store.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/os/registry.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>

#include <algorithm>

namespace tavro::storetool {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

void setField(TField& field, const QVariant& value)
{
    switch (field.DataType()) {
    case db::FieldType::String:
        field.setAsString(value.toString());
        break;
    case db::FieldType::Float:
    case db::FieldType::Money:
        field.setAsFloat(value.toDouble());
        break;
    case db::FieldType::SmallInt:
        field.setAsInteger(value.toInt());
        break;
    case db::FieldType::Date:
        field.setAsDate(value.toDate());
        break;
    case db::FieldType::Time:
        field.setAsTime(value.toTime());
        break;
    }
}

} // namespace

QList<db::TableDef> tablesWithout(const QStringList& leftOut)
{
    for (const QString& name : leftOut) {
        if (!db::findTable(name))
            throw EStoreToolError(QStringLiteral("The store has no table %1").arg(name));
    }
    QList<db::TableDef> tables;
    for (const db::TableDef& table : db::storeDictionary()) {
        const bool skip = std::any_of(leftOut.begin(), leftOut.end(), [&](const QString& name) {
            return db::findTable(name) == &table;
        });
        if (!skip)
            tables.append(table);
    }
    return tables;
}

bool checkTarget(const QString& dir, bool replace)
{
    const QFileInfo dirInfo(dir);
    if (dirInfo.exists() && !dirInfo.isDir())
        throw EStoreToolError(
            QStringLiteral("%1 is a file, not a directory; nothing was changed").arg(native(dir)));
    bool existing = false;
    for (const char* name : {db::storeFileName, db::serverFileName}) {
        const QString file = QDir(dir).filePath(QString::fromLatin1(name));
        const QFileInfo fileInfo(file);
        if (!fileInfo.exists())
            continue;
        if (!fileInfo.isFile())
            throw EStoreToolError(QStringLiteral("%1 is not a store database; nothing was changed")
                                      .arg(native(file)));
        try {
            db::checkStore(file);
        } catch (const EDatabaseError& error) {
            throw EStoreToolError(
                QStringLiteral("%1 is not a store database (%2); nothing was changed")
                    .arg(native(file), error.Message()));
        }
        existing = true;
    }
    if (existing && !replace)
        throw EStoreToolError(QStringLiteral("%1 already holds a store; give --force to replace it")
                                  .arg(native(dir)));
    return existing;
}

QString createEmptyStore(const QString& dir, const QList<db::TableDef>& tables, bool replace,
                         const QString& server)
{
    const bool existing = checkTarget(dir, replace);
    const db::ExistingStore mode
        = existing || replace ? db::ExistingStore::Replace : db::ExistingStore::Refuse;
    try {
        if (!server.isEmpty())
            return db::createServerStore(dir, server, tables, mode);
        return db::createStore(dir, tables, mode);
    } catch (const EDatabaseError& error) {
        throw EStoreToolError(
            QStringLiteral("Cannot create the store in %1: %2").arg(native(dir), error.Message()));
    }
}

QList<LoadedTable> createDemoStore(const QString& dir, const QString& dataDir, bool replace,
                                   const QString& server)
{
    const QList<DemoFile> files = demoFiles(dataDir);
    // Bad data stops before an existing store is touched: when one may be
    // replaced, every file is read and checked first, a row at a time, then read
    // again as it is loaded. A new store is loaded as the files are read, and
    // removed again when a row is bad.
    if (replace) {
        for (const DemoFile& file : files) {
            DemoFileReader reader(file.path);
            DemoRow row;
            while (reader.next(row)) {
            }
        }
    }
    const bool madeDir = !QFileInfo::exists(dir);
    createEmptyStore(dir, db::storeDictionary(), replace, server);
    try {
        return loadDemoData(dir, files);
    } catch (...) {
        if (!replace) {
            try {
                db::dropStore(dir);
            } catch (const Exception&) {
                // The message of what went wrong first matters more.
            }
            if (madeDir)
                QDir(dir).removeRecursively();
        }
        throw;
    }
}

QList<LoadedTable> loadDemoData(const QString& dir, const QList<DemoFile>& files)
{
    QList<LoadedTable> loaded;
    TtbSession session;
    try {
        TtbTransaction transaction(session);
        for (const DemoFile& file : files) {
            TtbTable table;
            table.setSession(&session);
            table.setDatabaseName(dir);
            table.setTableName(file.table->name);
            table.Open();
            DemoFileReader reader(file.path);
            DemoRow row;
            int rows = 0;
            while (reader.next(row)) {
                try {
                    table.Append();
                    for (const DemoValue& value : row.values)
                        setField(table.FieldByName(value.field->name), value.value);
                    table.Post();
                } catch (const Exception& error) {
                    throw EStoreToolError(QStringLiteral("%1:%2: %3")
                                              .arg(native(file.path))
                                              .arg(row.line)
                                              .arg(error.Message()));
                }
                ++rows;
            }
            table.Close();
            loaded.append({file.table->name, rows});
        }
        transaction.Commit();
    } catch (const EStoreToolError&) {
        throw;
    } catch (const EDemoDataError&) {
        throw; // names its file and line already
    } catch (const Exception& error) {
        throw EStoreToolError(QStringLiteral("Cannot load the demo data into %1: %2")
                                  .arg(native(dir), error.Message()));
    }
    return loaded;
}

void registerStore(const QString& dir)
{
    os::writeMachineValue(QStringLiteral("\\Software\\Titan\\Btrieve\\Aliases\\Tavro"),
                          QStringLiteral("PhysicalName"), QDir(dir).absolutePath());
}

} // namespace tavro::storetool
