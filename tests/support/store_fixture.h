// Test support: a fresh store in a temporary directory made from given table
// definitions, registered as the alias "Tavro" through a registry file of its own.
#pragma once

#include "platform/db/dictionary.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// Sets TAVRO_REGISTRY for its lifetime and restores the previous value after.
class StoreFixture
{
public:
    explicit StoreFixture(const QList<tavro::db::TableDef>& tables,
                          const QString& alias = QStringLiteral("Tavro"));
    ~StoreFixture();
    StoreFixture(const StoreFixture&) = delete;
    StoreFixture& operator=(const StoreFixture&) = delete;

    QString dir() const { return m_storeDir; }          // the alias directory
    QString databaseFile() const;                        // dir()/tavro.db
    QString registryFile() const { return m_registryFile; }
    QString tempPath(const QString& name) const;        // a path inside the temp dir

    // Registers another alias (to another directory) in the same registry file.
    void registerAlias(const QString& alias, const QString& dir) const;

private:
    QTemporaryDir m_temp;
    QString m_storeDir;
    QString m_registryFile;
    QByteArray m_previousRegistry;
    bool m_hadRegistry = false;
};
