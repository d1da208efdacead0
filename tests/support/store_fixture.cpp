// Test support: a fresh store in a temporary directory registered as an alias,
// on the engine the tests run on.
#include "tests/support/store_fixture.h"

#include "platform/db/db_errors.h"
#include "platform/db/engine_p.h"
#include "platform/db/store.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/os/registry.h"
#include "tests/support/pg_server.h"

#include <QDir>
#include <QFile>

namespace {
const QString aliasKey = QStringLiteral("\\Software\\Titan\\Btrieve\\Aliases\\");
}

StoreFixture::StoreFixture(const QList<tavro::db::TableDef>& tables, const QString& alias)
{
    if (tavro::test::testsOnServer())
        m_server = &tavro::test::PgServer::shared();
    make(tables, alias);
}

StoreFixture::StoreFixture(const QList<tavro::db::TableDef>& tables, tavro::test::PgServer& server,
                           const QString& alias)
    : m_server(&server)
{
    make(tables, alias);
}

void StoreFixture::make(const QList<tavro::db::TableDef>& tables, const QString& alias)
{
    m_hadRegistry = qEnvironmentVariableIsSet("TAVRO_REGISTRY");
    m_previousRegistry = qgetenv("TAVRO_REGISTRY");
    m_storeDir = m_temp.filePath(QStringLiteral("store"));
    m_registryFile = m_temp.filePath(QStringLiteral("registry.ini"));
    qputenv("TAVRO_REGISTRY", m_registryFile.toUtf8());
    if (m_server) {
        // A database of its own, copied from one that holds these tables.
        m_database = m_server->createStoreDatabase(tables);
        m_conninfo = m_server->databaseConninfo(m_database);
        QDir().mkpath(m_storeDir);
        QFile server(QDir(m_storeDir).filePath(QLatin1String(tavro::db::serverFileName)));
        if (!server.open(QIODevice::WriteOnly) || server.write(m_conninfo.toUtf8() + '\n') < 0)
            throw EDatabaseError(QStringLiteral("Cannot write %1").arg(server.fileName()));
    } else {
        tavro::db::createStore(m_storeDir, tables);
    }
    registerAlias(alias, m_storeDir);
}

StoreFixture::~StoreFixture()
{
    // The default session's connections to this store go with it (a server's
    // sessions are a limited number).
    TtbSession::defaultSession().closeUnusedConnections();
    if (m_server) {
        try {
            m_server->dropDatabase(m_database);
        } catch (const std::exception&) {
            // A schema left behind goes with the test server.
        }
    }
    if (m_hadRegistry)
        qputenv("TAVRO_REGISTRY", m_previousRegistry);
    else
        qunsetenv("TAVRO_REGISTRY");
}

QString StoreFixture::databaseFile() const
{
    return QDir(m_storeDir)
        .filePath(QLatin1String(m_server ? tavro::db::serverFileName : tavro::db::storeFileName));
}

QString StoreFixture::tempPath(const QString& name) const
{
    return m_temp.filePath(name);
}

void StoreFixture::registerAlias(const QString& alias, const QString& dir) const
{
    tavro::os::writeMachineValue(aliasKey + alias, QStringLiteral("PhysicalName"), dir);
}

QList<QVariantMap> StoreFixture::rows(const QString& table, const QString& indexFieldNames) const
{
    TtbSession session;
    TtbTable view;
    view.setSession(&session);
    view.setDatabaseName(m_storeDir);
    view.setTableName(table);
    view.setReadOnly(true);
    if (!indexFieldNames.isEmpty())
        view.setIndexFieldNames(indexFieldNames);
    view.Open();
    QList<QVariantMap> result;
    for (view.First(); !view.Eof(); view.Next()) {
        QVariantMap row;
        for (TField* field : view.Fields()) {
            try {
                row.insert(field->FieldName(), field->Value());
            } catch (const EDatabaseError& error) {
                row.insert(field->FieldName(), error.Message());
            }
        }
        result.append(row);
    }
    return result;
}

int StoreFixture::rowCount(const QString& table) const
{
    TtbSession session;
    TtbTable view;
    view.setSession(&session);
    view.setDatabaseName(m_storeDir);
    view.setTableName(table);
    view.setReadOnly(true);
    view.Open();
    return view.RecordCount();
}

void StoreFixture::execSql(const QString& sql) const
{
    tavro::db::engine::open(databaseFile(), tavro::db::engine::OpenMode::Existing)
        ->exec(sql, "Running statements on the store");
}
