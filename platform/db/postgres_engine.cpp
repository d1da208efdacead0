// The PostgreSQL implementation of the engine seam, for stores whose registers
// are separate machines sharing one server: a libpq session per connection,
// statements prepared on the server with binary results, the row identity as a
// column of its own, record locks as session advisory locks (the server drops
// them with the session of a terminal that dies), and a session that is lost in
// the middle of a unit failing that unit whole and being opened again by the
// next action. Part of the table layer; the only code that includes <libpq-fe.h>.
#include "platform/db/engine_p.h"

#include "platform/db/db_errors.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <libpq-fe.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>

namespace tavro::db::engine {

namespace {

constexpr Oid boolOid = 16;
constexpr Oid int8Oid = 20;
constexpr Oid int2Oid = 21;
constexpr Oid int4Oid = 23;
constexpr Oid float4Oid = 700;
constexpr Oid float8Oid = 701;

constexpr char markerTable[] = "tavro_store";
constexpr char rowColumn[] = "tavro_row";

// What a column's comment says the field is, where its SQL type does not.
constexpr char moneyComment[] = "money";
constexpr char dateComment[] = "date";
constexpr char timeComment[] = "time";

QString trimmedMessage(const char* text)
{
    return QString::fromUtf8(text ? text : "").trimmed();
}

// The connection string with its password left out: what messages may show.
QString shownConninfo(const QString& conninfo)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (!options) {
        PQfreemem(error);
        return QStringLiteral("(a connection string that does not parse)");
    }
    QStringList parts;
    for (PQconninfoOption* option = options; option->keyword; ++option) {
        if (!option->val || !*option->val)
            continue;
        const QByteArray keyword(option->keyword);
        if (keyword == "host" || keyword == "hostaddr" || keyword == "port" || keyword == "dbname"
            || keyword == "user" || keyword == "options")
            parts << QStringLiteral("%1=%2").arg(QLatin1String(keyword),
                                                 QString::fromUtf8(option->val));
    }
    PQconninfoFree(options);
    return parts.isEmpty() ? QStringLiteral("the default server") : parts.join(QLatin1Char(' '));
}

quint64 readBigEndian(const char* data, int bytes)
{
    quint64 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | quint8(data[i]);
    return value;
}

// ? placeholders as $1, $2, ...; quoted text and identifiers are left alone.
QByteArray numberedPlaceholders(const QString& sql, int& count)
{
    const QByteArray in = sql.toUtf8();
    QByteArray out;
    out.reserve(in.size() + 16);
    count = 0;
    char quote = 0;
    for (const char c : in) {
        if (quote) {
            if (c == quote)
                quote = 0;
            out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c == '?') {
            out += '$';
            out += QByteArray::number(++count);
        } else {
            out += c;
        }
    }
    return out;
}

// The server session, shared by a connection and its statements. A session that
// was lost is opened again (epoch moves on) only between transactions.
struct PgLink
{
    PGconn* conn = nullptr;
    QString conninfo; // as given; may hold a password, so it is never shown
    QString shown;
    quint64 epoch = 1;
    bool lost = false;
    bool closing = false;
    int names = 0;
    // Opens a lost session again when that is allowed (set by the connection).
    std::function<void(const char*)> revive;

    ~PgLink()
    {
        if (conn)
            PQfinish(conn);
    }

    [[noreturn]] void throwLost(const char* what)
    {
        lost = true;
        throw EDatabaseError(
            QStringLiteral("%1: the connection to the store's server (%2) was lost "
                           "(%3). Nothing of it was stored; the next action "
                           "connects again.")
                .arg(QLatin1String(what), shown, trimmedMessage(conn ? PQerrorMessage(conn) : "")));
    }

    // Throws the error of a failed result (and clears it).
    // The session is gone: the client lost the connection, or the server said it
    // is ending it (connection exceptions, an administrator's or a crash's
    // shutdown), or a failure came with no code from the server at all.
    bool sessionGone(const PGresult* result) const
    {
        if (!conn || PQstatus(conn) == CONNECTION_BAD || !result)
            return true;
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        if (!state)
            return true;
        const QByteArray code(state);
        return code.startsWith("08") || code.startsWith("57P");
    }

