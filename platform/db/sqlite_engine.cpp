// The SQLite implementation of the engine seam: connections in WAL mode with a
// busy timeout, cached-statement friendly wrappers, the stored layout read back
// from the schema, and record locks on the lock file beside the database. Part
// of the table layer; the only code that includes <sqlite3.h>.
#include "platform/db/engine_p.h"

#include "platform/db/db_errors.h"
#include "platform/db/fault_injector.h"
#include "platform/db/record_locks.h"
#include "platform/db/sqlite_memory_p.h"
#include "platform/rtl/moment.h"

#include <QHash>
#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <atomic>
#include <map>
#include <optional>

#include <sqlite3.h>

namespace tavro::db::engine {

namespace {

QString columnTypeFor(const FieldDef& field)
{
    switch (field.type) {
    case FieldType::String:
        return QStringLiteral("CHAR(%1)").arg(field.size);
    case FieldType::Float:
        return QStringLiteral("FLOAT");
    case FieldType::Money:
        return QStringLiteral("FLOAT MONEY");
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Time:
        return QStringLiteral("TIME");
    case FieldType::SmallInt:
        return QStringLiteral("SMALLINT");
    }
    Q_UNREACHABLE();
}

std::optional<FieldDef> fieldFromColumnType(const QString& name, const QString& declaredType)
{
    static const QRegularExpression charType(QStringLiteral("^CHAR\\s*\\(\\s*(\\d+)\\s*\\)$"));
    const QString type = declaredType.trimmed().toUpper();
    FieldDef field;
    field.name = name;
    if (const auto match = charType.match(type); match.hasMatch()) {
        field.type = FieldType::String;
        field.size = match.captured(1).toInt();
        if (field.size <= 0)
            return std::nullopt;
    } else if (type == QLatin1String("FLOAT")) {
        field.type = FieldType::Float;
    } else if (type == QLatin1String("FLOAT MONEY")) {
        field.type = FieldType::Money;
    } else if (type == QLatin1String("DATE")) {
        field.type = FieldType::Date;
    } else if (type == QLatin1String("TIME")) {
        field.type = FieldType::Time;
    } else if (type == QLatin1String("SMALLINT")) {
        field.type = FieldType::SmallInt;
    } else {
        return std::nullopt;
    }
    return field;
}

constexpr int busyTimeoutMs = 5000;
constexpr char markerTable[] = "tavro_store";

QString lastError(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

[[noreturn]] void fail(sqlite3* db, const char* what)
{
    throw EDatabaseError(QStringLiteral("%1: %2").arg(QLatin1String(what), lastError(db)));
}

// What a connection does before each statement runs (SqliteConnection).
class StepObserver
{
public:
    virtual void beforeStep(bool write) = 0;

protected:
    ~StepObserver() = default;
};

class SqliteStatement final : public Statement
{
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt, StepObserver* observer)
        : m_db(db)
        , m_stmt(stmt)
        , m_observer(observer)
    {}
    // Transaction statements run as they are.
    void unobserved() { m_observer = nullptr; }
    ~SqliteStatement() override { sqlite3_finalize(m_stmt); }

    void bindNull(int index) override { check(sqlite3_bind_null(m_stmt, index)); }
    void bindInt(int index, qint64 value) override
    {
        check(sqlite3_bind_int64(m_stmt, index, value));
    }
    void bindDouble(int index, double value) override
    {
        check(sqlite3_bind_double(m_stmt, index, value));
    }
    void bindText(int index, QByteArrayView utf8) override
    {
        // An empty text is '' (the stored blank), never NULL.
        check(sqlite3_bind_text(m_stmt, index, utf8.data() ? utf8.data() : "", int(utf8.size()),
                                SQLITE_TRANSIENT));
    }
    void bindTextKept(int index, QByteArrayView utf8) override
    {
        check(sqlite3_bind_text(m_stmt, index, utf8.data() ? utf8.data() : "", int(utf8.size()),
                                SQLITE_STATIC));
    }

    bool step(const char* what) override
    {
        if (!m_stepped) {
            if (m_observer)
                m_observer->beforeStep(writes());
            m_stepped = true;
            beforeWrite(what);
        }
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        const QString message = lastError(m_db);
        sqlite3_reset(m_stmt);
        throw EDatabaseError(QStringLiteral("%1: %2").arg(QLatin1String(what), message));
    }
    // Every use binds every parameter again, so the old ones need no clearing.
    void reset() override
    {
        m_stepped = false;
        sqlite3_reset(m_stmt);
    }

    ColumnType columnType(int column) const override
    {
        switch (sqlite3_column_type(m_stmt, column)) {
        case SQLITE_NULL:
            return ColumnType::Null;
        case SQLITE_INTEGER:
            return ColumnType::Integer;
        case SQLITE_FLOAT:
            return ColumnType::Float;
        default:
            return ColumnType::Text;
        }
    }
    qint64 columnInt(int column) const override { return sqlite3_column_int64(m_stmt, column); }
    double columnDouble(int column) const override { return sqlite3_column_double(m_stmt, column); }
    QByteArrayView columnBytes(int column) const override
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return text ? QByteArrayView(text, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
    }
    qint64 changes() const override { return sqlite3_changes64(m_db); }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            fail(m_db, "Binding a parameter");
    }

    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
    StepObserver* m_observer;
    bool m_stepped = false; // a write counts once, however many rows it steps
};

class SqliteConnection final : public Connection, private StepObserver
{
public:
    SqliteConnection(sqlite3* db, QString file)
        : m_db(db)
        , m_file(std::move(file))
        , m_listener(tavro::rtl::addMomentEndListener([this](quint64 moment) {
            if (m_readMoment.load(std::memory_order_relaxed) == moment)
                endRead();
        }))
    {}
    ~SqliteConnection() override
    {
        tavro::rtl::removeMomentEndListener(m_listener);
        if (depth > 0)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_db);
    }

