// The engine-neutral parts of the engine seam: the statement cache, write
// counting, transaction levels with the row locks kept until the outermost one
// ends, and typed parameter binding. Part of the table layer.
#include "platform/db/engine_p.h"

#include "platform/db/fault_injector.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace tavro::db::engine {

namespace {

// Idle statements a connection keeps for reuse; beyond this it drops them all.
constexpr int idleLimit = 400;

quint64 g_prepared = 0;

bool isWriteStatement(const QString& sql)
{
    const QString head = sql.trimmed().left(6).toUpper();
    return head == QLatin1String("INSERT") || head == QLatin1String("UPDATE")
           || head == QLatin1String("DELETE");
}

// The table an INSERT INTO, UPDATE or DELETE FROM writes, unquoted; empty when
// the statement names none in that form.
QString writtenTable(const QString& sql)
{
    static const QRegularExpression write(
        QStringLiteral(
            "^\\s*(?:INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+(\"(?:[^\"]|\"\")*\"|[^\\s(]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = write.match(sql);
    if (!match.hasMatch())
        return QString();
    QString name = match.captured(1);
    if (name.startsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return name;
}

} // namespace

void Statement::beforeWrite(const char* what)
{
    if (!m_writes)
        return;
    FaultInjector::beforeWrite(what);
    ++*m_writes;
    if (m_untracked)
        ++*m_untracked;
}

void StatementHandle::release() noexcept
{
    if (!m_statement)
        return;
    if (auto owner = m_owner.lock())
        owner->giveBack(std::move(m_statement));
    m_statement.reset();
}

std::unique_ptr<Statement> Connection::prepare(const QString& sql)
{
    auto statement = prepareStatement(sql);
    ++g_prepared;
    statement->m_sql = sql;
    if (isWriteStatement(sql)) {
        // A write whose table is not known counts as one on every table.
        const QString table = writtenTable(sql);
        statement->m_writes = table.isEmpty() ? &generation : &writesTo(table);
        if (table.isEmpty())
            statement->m_untracked = &untrackedWrites;
    }
    return statement;
}

StatementHandle Connection::cached(const QString& sql)
{
    auto it = m_idle.find(sql);
    if (it != m_idle.end() && !it->second.empty()) {
        std::unique_ptr<Statement> statement = std::move(it->second.back());
        it->second.pop_back();
        --m_idleCount;
        return StatementHandle(std::move(statement), weak_from_this());
    }
    return StatementHandle(prepare(sql), weak_from_this());
}

void Connection::giveBack(std::unique_ptr<Statement> statement) noexcept
{
    try {
        statement->reset();
        if (m_idleCount >= idleLimit) {
            m_idle.clear();
            m_idleCount = 0;
        }
        m_idle[statement->sql()].push_back(std::move(statement));
        ++m_idleCount;
    } catch (...) {
        // A statement that cannot be kept is simply finalized.
    }
}

std::optional<TableDef> Connection::layoutOf(const QString& name)
{
    const QString key = name.toUpper();
    if (!m_layoutsRead) {
        m_layoutsRead = true;
        for (TableDef& table : readAllTables()) {
            const QString stored = table.name.toUpper();
            m_layouts.emplace(stored, std::move(table));
        }
    }
    if (auto it = m_layouts.find(key); it != m_layouts.end())
        return it->second;
    auto layout = readTable(name);
    if (layout)
        m_layouts.emplace(key, *layout);
    return layout;
}

QString Connection::insertRow(const QString& quotedTable, const QStringList& quotedColumns) const
{
    QStringList marks;
    for (qsizetype i = 0; i < quotedColumns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quotedTable, quotedColumns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

void Connection::releaseRow(const QString& table, qint64 rowId)
{
    if (depth > 0)
        ++m_keptRows[{table.toUpper(), rowId}];
    else
        unlockRow(table, rowId);
}

void Connection::releaseDeletedRow(const QString& table, qint64 rowId)
{
    int count = 1;
    if (auto kept = m_keptRows.find({table.toUpper(), rowId}); kept != m_keptRows.end()) {
        count += kept->second;
        m_keptRows.erase(kept);
    }
    for (int i = 0; i < count; ++i)
        unlockRow(table, rowId);
}

void Connection::beginLevel(int level)
{
    beginTransaction(level);
    depth = level;
}

void Connection::commitLevel(int level)
{
    commitTransaction(level);
    depth = level - 1;
    if (depth == 0)
        releaseKeptRows();
}

void Connection::rollbackLevel(int level)
{
    ++rollbacks;
    depth = level - 1;
    try {
        rollbackTransaction(level);
    } catch (...) {
        if (depth == 0)
            releaseKeptRows();
        throw;
    }
    if (depth == 0)
        releaseKeptRows();
}

void Connection::releaseKeptRows() noexcept
{
    auto rows = std::exchange(m_keptRows, {});
    for (const auto& [row, count] : rows) {
        for (int i = 0; i < count; ++i) {
            try {
                unlockRow(row.first, row.second);
            } catch (...) {
                // A lock that cannot be released goes with the process.
            }
        }
    }
}

void Statement::bind(int index, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        bindNull(index);
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        bindDouble(index, value.toDouble());
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::Bool:
        bindInt(index, value.toLongLong());
        break;
    case QMetaType::QDate:
        bindText(index, value.toDate().isValid() ? value.toDate().toString(Qt::ISODate)
                                                 : QString(QLatin1String("")));
        break;
    case QMetaType::QTime:
        bindText(index, value.toTime().isValid()
                            ? value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"))
                            : QString(QLatin1String("")));
        break;
    default:
        bindText(index, value.toString());
        break;
    }
}

std::shared_ptr<Connection> open(const QString& storeFile, OpenMode mode)
{
    if (storeFile.endsWith(QLatin1String(".server")))
        return openPostgres(readServerFile(storeFile), storeFile, mode);
    return openSqlite(storeFile, mode);
}

quint64 preparedCount()
{
    return g_prepared;
}

QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace tavro::db::engine
