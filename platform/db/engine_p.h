// The engine seam of the table layer: the few operations the cursors, the session
// and the store functions need from an SQL engine, and the pieces of SQL that
// differ between engines (the row identity, the row limit, how a column is kept
// out of an index search). SQLite and PostgreSQL implement it; nothing outside
// platform/db sees it, and nothing above it depends on either dialect. Private
// to the table layer.
#pragma once

#include "platform/db/dictionary.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavro::db::engine {

class Connection;

enum class ColumnType { Null, Integer, Float, Text };

// A prepared statement. SQL is written with ? placeholders, numbered from 1;
// columns from 0. A statement is reset after every use so that no read snapshot
// outlives a call.
class Statement
{
public:
    virtual ~Statement() = default;
    virtual void bindNull(int index) = 0;
    virtual void bindInt(int index, qint64 value) = 0;
    virtual void bindDouble(int index, double value) = 0;
    virtual void bindText(int index, QByteArrayView utf8) = 0;
    // The same for bytes that stay where they are until the statement has been
    // stepped (a row buffer's), which the engine need not copy.
    virtual void bindTextKept(int index, QByteArrayView utf8) { bindText(index, utf8); }
    void bindText(int index, const QString& value)
    {
        bindText(index, QByteArrayView(value.toUtf8()));
    }
    void bind(int index, const QVariant& value);

    // True when a row is available; throws EDatabaseError naming what was done.
    virtual bool step(const char* what) = 0;
    virtual void reset() = 0;

    virtual ColumnType columnType(int column) const = 0;
    virtual qint64 columnInt(int column) const = 0;
    virtual double columnDouble(int column) const = 0;
    // The column as UTF-8 text, valid until the next step or reset.
    virtual QByteArrayView columnBytes(int column) const = 0;
    QString columnText(int column) const { return QString::fromUtf8(columnBytes(column)); }
    // Rows changed by the last write.
    virtual qint64 changes() const = 0;

    const QString& sql() const { return m_sql; }

protected:
    // Engines call this before running a write: it counts the write on its table
    // and lets the fault injector fail it.
    void beforeWrite(const char* what);
    bool writes() const { return m_writes != nullptr; }

private:
    friend class Connection;
    QString m_sql;
    quint64* m_writes = nullptr;    // the written table's counter; null for a read
    quint64* m_untracked = nullptr; // set for a write whose table is not known
};

// A statement taken from a connection's cache; given back when dropped, so that
// the next view asking for the same SQL does not prepare it again.
class StatementHandle
{
public:
    StatementHandle() = default;
    StatementHandle(std::unique_ptr<Statement> statement, std::weak_ptr<Connection> owner)
        : m_statement(std::move(statement))
        , m_owner(std::move(owner))
    {}
    StatementHandle(StatementHandle&&) noexcept = default;
    StatementHandle& operator=(StatementHandle&& other) noexcept
    {
        if (this != &other) {
            release();
            m_statement = std::move(other.m_statement);
            m_owner = std::move(other.m_owner);
        }
        return *this;
    }
    ~StatementHandle() { release(); }

    explicit operator bool() const { return bool(m_statement); }
    Statement* operator->() const { return m_statement.get(); }
    Statement& operator*() const { return *m_statement; }
    void reset() { release(); }

private:
    void release() noexcept;

    std::unique_ptr<Statement> m_statement;
    std::weak_ptr<Connection> m_owner;
};

class Connection : public std::enable_shared_from_this<Connection>
{
public:
    virtual ~Connection() = default;

    // What the connection reaches: the database file, or the server's store.
    virtual QString databaseFile() const = 0;

    // A fresh statement, owned by the caller.
    std::unique_ptr<Statement> prepare(const QString& sql);
    // A statement from the cache of this connection (prepared when none is idle).
    StatementHandle cached(const QString& sql);
    // A statement run once (DDL, transaction control); what says what was being done.
    virtual void exec(const QString& sql, const char* what) = 0;

    // The stored layout of a table (name as stored), or nullopt when it is missing.
    virtual std::optional<TableDef> readTable(const QString& name) = 0;
    // The same, read once per connection: the terminal changes no layout.
    std::optional<TableDef> layoutOf(const QString& name);
    // Every table's layout at once, where that is cheaper than one by one (the
    // server); empty otherwise.
    virtual std::vector<TableDef> readAllTables() { return {}; }
    virtual void createTable(const TableDef& table) = 0;
    virtual bool hasStoreMarker() = 0;
    virtual void writeStoreMarker() = 0;
    // The tables (and views) of the store's database as stored.
    virtual QStringList tableNames() = 0;