    [[noreturn]] void fail(PGresult* result, const char* what)
    {
        if (sessionGone(result)) {
            PQclear(result);
            throwLost(what);
        }
        QString message
            = trimmedMessage(result ? PQresultErrorMessage(result) : PQerrorMessage(conn));
        if (message.startsWith(QLatin1String("ERROR:")))
            message = message.mid(6).trimmed();
        PQclear(result);
        throw EDatabaseError(QStringLiteral("%1: %2").arg(QLatin1String(what), message));
    }

    PGresult* exec(const QByteArray& sql, const char* what)
    {
        PGresult* result = PQexec(conn, sql.constData());
        const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            fail(result, what);
        return result;
    }

    void connect()
    {
        // The string's own settings win over these defaults.
        const QByteArray info = conninfo.toUtf8();
        const char* keywords[]
            = {"connect_timeout", "client_encoding", "application_name", "dbname", nullptr};
        const char* values[] = {"5", "UTF8", "tavro", info.constData(), nullptr};
        PGconn* fresh = PQconnectdbParams(keywords, values, 1);
        if (!fresh || PQstatus(fresh) != CONNECTION_OK) {
            const QString message = trimmedMessage(fresh ? PQerrorMessage(fresh) : "out of memory");
            if (fresh)
                PQfinish(fresh);
            throw EDatabaseError(
                QStringLiteral("Cannot reach the store's server (%1): %2").arg(shown, message));
        }
        if (conn)
            PQfinish(conn);
        conn = fresh;
        lost = false;
        // Notices (a cascade dropped, a session ending) are not the operator's.
        PQsetNoticeProcessor(
            conn, [](void*, const char*) {}, nullptr);
        // A row another transaction holds is waited for a few seconds, as the
        // embedded engine's busy timeout does; then the statement fails.
        PQclear(exec("SET lock_timeout = '5s'; SET client_min_messages = warning",
                     "Opening the store's session"));
    }
};

class PgStatement final : public Statement
{
public:
    PgStatement(std::shared_ptr<PgLink> link, const QString& sql)
        : m_link(std::move(link))
    {
        m_sql = numberedPlaceholders(sql, m_count);
        m_reads = sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
        m_values.resize(size_t(m_count));
        m_types.assign(size_t(m_count), 0);
        m_null.assign(size_t(m_count), true);
    }
    ~PgStatement() override
    {
        clearResult();
        if (m_link->closing || m_link->lost || !m_link->conn)
            return;
        for (const auto& [types, name] : m_prepared) {
            if (name.first == m_link->epoch)
                PQclear(PQexec(m_link->conn, ("DEALLOCATE " + name.second).constData()));
        }
    }

    void bindNull(int index) override { set(index, 0, QByteArray(), true); }
    void bindInt(int index, qint64 value) override
    {
        set(index, int8Oid, QByteArray::number(value), false);
    }
    void bindDouble(int index, double value) override
    {
        // Seventeen digits give the double back exactly.
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value);
        set(index, float8Oid, QByteArray(text), false);
    }
    void bindText(int index, QByteArrayView utf8) override
    {
        set(index, 0, utf8.toByteArray(), false);
    }

    bool step(const char* what) override
    {
        if (!m_result) {
            beforeWrite(what);
            execute(what);
        }
        ++m_row;
        m_scratch.clear();
        return m_row < m_rows;
    }
    void reset() override
    {
        clearResult();
        m_null.assign(size_t(m_count), true);
        m_types.assign(size_t(m_count), 0);
    }

