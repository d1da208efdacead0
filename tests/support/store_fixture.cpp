// Test support: a fresh store in a temporary directory registered as an alias.
#include "tests/support/store_fixture.h"

#include "platform/db/store.h"
#include "platform/os/registry.h"

#include <QDir>

namespace {
const QString aliasKey = QStringLiteral("\\Software\\Titan\\Btrieve\\Aliases\\");
}

StoreFixture::StoreFixture(const QList<tavro::db::TableDef>& tables, const QString& alias)
{
    m_hadRegistry = qEnvironmentVariableIsSet("TAVRO_REGISTRY");
    m_previousRegistry = qgetenv("TAVRO_REGISTRY");
    m_storeDir = m_temp.filePath(QStringLiteral("store"));
    m_registryFile = m_temp.filePath(QStringLiteral("registry.ini"));
    qputenv("TAVRO_REGISTRY", m_registryFile.toUtf8());
    tavro::db::createStore(m_storeDir, tables);
    registerAlias(alias, m_storeDir);
}

StoreFixture::~StoreFixture()
{
    if (m_hadRegistry)
        qputenv("TAVRO_REGISTRY", m_previousRegistry);
    else
        qunsetenv("TAVRO_REGISTRY");
}

QString StoreFixture::databaseFile() const
{
    return QDir(m_storeDir).filePath(QLatin1String(tavro::db::storeFileName));
}

QString StoreFixture::tempPath(const QString& name) const
{
    return m_temp.filePath(name);
}

void StoreFixture::registerAlias(const QString& alias, const QString& dir) const
{
    tavro::os::writeMachineValue(aliasKey + alias, QStringLiteral("PhysicalName"), dir);
}
