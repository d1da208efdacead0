// The engine seam of the table layer: the few operations the cursors, the session
// and the store functions need from an SQL engine. SQLite implements it; nothing
// outside platform/db sees it. Private to the table layer.
#pragma once

#include "platform/db/dictionary.h"

#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavro::db::engine {

// A prepared statement. Parameters are numbered from 1, columns from 0. A
// statement is reset after every use so that no read snapshot outlives a call.
class Statement
{
public:
    virtual ~Statement() = default;
    virtual void bindNull(int index) = 0;
    virtual void bindInt(int index, qint64 value) = 0;
    virtual void bindDouble(int index, double value) = 0;
    virtual void bindText(int index, const QString& value) = 0;
    void bind(int index, const QVariant& value);

    // True when a row is available; throws EDatabaseError naming what was done.
    virtual bool step(const char* what) = 0;
    virtual void reset() = 0;

    virtual bool columnIsNull(int column) const = 0;
    virtual qint64 columnInt(int column) const = 0;
    virtual double columnDouble(int column) const = 0;
    virtual QString columnText(int column) const = 0;
};

class Connection
{
public:
    virtual ~Connection() = default;

    virtual QString databaseFile() const = 0;
    virtual std::unique_ptr<Statement> prepare(const QString& sql) = 0;
    // A statement run once (DDL, transaction control); what says what was being done.
    virtual void exec(const QString& sql, const char* what) = 0;
    virtual qint64 lastInsertRowId() const = 0;
    virtual int changes() const = 0;

    // The stored layout of a table (name as stored), or nullopt when it is missing.
    virtual std::optional<TableDef> readTable(const QString& name) = 0;
    virtual void createTable(const TableDef& table) = 0;
    virtual bool hasStoreMarker() = 0;
    virtual void writeStoreMarker() = 0;

    // Row locks between processes, held by this process.
    virtual bool tryLockRow(const QString& table, qint64 rowId) = 0;
    virtual void unlockRow(const QString& table, qint64 rowId) = 0;
    // Releases a row lock now, or, inside a transaction, when the outermost
    // transaction ends: until then another terminal would read the row's old
    // committed value and write over this one's change.
    void releaseRow(const QString& table, qint64 rowId);

    // Transactions: level 1 is the transaction, deeper levels are savepoints.
    // Ending level 1 either way also releases the row locks kept for it.
    void beginLevel(int level);
    void commitLevel(int level);
    void rollbackLevel(int level);
    int depth = 0;
    // Counts transaction ends and other statements run once on this connection,
    // which may change any table; writes count per table in writesTo. Rows read
    // ahead are dropped once either of their counters moved.
    quint64 generation = 0;
    // The write counter of a table (its stored name without regard to case); the
    // reference stays valid for the connection's life.
    quint64& writesTo(const QString& table) { return m_tableWrites[table.toUpper()]; }

protected:
    virtual void beginTransaction(int level) = 0;
    virtual void commitTransaction(int level) = 0;
    // May be called after the engine itself ended the transaction (a failed statement).
    virtual void rollbackTransaction(int level) = 0;

private:
    void releaseKeptRows() noexcept;

    std::map<QString, quint64> m_tableWrites;
    std::vector<std::pair<QString, qint64>> m_keptRows;
};

// Existing: a store's file, read and written; Create: a new file; Check: read only,
// nothing written, a store's marker required.
enum class OpenMode { Existing, Create, Check };

// The embedded default engine.
std::shared_ptr<Connection> openSqlite(const QString& databaseFile, OpenMode mode);

QString quoteIdentifier(const QString& name);
QString columnTypeFor(const FieldDef& field);
// nullopt: a declared type the layer does not know.
std::optional<FieldDef> fieldFromColumnType(const QString& name, const QString& declaredType);

} // namespace tavro::db::engine
