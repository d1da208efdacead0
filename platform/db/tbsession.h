// The session: the engine connections that its tables share, one per database
// file, and the transactions over them. Part of the table layer.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

namespace tavro::db::engine {
class Connection;
}

class TtbSession : public QObject
{
    Q_OBJECT
public:
    explicit TtbSession(QObject* parent = nullptr);
    ~TtbSession() override;

    // The session of tables that name none.
    static TtbSession& defaultSession();

    bool InTransaction() const { return m_depth > 0; }
    int TransactionDepth() const { return m_depth; }

    // Drops connections that no open table uses any more.
    void closeUnusedConnections();

private:
    friend class TtbTable;
    friend class TtbTransaction;

    // The shared connection to one database file; joins a running transaction.
    std::shared_ptr<tavro::db::engine::Connection> connection(const QString& databaseFile);
    void beginLevel();
    void commitLevel();
    void rollbackLevel() noexcept;

    QHash<QString, std::shared_ptr<tavro::db::engine::Connection>> m_connections;
    // Stores that failed to open lately, with when and why.
    std::map<QString, std::pair<QElapsedTimer, QString>> m_failures;
    int m_depth = 0;
};