    ColumnType columnType(int column) const override
    {
        if (PQgetisnull(m_result, m_row, column))
            return ColumnType::Null;
        switch (PQftype(m_result, column)) {
        case float4Oid:
        case float8Oid:
            return ColumnType::Float;
        case int2Oid:
        case int4Oid:
        case int8Oid:
        case boolOid:
            return ColumnType::Integer;
        default:
            return ColumnType::Text;
        }
    }
    qint64 columnInt(int column) const override
    {
        const char* data = PQgetvalue(m_result, m_row, column);
        switch (PQftype(m_result, column)) {
        case int2Oid:
            return qint16(readBigEndian(data, 2));
        case int4Oid:
            return qint32(readBigEndian(data, 4));
        case int8Oid:
            return qint64(readBigEndian(data, 8));
        case boolOid:
            return data[0] ? 1 : 0;
        case float4Oid:
        case float8Oid:
            return std::llround(columnDouble(column));
        default:
            return QByteArray(data, PQgetlength(m_result, m_row, column)).toLongLong();
        }
    }
    double columnDouble(int column) const override
    {
        const char* data = PQgetvalue(m_result, m_row, column);
        switch (PQftype(m_result, column)) {
        case float8Oid: {
            const quint64 bits = readBigEndian(data, 8);
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case float4Oid: {
            const quint32 bits = quint32(readBigEndian(data, 4));
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case int2Oid:
        case int4Oid:
        case int8Oid:
        case boolOid:
            return double(columnInt(column));
        default:
            return QByteArray(data, PQgetlength(m_result, m_row, column)).toDouble();
        }
    }
    QByteArrayView columnBytes(int column) const override
    {
        if (PQgetisnull(m_result, m_row, column))
            return {};
        if (columnType(column) == ColumnType::Text)
            return QByteArrayView(PQgetvalue(m_result, m_row, column),
                                  PQgetlength(m_result, m_row, column));
        // A number as text, kept until the next step.
        QByteArray& text = m_scratch[column];
        text = columnType(column) == ColumnType::Float
                   ? QByteArray::number(columnDouble(column), 'g', 17)
                   : QByteArray::number(columnInt(column));
        return text;
    }
    qint64 changes() const override { return m_changes; }

private:
    void set(int index, Oid type, QByteArray value, bool null)
    {
        if (index < 1 || index > m_count)
            throw EDatabaseError(QStringLiteral("Binding a parameter: column index out of range"));
        m_types[size_t(index - 1)] = type;
        m_values[size_t(index - 1)] = std::move(value);
        m_null[size_t(index - 1)] = null;
    }

    void clearResult()
    {
        if (m_result)
            PQclear(m_result);
        m_result = nullptr;
        m_row = -1;
        m_rows = 0;
    }

    // Prepared once per session and per set of parameter types (a text has no
    // type, so the server takes the column's).
    const QByteArray& preparedName(const char* what)
    {
        auto& entry = m_prepared[m_types];
        if (entry.first != m_link->epoch) {
            const QByteArray name = "tavro_" + QByteArray::number(++m_link->names);
            PGresult* result = PQprepare(m_link->conn, name.constData(), m_sql.constData(), m_count,
                                         m_types.data());
            if (!result || PQresultStatus(result) != PGRES_COMMAND_OK)
                m_link->fail(result, what);
            PQclear(result);
            entry = {m_link->epoch, name};
        }
        return entry.second;
    }

    void execute(const char* what)
    {
        if (m_link->lost) {
            if (!m_link->revive || m_link->closing)
                m_link->throwLost(what);
            m_link->revive(what);
        }
        try {
            executeOnce(what);
        } catch (const EDatabaseError&) {
            // A session the server dropped while it sat idle (restarted between
            // two units) is only found by the next statement: a read runs again
            // on a new session. A write may have been done before the session
            // went, and inside a transaction the unit is over (revive says so).
            if (!m_reads || !m_link->lost || !m_link->revive || m_link->closing)
                throw;
            m_link->revive(what);
            executeOnce(what);
        }
    }

    void executeOnce(const char* what)
    {
        const QByteArray& name = preparedName(what);
        std::vector<const char*> values(static_cast<size_t>(m_count));
        std::vector<int> lengths(static_cast<size_t>(m_count));
        for (int i = 0; i < m_count; ++i) {
            values[size_t(i)] = m_null[size_t(i)] ? nullptr : m_values[size_t(i)].constData();
            lengths[size_t(i)] = int(m_values[size_t(i)].size());
        }
        PGresult* result = PQexecPrepared(m_link->conn, name.constData(), m_count, values.data(),
                                          lengths.data(), nullptr, 1);
        const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            m_link->fail(result, what);
        m_result = result;
        m_rows = PQntuples(result);
        m_row = -1;
        const char* tuples = PQcmdTuples(result);
        m_changes = tuples && *tuples ? QByteArray(tuples).toLongLong() : 0;
    }

    std::shared_ptr<PgLink> m_link;
    QByteArray m_sql;
    bool m_reads = false; // writes nothing (a lock taken is the session's, and goes with it)
    int m_count = 0;
    std::vector<QByteArray> m_values;
    std::vector<Oid> m_types;
    std::vector<bool> m_null;
    std::map<std::vector<Oid>, std::pair<quint64, QByteArray>> m_prepared;
    PGresult* m_result = nullptr;
    int m_row = -1;
    int m_rows = 0;
    qint64 m_changes = 0;
    mutable std::map<int, QByteArray> m_scratch;
};

class PgConnection final : public Connection
{
public:
    PgConnection(std::shared_ptr<PgLink> link, QString file)
        : m_link(std::move(link))
        , m_file(std::move(file))
    {
        m_link->revive = [this](const char* what) { usable(what); };
    }
    ~PgConnection() override
    {
        m_link->closing = true;
        m_link->revive = nullptr;
        if (depth > 0 && !m_link->lost)
            PQclear(PQexec(m_link->conn, "ROLLBACK"));
    }

    QString databaseFile() const override { return m_file; }

    void exec(const QString& sql, const char* what) override
    {
        ++generation;
        usable(what);
        PQclear(m_link->exec(sql.toUtf8(), what));
    }

    std::optional<TableDef> readTable(const QString& name) override
    {
        std::vector<TableDef> found = readTables(name);
        if (found.empty())
            return std::nullopt;
        return found.front();
    }

    // Every table of the store in three queries, rather than three per table.
    std::vector<TableDef> readAllTables() override { return readTables(QString()); }

    void createTable(const TableDef& table) override
    {
        QStringList columns{QStringLiteral("\"%1\" bigint GENERATED BY DEFAULT AS IDENTITY "
                                           "PRIMARY KEY")
                                .arg(QLatin1String(rowColumn))};
        QStringList comments;
        const QString quotedTable = quoteIdentifier(table.name);
        for (const FieldDef& field : table.fields) {
            const QString name = quoteIdentifier(field.name);
            QString type;
            QString comment;
            switch (field.type) {
            case FieldType::String:
                type = QStringLiteral("varchar(%1) COLLATE \"C\" NOT NULL DEFAULT ''")
                           .arg(field.size);
                break;
            case FieldType::Float:
                type = QStringLiteral("double precision NOT NULL DEFAULT 0");
                break;
            case FieldType::Money:
                type = QStringLiteral("double precision NOT NULL DEFAULT 0");
                comment = QLatin1String(moneyComment);
                break;
            case FieldType::Date:
                type = QStringLiteral("varchar(10) COLLATE \"C\" NOT NULL DEFAULT ''");
                comment = QLatin1String(dateComment);
                break;
            case FieldType::Time:
                type = QStringLiteral("varchar(12) COLLATE \"C\" NOT NULL DEFAULT ''");
                comment = QLatin1String(timeComment);
                break;
            case FieldType::SmallInt:
                type = QStringLiteral("smallint NOT NULL DEFAULT 0");
                break;
            }
            columns << name + QLatin1Char(' ') + type;
            if (!comment.isEmpty())
                comments << QStringLiteral("COMMENT ON COLUMN %1.%2 IS '%3'")
                                .arg(quotedTable, name, comment);
        }
        QStringList sql{QStringLiteral("CREATE TABLE %1 (%2)")
                            .arg(quotedTable, columns.join(QStringLiteral(", ")))};
        sql += comments;
        for (const IndexDef& index : table.indexes) {
            QStringList fields;
            for (const QString& field : index.fields)
                fields << quoteIdentifier(field);
            // Rows of equal keys follow their row identity, which the index carries
            // so that a walk in index order is one index scan.
            if (!index.unique)
                fields << quoteIdentifier(QLatin1String(rowColumn));
            sql << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
                            quoteIdentifier(table.name + QLatin1Char('/') + index.name),
                            quotedTable, fields.join(QStringLiteral(", ")));
        }
        exec(sql.join(QStringLiteral("; ")), "Creating a table");
    }

    bool hasStoreMarker() override
    {
        auto marker = prepare(
            QStringLiteral(
                "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE n.nspname = current_schema() AND c.relname = '%1'")
                .arg(QLatin1String(markerTable)));
        return marker->step("Checking the store") && marker->columnInt(0) > 0;
    }

    void writeStoreMarker() override
    {
        exec(QStringLiteral("CREATE TABLE %1 (key text PRIMARY KEY, value text NOT NULL); "
                            "INSERT INTO %1 VALUES ('format', '1')")
                 .arg(QLatin1String(markerTable)),
             "Marking the store");
    }

    QStringList tableNames() override
    {
        auto tables = prepare(QStringLiteral(
            "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'v', 'm', 'p', 'f') "
            "ORDER BY c.relname"));
        QStringList names;
        while (tables->step("Listing the tables"))
            names << tables->columnText(0);
        return names;
    }

    bool hasSchema()
    {
        auto schema = prepare(QStringLiteral("SELECT current_schema() IS NOT NULL"));
        return schema->step("Checking the schema") && schema->columnInt(0) != 0;
    }

    QString rowId() const override { return quoteIdentifier(QLatin1String(rowColumn)); }
    QString unindexed(const QString& quotedColumn) const override { return quotedColumn; }
    QString insertRow(const QString& quotedTable, const QStringList& quotedColumns) const override
    {
        return Connection::insertRow(quotedTable, quotedColumns) + QStringLiteral(" RETURNING ")
               + rowId();
    }
    qint64 insertedRowId(Statement& insert) override { return insert.columnInt(0); }

    quint64 sessionEpoch() const override { return m_link->epoch; }

    // Session advisory locks, one 64-bit key per row: the table (with the schema,
    // which several stores on one database have of their own) hashed into the
    // high bits, the row identity in the low 31.
    bool tryLockRow(const QString& table, qint64 rowId) override
    {
        const qint64 key = lockKey(table, rowId);
        if (auto held = m_locks.find(key); held != m_locks.end()) {
            ++held->second;
            return true;
        }
        if (!m_tryLock)
            m_tryLock = prepare(QStringLiteral("SELECT pg_try_advisory_lock(?)"));
        m_tryLock->bindInt(1, key);
        const bool locked = m_tryLock->step("Locking a record") && m_tryLock->columnInt(0) != 0;
        m_tryLock->reset();
        if (locked)
            m_locks.emplace(key, 1);
        return locked;
    }
    void unlockRow(const QString& table, qint64 rowId) override
    {
        const qint64 key = lockKey(table, rowId);
        auto held = m_locks.find(key);
        if (held == m_locks.end())
            return;
        if (--held->second > 0)
            return;
        m_locks.erase(held);
        if (m_link->lost)
            return; // the server dropped it with the session
        if (!m_unlock)
            m_unlock = prepare(QStringLiteral("SELECT pg_advisory_unlock(?)"));
        m_unlock->bindInt(1, key);
        m_unlock->step("Releasing a record lock");
        m_unlock->reset();
    }

    void connect()
    {
        m_link->connect();
        // The schema the connection works in is part of every lock key.
        PGresult* result
            = m_link->exec("SELECT coalesce(current_schema(), '')", "Opening the store");
        m_schema = QString::fromUtf8(PQgetvalue(result, 0, 0));
        PQclear(result);
    }

protected:
    std::unique_ptr<Statement> prepareStatement(const QString& sql) override
    {
        return std::make_unique<PgStatement>(m_link, sql);
    }

    void beginTransaction(int level) override
    {
        if (level == 1) {
            usable("Starting a transaction");
            PQclear(m_link->exec("BEGIN", "Starting a transaction"));
        } else {
            exec(QStringLiteral("SAVEPOINT tavro_%1").arg(level), "Starting a nested transaction");
        }
    }
    void commitTransaction(int level) override
    {
        if (level == 1)
            exec(QStringLiteral("COMMIT"), "Committing a transaction");
        else
            exec(QStringLiteral("RELEASE tavro_%1").arg(level), "Committing a nested transaction");
    }
    void rollbackTransaction(int level) override
    {
        ++generation;
        // A lost session rolled back on the server when it went.
        if (m_link->lost)
            return;
        if (level == 1)
            PQclear(m_link->exec("ROLLBACK", "Rolling back a transaction"));
        else
            PQclear(m_link->exec(
                QStringLiteral("ROLLBACK TO tavro_%1; RELEASE tavro_%1").arg(level).toUtf8(),
                "Rolling back a nested transaction"));
    }

private:
    // Between transactions a lost session is opened again; inside one, the unit
    // it belonged to is over.
    void usable(const char* what)
    {
        if (!m_link->lost)
            return;
        if (depth > 0)
            m_link->throwLost(what);
        connect();
        ++m_link->epoch;
        m_locks.clear();
        ++generation;
    }

    qint64 lockKey(const QString& table, qint64 rowId) const
    {
        if (rowId < 0 || rowId >= (qint64(1) << 31))
            throw EDatabaseError(
                QStringLiteral("Cannot lock record %1 of %2: record numbers must be below 2^31")
                    .arg(rowId)
                    .arg(table));
        const QByteArray name = (m_schema + QLatin1Char('.') + table.toUpper()).toUtf8();
        quint32 hash = 2166136261u;
        for (const char c : name) {
            hash ^= quint8(c);
            hash *= 16777619u;
        }
        return qint64(hash) << 31 | rowId;
    }

    // The tables of the current schema (those named so, without regard to case,
    // when a name is given), with their columns and indexes.
    std::vector<TableDef> readTables(const QString& name)
    {
        const QString tables = QStringLiteral(
            "SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = current_schema() AND c.relkind = 'r' AND (? = '' OR "
            "upper(c.relname) = upper(?))");
        std::vector<TableDef> defs;
        std::map<qint64, size_t> byOid;
        std::set<size_t> unknown;
        {
            auto found = cached(QStringLiteral("SELECT c.oid::int8, c.relname FROM pg_class c "
                                               "WHERE c.oid IN (%1) ORDER BY c.relname")
                                    .arg(tables));
            found->bindText(1, name);
            found->bindText(2, name);
            while (found->step("Looking up the tables")) {
                byOid[found->columnInt(0)] = defs.size();
                TableDef def;
                def.name = found->columnText(1);
                defs.push_back(def);
            }
            found->reset();
        }
        if (defs.empty())
            return defs;
        // A name without regard to case: the first in name order.
        if (!name.isEmpty() && defs.size() > 1) {
            defs.resize(1);
            for (auto it = byOid.begin(); it != byOid.end();)
                it = it->second == 0 ? std::next(it) : byOid.erase(it);
        }
        {
            auto columns = cached(
                QStringLiteral(
                    "SELECT a.attrelid::int8, a.attname, format_type(a.atttypid, a.atttypmod), "
                    "coalesce(col_description(a.attrelid, a.attnum), '') FROM pg_attribute a "
                    "WHERE a.attrelid IN (%1) AND a.attnum > 0 AND NOT a.attisdropped "
                    "ORDER BY a.attrelid, a.attnum")
                    .arg(tables));
            columns->bindText(1, name);
            columns->bindText(2, name);
            while (columns->step("Reading the tables' columns")) {
                const auto table = byOid.find(columns->columnInt(0));
                const QString column = columns->columnText(1);
                if (table == byOid.end() || column == QLatin1String(rowColumn))
                    continue;
                TableDef& def = defs[table->second];
                const QString type = columns->columnText(2);
                auto field = fieldFromColumn(column, type, columns->columnText(3));
                if (!field && name.isEmpty()) {
                    unknown.insert(table->second); // reported when the table itself is asked for
                    continue;
                }
                if (!field) {
                    columns->reset();
                    throw EDatabaseError(QStringLiteral("Table %1 on the store's server (%2): "
                                                        "column %3 has the type \"%4\", which the "
                                                        "table layer does not know")
                                             .arg(def.name, m_link->shown, column, type));
                }
                def.fields.append(*field);
            }
            columns->reset();
        }
        {
            // Creation order: the order the definitions declared them.
            auto indexes = cached(
                QStringLiteral(
                    "SELECT x.indrelid::int8, i.relname, x.indisunique, "
                    "array_to_string(array(SELECT a.attname FROM unnest(x.indkey) WITH ORDINALITY "
                    "k(n, o) JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.n "
                    "ORDER BY k.o), chr(9)) FROM pg_index x JOIN pg_class i ON i.oid = "
                    "x.indexrelid "
                    "WHERE x.indrelid IN (%1) AND NOT x.indisprimary ORDER BY x.indexrelid")
                    .arg(tables));
            indexes->bindText(1, name);
            indexes->bindText(2, name);
            while (indexes->step("Reading the tables' indexes")) {
                const auto table = byOid.find(indexes->columnInt(0));
                if (table == byOid.end())
                    continue;
                TableDef& def = defs[table->second];
                const QString prefix = def.name + QLatin1Char('/');
                IndexDef index;
                const QString stored = indexes->columnText(1);
                index.name = stored.startsWith(prefix, Qt::CaseInsensitive)
                                 ? stored.mid(prefix.size())
                                 : stored;
                index.unique = indexes->columnInt(2) != 0;
                for (const QString& field : indexes->columnText(3).split(QLatin1Char('\t'))) {
                    if (field != QLatin1String(rowColumn))
                        index.fields.append(field);
                }
                def.indexes.append(index);
            }
            indexes->reset();
        }
        if (!unknown.empty()) {
            std::vector<TableDef> known;
            for (size_t i = 0; i < defs.size(); ++i) {
                if (!unknown.count(i))
                    known.push_back(std::move(defs[i]));
            }
            defs = std::move(known);
        }
        return defs;
    }

    static std::optional<FieldDef> fieldFromColumn(const QString& name, const QString& type,
                                                   const QString& comment)
    {
        static const QRegularExpression varchar(QStringLiteral("^character varying\\((\\d+)\\)$"));
        FieldDef field;
        field.name = name;
        if (const auto match = varchar.match(type); match.hasMatch()) {
            if (comment == QLatin1String(dateComment)) {
                field.type = FieldType::Date;
            } else if (comment == QLatin1String(timeComment)) {
                field.type = FieldType::Time;
            } else {
                field.type = FieldType::String;
                field.size = match.captured(1).toInt();
            }
        } else if (type == QLatin1String("double precision")) {
            field.type
                = comment == QLatin1String(moneyComment) ? FieldType::Money : FieldType::Float;
        } else if (type == QLatin1String("smallint")) {
            field.type = FieldType::SmallInt;
        } else {
            return std::nullopt;
        }
        return field;
    }

    std::shared_ptr<PgLink> m_link;
    QString m_file;
    QString m_schema;
    std::map<qint64, int> m_locks; // held keys, counted as views take them
    std::unique_ptr<Statement> m_tryLock, m_unlock;
};

} // namespace

std::shared_ptr<Connection> openPostgres(const QString& conninfo, const QString& serverFile,
                                         OpenMode mode)
{
    auto link = std::make_shared<PgLink>();
    link->conninfo = conninfo;
    link->shown = shownConninfo(conninfo);
    auto connection = std::make_shared<PgConnection>(link, serverFile);
    connection->connect();
    if (!connection->hasSchema())
        throw EDatabaseError(QStringLiteral("The store's server (%1) has no schema to work in: the "
                                            "search path names none that exists")
                                 .arg(link->shown));
    if (mode != OpenMode::Create && !connection->hasStoreMarker())
        throw EDatabaseError(QStringLiteral("The database of %1 (%2) is not a store: it holds no "
                                            "store marker")
                                 .arg(serverFile, link->shown));
    return connection;
}

QString readServerFile(const QString& serverFile)
{
    QFile file(serverFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EDatabaseError(QStringLiteral("Cannot read the store's server file %1: %2")
                                 .arg(serverFile, file.errorString()));
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            return line;
    }
    throw EDatabaseError(
        QStringLiteral("The store's server file %1 holds no connection string").arg(serverFile));
}

QString shownServer(const QString& conninfo)
{
    return shownConninfo(conninfo);
}

} // namespace tavro::db::engine