    QString databaseFile() const override { return m_file; }

    std::unique_ptr<Statement> prepareStatement(const QString& sql) override
    {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                               &stmt, nullptr)
            != SQLITE_OK) {
            throw EDatabaseError(
                QStringLiteral("Preparing a query on %1: %2").arg(m_file, lastError(m_db)));
        }
        return std::make_unique<SqliteStatement>(m_db, stmt, static_cast<StepObserver*>(this));
    }

    void exec(const QString& sql, const char* what) override
    {
        endRead();
        ++generation;
        ++untrackedWrites;
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = error ? QString::fromUtf8(error) : lastError(m_db);
            sqlite3_free(error);
            throw EDatabaseError(QStringLiteral("%1: %2").arg(QLatin1String(what), message));
        }
    }

    QString rowId() const override { return QStringLiteral("rowid"); }
    // A unary plus keeps SQLite from seeking the index on that comparison.
    QString unindexed(const QString& quotedColumn) const override
    {
        return QLatin1Char('+') + quotedColumn;
    }
    qint64 insertedRowId(Statement&) override { return sqlite3_last_insert_rowid(m_db); }

    // Stamps count the commits of other connections. The pager's data version
    // moves with every commit to the file, this connection's own included; a
    // commit of its own that only wrote what the views' write counters saw moves
    // no stamp, so the rows read before it still stand for what is stored.
    std::optional<quint64> readStamp() override
    {
        const std::optional<unsigned int> version = dataVersion();
        if (!version)
            return std::nullopt;
        if (*version != m_seenVersion) {
            m_seenVersion = *version;
            ++m_stamp;
        }
        return m_stamp;
    }
    // Prepared with the connection, like the views' statements, kept for its life.
    void prepareVersionQuery() { m_touch = prepare(QStringLiteral("PRAGMA data_version")); }
    std::optional<quint64> cheapStamp() override
    {
        if (depth > 0)
            return readStamp();
        return std::nullopt;
    }
    std::optional<quint64> freshStamp() override
    {
        // Inside a transaction this connection holds the write lock (BEGIN
        // IMMEDIATE, which also brought the version up to date): nobody else can
        // commit until it ends.
        if (depth > 0)
            return readStamp();
        // A moment's read already stands on the store as of its first statement;
        // otherwise the version is asked (which begins that read in a moment).
        const quint64 moment = tavro::rtl::currentMoment();
        if (!m_readOpen || moment == 0 || moment != m_readMoment.load(std::memory_order_relaxed)) {
            m_touch->step("Reading the store's version");
            m_touch->reset();
        }
        return readStamp();
    }

    std::optional<TableDef> readTable(const QString& name) override
    {
        auto found = prepare(QStringLiteral(
            "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
        found->bindText(1, name);
        if (!found->step("Looking up a table")) {
            found->reset();
            return std::nullopt;
        }
        TableDef def;
        def.name = found->columnText(0);
        found->reset();

        auto columns = prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"));
        columns->bindText(1, def.name);
        while (columns->step("Reading a table's columns")) {
            const QString column = columns->columnText(0);
            const QString type = columns->columnText(1);
            auto field = fieldFromColumnType(column, type);
            if (!field) {
                columns->reset();
                throw EDatabaseError(
                    QStringLiteral("Table %1 in %2: column %3 has the type \"%4\", which the "
                                   "table layer does not know")
                        .arg(def.name, m_file, column, type));
            }
            def.fields.append(*field);
        }
        columns->reset();

        // Creation order: the order the definitions declared them.
        auto indexes = prepare(QStringLiteral(
            "SELECT s.name, l.\"unique\" FROM sqlite_schema s JOIN pragma_index_list(?1) l "
            "ON l.name = s.name WHERE s.type = 'index' AND l.origin = 'c' ORDER BY s.rowid"));
        indexes->bindText(1, def.name);
        const QString prefix = def.name + QLatin1Char('/');
        while (indexes->step("Reading a table's indexes")) {
            IndexDef index;
            const QString stored = indexes->columnText(0);
            index.name = stored.startsWith(prefix, Qt::CaseInsensitive) ? stored.mid(prefix.size())
                                                                        : stored;
            index.unique = indexes->columnInt(1) != 0;
            auto info
                = prepare(QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
            info->bindText(1, stored);
            while (info->step("Reading an index's fields"))
                index.fields.append(info->columnText(0));
            info->reset();
            def.indexes.append(index);
        }
        indexes->reset();
        return def;
    }

    void createTable(const TableDef& table) override
    {
        QStringList columns;
        for (const FieldDef& field : table.fields) {
            const bool text = field.type == FieldType::String || field.type == FieldType::Date
                              || field.type == FieldType::Time;
            columns << QStringLiteral("%1 %2 NOT NULL DEFAULT %3")
                           .arg(quoteIdentifier(field.name), columnTypeFor(field),
                                text ? QStringLiteral("''") : QStringLiteral("0"));
        }
        exec(QStringLiteral("CREATE TABLE %1 (%2)")
                 .arg(quoteIdentifier(table.name), columns.join(QStringLiteral(", "))),
             "Creating a table");
        for (const IndexDef& index : table.indexes) {
            QStringList fields;
            for (const QString& field : index.fields)
                fields << quoteIdentifier(field);
            exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                     .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
                          quoteIdentifier(table.name + QLatin1Char('/') + index.name),
                          quoteIdentifier(table.name), fields.join(QStringLiteral(", "))),
                 "Creating an index");
        }
    }

    bool hasStoreMarker() override
    {
        auto marker
            = prepare(QStringLiteral(
                          "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = '%1'")
                          .arg(QLatin1String(markerTable)));
        const bool found = marker->step("Checking the store") && marker->columnInt(0) > 0;
        marker->reset();
        return found;
    }

    QStringList tableNames() override
    {
        auto tables = prepare(QStringLiteral(
            "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') ORDER BY name"));
        QStringList names;
        while (tables->step("Listing the tables"))
            names << tables->columnText(0);
        tables->reset();
        return names;
    }

    void writeStoreMarker() override
    {
        exec(QStringLiteral("CREATE TABLE %1 (key TEXT PRIMARY KEY, value TEXT NOT NULL); "
                            "INSERT INTO %1 VALUES ('format', '1')")
                 .arg(QLatin1String(markerTable)),
             "Marking the store");
    }

    bool tryLockRow(const QString& table, qint64 rowId) override
    {
        if (!locks()->tryLock(table.toUpper(), rowId))
            return false;
        // What is read under the lock must be what was last committed (inside a
        // transaction it is: nobody else can commit).
        if (depth == 0)
            endRead();
        return true;
    }
    void unlockRow(const QString& table, qint64 rowId) override
    {
        locks()->unlock(table.toUpper(), rowId);
    }

protected:
    void beginTransaction(int level) override
    {
        ++generation;
        if (level == 1) {
            endRead();
            control(m_begin, "BEGIN IMMEDIATE", "Starting a transaction");
            m_untrackedAtBegin = untrackedWrites;
        } else {
            control(savepoint(level).begin, "Starting a nested transaction");
        }
    }
    void commitTransaction(int level) override
    {
        ++generation;
        if (level != 1) {
            control(savepoint(level).release, "Committing a nested transaction");
            return;
        }
        // Inside the transaction nobody else can commit: what the version says now
        // is all that others committed before ours.
        readStamp();
        control(m_commit, "COMMIT", "Committing a transaction");
        // The version moved by our commit alone (no read has begun since).
        if (untrackedWrites == m_untrackedAtBegin) {
            if (const std::optional<unsigned int> version = dataVersion())
                m_seenVersion = *version;
        }
    }
    void rollbackTransaction(int level) override
    {
        if (level == 1) {
            // A failed statement may already have ended the transaction.
            if (!sqlite3_get_autocommit(m_db))
                exec(QStringLiteral("ROLLBACK"), "Rolling back a transaction");
        } else {
            exec(QStringLiteral("ROLLBACK TO tavro_%1; RELEASE tavro_%1").arg(level),
                 "Rolling back a nested transaction");
        }
    }

private:
    // Inside a moment the reads outside transactions share one read transaction,
    // begun by the first of them: the store as of that read, for the rest of the
    // moment, in one snapshot instead of one for each statement. A write, a row
    // lock (what is read under it must be the latest), a transaction, or the
    // moment's end ends it.
    void beforeStep(bool write) override
    {
        if (depth > 0)
            return;
        const quint64 moment = tavro::rtl::currentMoment();
        if (m_readOpen && (write || moment != m_readMoment.load(std::memory_order_relaxed)))
            endRead();
        if (m_readOpen || write || moment == 0 || !sqlite3_get_autocommit(m_db))
            return;
        control(m_readBegin, "BEGIN", "Starting a read");
        m_readOpen = true;
        m_readMoment.store(moment, std::memory_order_relaxed);
    }
    // Also run when a moment ends, from its destructor: it never throws.
    void endRead() noexcept
    {
        if (!m_readOpen)
            return;
        m_readOpen = false;
        m_readMoment.store(0, std::memory_order_relaxed);
        // A failed statement may have ended it already.
        if (sqlite3_get_autocommit(m_db))
            return;
        try {
            control(m_readEnd, "COMMIT", "Ending a read");
        } catch (...) {
            // Nothing was written in it: dropping it loses nothing.
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }

    struct Savepoint
    {
        std::unique_ptr<Statement> begin, release;
    };

    std::optional<unsigned int> dataVersion()
    {
        unsigned int version = 0;
        if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
            return std::nullopt;
        return version;
    }
    // Transaction statements are kept: preparing one costs more than running it.
    void control(std::unique_ptr<Statement>& kept, const char* sql, const char* what)
    {
        if (!kept) {
            kept = prepare(QString::fromLatin1(sql));
            static_cast<SqliteStatement&>(*kept).unobserved();
        }
        control(kept, what);
    }
    static void control(std::unique_ptr<Statement>& kept, const char* what)
    {
        kept->step(what);
        kept->reset();
    }
    Savepoint& savepoint(int level)
    {
        Savepoint& kept = m_savepoints[level];
        if (!kept.begin) {
            kept.begin = prepare(QStringLiteral("SAVEPOINT tavro_%1").arg(level));
            kept.release = prepare(QStringLiteral("RELEASE tavro_%1").arg(level));
            static_cast<SqliteStatement&>(*kept.begin).unobserved();
            static_cast<SqliteStatement&>(*kept.release).unobserved();
        }
        return kept;
    }

    RecordLockFile* locks()
    {
        if (!m_locks)
            m_locks = RecordLockFile::forDatabase(m_file);
        return m_locks.get();
    }

    sqlite3* m_db;
    QString m_file;
    std::shared_ptr<RecordLockFile> m_locks;
    std::unique_ptr<Statement> m_touch;
    std::unique_ptr<Statement> m_begin, m_commit, m_readBegin, m_readEnd;
    bool m_readOpen = false;
    std::atomic<quint64> m_readMoment{0};
    int m_listener = 0;
    std::map<int, Savepoint> m_savepoints;
    unsigned int m_seenVersion = 0;
    quint64 m_stamp = 0;
    quint64 m_untrackedAtBegin = 0;
};

} // namespace

