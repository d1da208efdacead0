// Test support: a fresh store in a temporary directory made from given table
// definitions, registered as the alias "Tavro" through a registry file of its own.
// The store is an SQLite file, or, when the tests run on the server engine
// (TAVRO_TEST_ENGINE=postgres), a database of its own on the tests' PostgreSQL
// server with its tavro.server file; tests read rows through the fixture, never
// through either engine.
#pragma once

#include "platform/db/dictionary.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

namespace tavro::test {
class PgServer;
}

// Sets TAVRO_REGISTRY for its lifetime and restores the previous value after.
class StoreFixture
{
public:
    explicit StoreFixture(const QList<tavro::db::TableDef>& tables,
                          const QString& alias = QStringLiteral("Tavro"));
    // A store on this server, whichever engine the tests use otherwise.
    StoreFixture(const QList<tavro::db::TableDef>& tables, tavro::test::PgServer& server,
                 const QString& alias = QStringLiteral("Tavro"));
    ~StoreFixture();
    StoreFixture(const StoreFixture&) = delete;
    StoreFixture& operator=(const StoreFixture&) = delete;

    QString dir() const { return m_storeDir; } // the alias directory
    QString databaseFile() const;              // dir()/tavro.db or dir()/tavro.server
    bool onServer() const { return m_server != nullptr; }
    QString conninfo() const { return m_conninfo; } // of a store on a server
    QString registryFile() const { return m_registryFile; }
    QString tempPath(const QString& name) const; // a path inside the temp dir

    // Registers another alias (to another directory) in the same registry file.
    void registerAlias(const QString& alias, const QString& dir) const;

    // The committed rows of a table, read through a session of their own: every
    // field by name, in the order of the index on indexFieldNames (insertion order
    // when empty). A value that does not fit its field is given as its error text.
    QList<QVariantMap> rows(const QString& table, const QString& indexFieldNames = {}) const;
    int rowCount(const QString& table) const;
    // Runs SQL on the store as another program would (valid on both engines:
    // identifiers double-quoted, no engine's own functions).
    void execSql(const QString& sql) const;

private:
    void make(const QList<tavro::db::TableDef>& tables, const QString& alias);

    QTemporaryDir m_temp;
    QString m_storeDir;
    QString m_registryFile;
    QByteArray m_previousRegistry;
    bool m_hadRegistry = false;
    tavro::test::PgServer* m_server = nullptr;
    QString m_database;
    QString m_conninfo;
};