    // --- the dialect
    // The stable identity of a row, as SQL.
    virtual QString rowId() const = 0;
    // A column compared in a condition that must not choose the index search.
    virtual QString unindexed(const QString& quotedColumn) const = 0;
    // The row limit clause with its one placeholder.
    virtual QString limit() const { return QStringLiteral(" LIMIT ?"); }
    virtual QString limitOne() const { return QStringLiteral(" LIMIT 1"); }
    // An INSERT of every column given, from which insertedRowId reads the new row.
    virtual QString insertRow(const QString& quotedTable, const QStringList& quotedColumns) const;
    virtual qint64 insertedRowId(Statement& insert) = 0;

    // What the connection last read stands for: equal stamps mean that no
    // connection committed anything in between (nullopt: the engine cannot tell).
    // freshStamp first looks at the state as of now.
    virtual std::optional<quint64> readStamp() { return std::nullopt; }
    virtual std::optional<quint64> freshStamp() { return std::nullopt; }
    // freshStamp when it costs no statement (SQLite inside a transaction).
    virtual std::optional<quint64> cheapStamp() { return std::nullopt; }
    // Rollbacks on this connection (of any level): rows read since its writes may
    // stand for values the rollback undid.
    quint64 rollbacks = 0;

    // Counts the engine's sessions: row locks taken in an earlier one are gone
    // (a server connection that was lost and opened again).
    virtual quint64 sessionEpoch() const { return 0; }

    // Row locks between processes, held by this process.
    virtual bool tryLockRow(const QString& table, qint64 rowId) = 0;
    virtual void unlockRow(const QString& table, qint64 rowId) = 0;
    // Releases a row lock now, or, inside a transaction, when the outermost
    // transaction ends: until then another terminal would read the row's old
    // committed value and write over this one's change.
    void releaseRow(const QString& table, qint64 rowId);
    // Releases the locks of a row this connection deleted, now, with those kept
    // for the transaction: once the delete commits there is no old value to read,
    // and a rollback brings back the value the row had, so the lock guards nothing.
    // A long transaction that deletes what it posted (the reset) keeps no more
    // locks than it has rows still standing.
    void releaseDeletedRow(const QString& table, qint64 rowId);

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
    // Writes no table's counter saw: statements run once and writes whose table
    // is not known. Rows read before one may be stale whatever the counters say.
    quint64 untrackedWrites = 0;
    // The write counter of a table (its stored name without regard to case); the
    // reference stays valid for the connection's life.
    quint64& writesTo(const QString& table) { return m_tableWrites[table.toUpper()]; }

protected:
    virtual std::unique_ptr<Statement> prepareStatement(const QString& sql) = 0;
    virtual void beginTransaction(int level) = 0;
    virtual void commitTransaction(int level) = 0;
    // May be called after the engine itself ended the transaction (a failed statement).
    virtual void rollbackTransaction(int level) = 0;

private:
    friend class StatementHandle;
    void giveBack(std::unique_ptr<Statement> statement) noexcept;
    void releaseKeptRows() noexcept;

    std::map<QString, quint64> m_tableWrites;
    // Locks kept until the transaction ends: the count of each row's.
    std::map<std::pair<QString, qint64>, int> m_keptRows;
    std::map<QString, std::vector<std::unique_ptr<Statement>>> m_idle;
    std::map<QString, TableDef> m_layouts; // by upper-case name
    bool m_layoutsRead = false;
    int m_idleCount = 0;
};

// Existing: a store's file, read and written; Create: a new file; Check: read only,
// nothing written, a store's marker required.
enum class OpenMode { Existing, Create, Check };

// The embedded default engine.
std::shared_ptr<Connection> openSqlite(const QString& databaseFile, OpenMode mode);

// The server engine: conninfo is a libpq connection string; serverFile is the
// tavro.server file it came from, which names the store in messages.
std::shared_ptr<Connection> openPostgres(const QString& conninfo, const QString& serverFile,
                                         OpenMode mode);
// The connection string a tavro.server file holds (its first line that is not
// empty or a # comment).
QString readServerFile(const QString& serverFile);
// A connection string as messages may show it: without its password.
QString shownServer(const QString& conninfo);

// The engine a store file stands for: tavro.server is a server, anything else
// an SQLite database file.
std::shared_ptr<Connection> open(const QString& storeFile, OpenMode mode);

QString quoteIdentifier(const QString& name);

// Statements prepared by every connection of the process so far (for tests of
// the statement cache).
quint64 preparedCount();

} // namespace tavro::db::engine
