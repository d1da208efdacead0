// The session: shared engine connections per database file and the transaction
// levels over all of them. Part of the table layer.
#include "platform/db/tbsession.h"

#include "platform/db/db_errors.h"
#include "platform/db/engine_p.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace {
constexpr qint64 failureMemoMs = 3000;
}

TtbSession::TtbSession(QObject* parent)
    : QObject(parent)
{}

TtbSession::~TtbSession()
{
    while (m_depth > 0)
        rollbackLevel();
}

TtbSession& TtbSession::defaultSession()
{
    static TtbSession session;
    return session;
}

void TtbSession::closeUnusedConnections()
{
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (it.value().use_count() == 1 && it.value()->depth == 0)
            it = m_connections.erase(it);
        else
            ++it;
    }
}

std::shared_ptr<tavro::db::engine::Connection> TtbSession::connection(const QString& databaseFile)
{
    const QFileInfo info(databaseFile);
    const QString key
        = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    if (auto it = m_connections.find(key); it != m_connections.end())
        return it.value();
    // A server that could not be reached a moment ago is not tried again at once:
    // the data module opens some twenty tables in a row, and a server that does
    // not answer would keep each waiting for its connect timeout.
    if (auto failed = m_failures.find(key); failed != m_failures.end()) {
        if (failed->second.first.isValid() && failed->second.first.elapsed() < failureMemoMs)
            throw EDatabaseError(failed->second.second);
        m_failures.erase(failed);
    }
    std::shared_ptr<tavro::db::engine::Connection> connection;
    try {
        connection = tavro::db::engine::open(key, tavro::db::engine::OpenMode::Existing);
    } catch (const EDatabaseError& error) {
        if (key.endsWith(QLatin1String(".server"))) {
            QElapsedTimer since;
            since.start();
            m_failures[key] = {since, error.Message()};
        }
        throw;
    }
    // A file first used inside a transaction joins it at the same depth.
    for (int level = 1; level <= m_depth; ++level)
        connection->beginLevel(level);
    m_connections.insert(key, connection);
    return connection;
}

void TtbSession::beginLevel()
{
    const int level = m_depth + 1;
    QList<tavro::db::engine::Connection*> begun;
    try {
        for (const auto& connection : std::as_const(m_connections)) {
            connection->beginLevel(level);
            begun.append(connection.get());
        }
    } catch (...) {
        for (auto* connection : begun) {
            try {
                connection->rollbackLevel(level);
            } catch (...) {
            }
        }
        throw;
    }
    m_depth = level;
}

void TtbSession::commitLevel()
{
    Q_ASSERT(m_depth > 0);
    for (const auto& connection : std::as_const(m_connections)) {
        if (connection->depth == m_depth)
            connection->commitLevel(m_depth);
    }
    --m_depth;
}

void TtbSession::rollbackLevel() noexcept
{
    Q_ASSERT(m_depth > 0);
    for (const auto& connection : std::as_const(m_connections)) {
        if (connection->depth < m_depth)
            continue;
        try {
            connection->rollbackLevel(m_depth);
        } catch (...) {
            // Nothing more can be done; the engine ends the transaction itself.
        }
    }
    --m_depth;
}