std::shared_ptr<Connection> openSqlite(const QString& databaseFile, OpenMode mode)
{
    // No memory statistics: they put a mutex around every allocation. Only takes
    // effect before SQLite's first use in the process.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        useSmallBlockMemory();
        return true;
    }();
    Q_UNUSED(configured);
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::Check)
        flags |= SQLITE_OPEN_READONLY;
    else
        flags |= SQLITE_OPEN_READWRITE | (mode == OpenMode::Create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(databaseFile.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? lastError(db) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw EDatabaseError(
            QStringLiteral("Opening the store database %1: %2").arg(databaseFile, message));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // Where the engine has lookaside memory, the records of the wide tables are
    // built there rather than in the allocator.
    sqlite3_db_config(db, SQLITE_DBCONFIG_LOOKASIDE, nullptr, 2048, 256);
    auto connection = std::make_shared<SqliteConnection>(db, databaseFile);
    const QByteArray what
        = QStringLiteral("Opening the store database %1").arg(databaseFile).toUtf8();
    // Reading the schema first turns a file of garbage into a clear error, and a
    // foreign database is refused before anything is written to it.
    connection->exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"), what.constData());
    connection->prepareVersionQuery();
    if (mode != OpenMode::Create && !connection->hasStoreMarker())
        throw EDatabaseError(QStringLiteral("%1 is not a store database: it holds no store marker")
                                 .arg(databaseFile));
    if (mode != OpenMode::Check)
        connection->exec(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; "
                                        "PRAGMA cache_size = -32768"),
                         what.constData());
    return connection;
}

} // namespace tavro::db::engine
