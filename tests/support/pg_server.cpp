// A private PostgreSQL server for the tests: initdb, pg_ctl and a watchdog,
// run as the user postgres when the tests run as root.
#include "tests/support/pg_server.h"

#include "platform/db/db_errors.h"
#include "platform/db/engine_p.h"

#include "platform/db/store.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <mutex>

#include <csignal>
#include <cstdlib>

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavro::test {

namespace {

constexpr char databaseName[] = "tavro";
constexpr char superUser[] = "postgres";

QString binDir()
{
    const QString configured = qEnvironmentVariable("TAVRO_PG_BIN");
    if (!configured.isEmpty())
        return configured;
    QProcess config;
    config.start(QStringLiteral("pg_config"), {QStringLiteral("--bindir")});
    if (config.waitForFinished(10000) && config.exitCode() == 0) {
        const QString dir = QString::fromLocal8Bit(config.readAllStandardOutput()).trimmed();
        if (QFileInfo::exists(dir + QStringLiteral("/initdb")))
            return dir;
    }
    // The newest server installed the Debian way.
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    const QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        const QString dir = versions.filePath(*it + QStringLiteral("/bin"));
        if (QFileInfo::exists(dir + QStringLiteral("/initdb")))
            return dir;
    }
    throw PgServerError("no PostgreSQL server programs found (initdb, pg_ctl)");
}

bool asRoot()
{
    return ::geteuid() == 0;
}

// The server refuses to run as root: its files belong to postgres then.
void giveToServerUser(const QString& path)
{
    if (!asRoot())
        return;
    const passwd* user = ::getpwnam(superUser);
    if (!user)
        throw PgServerError("running as root needs the user postgres to run the server as");
    if (::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) != 0)
        throw PgServerError(("cannot give " + path + " to postgres").toStdString());
}

// Runs a server program, as postgres when we are root; returns its output.
QString run(const QString& program, const QStringList& arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString path = binDir() + QLatin1Char('/') + program;
    if (asRoot())
        process.start(
            QStringLiteral("runuser"),
            QStringList{QStringLiteral("-u"), QLatin1String(superUser), QStringLiteral("--"), path}
                + arguments);
    else
        process.start(path, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        const QString output = QString::fromLocal8Bit(process.readAll());
        const QString why = process.error() != QProcess::UnknownError
                                ? process.errorString()
                                : QStringLiteral("exit status %1").arg(process.exitCode());
        throw PgServerError(
            (program + QStringLiteral(" failed: ") + why + QLatin1Char('\n') + output)
                .toStdString());
    }
    return QString::fromLocal8Bit(process.readAll());
}

int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 54320;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 54320;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

QString shellQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

std::shared_ptr<tavro::db::engine::Connection> connectTo(const QString& conninfo)
{
    return tavro::db::engine::openPostgres(conninfo, QString(),
                                           tavro::db::engine::OpenMode::Create);
}

} // namespace

bool testsOnServer()
{
    return qEnvironmentVariable("TAVRO_TEST_ENGINE")
               .compare(QLatin1String("postgres"), Qt::CaseInsensitive)
           == 0;
}

std::unique_ptr<PgServer> PgServer::start(const QString& dir, qint64 watched, Files files)
{
    std::unique_ptr<PgServer> server(new PgServer);
    server->m_dir = QDir(dir).absolutePath();
    server->m_keepFiles = files == Files::Kept;
    server->m_watched = watched > 0 ? watched : qint64(::getpid());
    if (!QDir().mkpath(server->m_dir))
        throw PgServerError(("cannot make " + server->m_dir).toStdString());
    if (server->m_keepFiles) {
        // The files of the last server on dir, whose watchdog may still be
        // waiting to stop it.
        server->m_runDir = server->m_dir;
        server->takeOverKeptFiles();
    } else {
        // A directory of this server's own: a watchdog of an earlier server on
        // dir (another ctest run's, still waiting for its ctest to end) removes
        // only its own server's directory, never this one.
        const QByteArray pattern = QFile::encodeName(server->m_dir + QStringLiteral("/run-XXXXXX"));
        QByteArray path = pattern;
        if (!::mkdtemp(path.data()))
            throw PgServerError(("cannot make a directory in " + server->m_dir).toStdString());
        server->m_runDir = QFile::decodeName(path);
    }
    server->m_dataDir = server->m_runDir + QStringLiteral("/data");
    server->m_socketDir = server->m_runDir + QStringLiteral("/sock");
    server->m_logFile = server->m_runDir + QStringLiteral("/server.log");
    const bool reuse = server->m_keepFiles
                       && QFileInfo::exists(server->m_dataDir + QStringLiteral("/PG_VERSION"));
    try {
        if (!QDir().mkpath(server->m_socketDir))
            throw PgServerError(("cannot make " + server->m_socketDir).toStdString());
        giveToServerUser(server->m_runDir);
        giveToServerUser(server->m_socketDir);
        // The watchdog first: whatever fails from here on, nothing is left behind.
        server->startWatchdog();
        if (!reuse)
            run(QStringLiteral("initdb"),
                {QStringLiteral("-D"), server->m_dataDir, QStringLiteral("-A"),
                 QStringLiteral("trust"), QStringLiteral("-U"), QLatin1String(superUser),
                 QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
                 QStringLiteral("--no-sync")});
        server->m_port = freePort();
        server->m_owned = true;
        server->startProcess();
        if (!reuse)
            connectTo(server->databaseConninfo(QStringLiteral("postgres")))
                ->exec(QStringLiteral("CREATE DATABASE %1").arg(QLatin1String(databaseName)),
                       "Making the test database");
        server->writeState();
    } catch (...) {
        server->m_owned = true;
        try {
            server->stop();
        } catch (...) {
        }
        throw;
    }
    return server;
}

void PgServer::startWatchdog()
{
    stopWatchdog();
    // Whatever becomes of the process that started it, the server goes with it
    // (pg_ctl finds the server of these files, whatever its process is now).
    const QString asUser = asRoot() ? QStringLiteral("runuser -u postgres -- ") : QString();
    const QString stop = asUser + shellQuoted(binDir() + QStringLiteral("/pg_ctl"))
                         + QStringLiteral(" -D ") + shellQuoted(m_dataDir)
                         + QStringLiteral(" -m immediate -w stop >/dev/null 2>&1");
    const QString remove
        = m_keepFiles ? QString() : QStringLiteral("; rm -rf ") + shellQuoted(m_runDir);
    // Ctrl-C at the ctest, or its terminal going, must not end the watchdog
    // before the ctest it watches. The files' path is in its command line, so a
    // later server on kept files can tell it from an unrelated process.
    const QString script = QStringLiteral("trap '' INT HUP; : %1; "
                                          "while kill -0 %2 2>/dev/null; do sleep 1; done; %3%4")
                               .arg(shellQuoted(m_dataDir))
                               .arg(m_watched)
                               .arg(stop, remove);
    // Detached from every channel of ours: ctest waits for the output of a test
    // until nothing holds it open.
    QProcess watchdog;
    watchdog.setProgram(QStringLiteral("sh"));
    watchdog.setArguments({QStringLiteral("-c"), script});
    watchdog.setStandardInputFile(QProcess::nullDevice());
    watchdog.setStandardOutputFile(QProcess::nullDevice());
    watchdog.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!watchdog.startDetached(&pid))
        throw PgServerError("cannot start the test server's watchdog");
    m_watchdog = pid;
}

bool PgServer::isWatchdog(qint64 pid, const QString& dataDir)
{
    if (pid <= 0)
        return false;
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!commandLine.open(QIODevice::ReadOnly))
        return false;
    const QByteArray words = commandLine.readAll();
    return words.contains(QByteArray("sh\0-c\0", 6)) && words.contains("while kill -0")
           && words.contains(QFile::encodeName(dataDir));
}

void PgServer::stopWatchdog()
{
    // Only the watchdog of these files: a pid alone may be another process now.
    if (isWatchdog(m_watchdog,
                   m_dataDir.isEmpty() ? m_runDir + QStringLiteral("/data") : m_dataDir))
        ::kill(pid_t(m_watchdog), SIGTERM);
    m_watchdog = 0;
}

void PgServer::takeOverKeptFiles()
{
    const QString dataDir = m_runDir + QStringLiteral("/data");
    if (!QFileInfo::exists(dataDir + QStringLiteral("/postmaster.pid")))
        return;
    bool running = true;
    try {
        run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataDir, QStringLiteral("status")});
    } catch (const PgServerError&) {
        running = false; // a pid file left by a crash
    }
    if (!running)
        return;
    // A server still runs on the files: that of a process that ended before its
    // watchdog stopped it is stopped as the watchdog would; one whose process
    // lives (or is not known) is another program's, and left alone.
    const QSettings state(QDir(m_dir).filePath(QStringLiteral("server.ini")), QSettings::IniFormat);
    const qint64 owner = state.value(QStringLiteral("watched")).toLongLong();
    if (owner <= 0 || ::kill(pid_t(owner), 0) == 0)
        throw PgServerError(("the server files in " + m_runDir + " are in use").toStdString());
    const qint64 watchdog = state.value(QStringLiteral("watchdog")).toLongLong();
    if (isWatchdog(watchdog, dataDir))
        ::kill(pid_t(watchdog), SIGTERM);
    try {
        run(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), dataDir, QStringLiteral("-m"), QStringLiteral("immediate"),
             QStringLiteral("-w"), QStringLiteral("stop")});
    } catch (const PgServerError&) {
        // The dead owner's watchdog may have stopped the server meanwhile: only
        // a server that still runs is a failure.
        try {
            run(QStringLiteral("pg_ctl"),
                {QStringLiteral("-D"), dataDir, QStringLiteral("status")});
        } catch (const PgServerError&) {
            return;
        }
        throw;
    }
}

std::unique_ptr<PgServer> PgServer::attach(const QString& dir)
{
    const QString stateFile = QDir(dir).filePath(QStringLiteral("server.ini"));
    if (!QFileInfo::exists(stateFile))
        return nullptr;
    QSettings state(stateFile, QSettings::IniFormat);
    std::unique_ptr<PgServer> server(new PgServer);
    server->m_dir = QDir(dir).absolutePath();
    server->m_runDir = state.value(QStringLiteral("run")).toString();
    server->m_dataDir = state.value(QStringLiteral("data")).toString();
    server->m_socketDir = state.value(QStringLiteral("socket")).toString();
    server->m_logFile = state.value(QStringLiteral("log")).toString();
    server->m_port = state.value(QStringLiteral("port")).toInt();
    server->m_watchdog = state.value(QStringLiteral("watchdog")).toLongLong();
    server->m_watched = state.value(QStringLiteral("watched")).toLongLong();
    server->m_keepFiles = state.value(QStringLiteral("kept")).toBool();
    server->m_running = true;
    if (server->m_runDir.isEmpty())
        return nullptr; // the state of another layout
    try {
        server->exec(QStringLiteral("SELECT 1"));
    } catch (const std::exception&) {
        return nullptr;
    }
    return server;
}

namespace {
PgServer* sharedOverride = nullptr;
} // namespace

StoresOnServer::StoresOnServer(PgServer& server)
    : m_previous(sharedOverride)
    , m_engine(qgetenv("TAVRO_TEST_ENGINE"))
    , m_hadEngine(qEnvironmentVariableIsSet("TAVRO_TEST_ENGINE"))
{
    sharedOverride = &server;
    qputenv("TAVRO_TEST_ENGINE", "postgres");
}

StoresOnServer::~StoresOnServer()
{
    sharedOverride = m_previous;
    if (m_hadEngine)
        qputenv("TAVRO_TEST_ENGINE", m_engine);
    else
        qunsetenv("TAVRO_TEST_ENGINE");
}

PgServer& PgServer::shared()
{
    static std::mutex mutex;
    static std::unique_ptr<PgServer> server;
    std::lock_guard guard(mutex);
    if (sharedOverride)
        return *sharedOverride;
    if (!server) {
        const QString runDir = qEnvironmentVariable("TAVRO_TEST_PG_DIR");
        if (!runDir.isEmpty())
            server = attach(runDir);
        if (!server) {
            // A directory of its own is made inside.
            server = start(QDir::temp().filePath(QStringLiteral("tavro-pg-%1").arg(::getuid())));
        }
    }
    return *server;
}

PgServer::~PgServer()
{
    if (m_owned) {
        try {
            stop();
        } catch (...) {
        }
    }
}

QString PgServer::databaseConninfo(const QString& database) const
{
    return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
        .arg(m_socketDir)
        .arg(m_port)
        .arg(QLatin1String(superUser), database);
}

QString PgServer::conninfo(const QString& schema) const
{
    QString info = databaseConninfo(QLatin1String(databaseName));
    if (!schema.isEmpty())
        info += QStringLiteral(" options='-c search_path=%1'").arg(schema);
    return info;
}

void PgServer::startProcess()
{
    run(QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), m_dataDir, QStringLiteral("-l"), m_logFile, QStringLiteral("-w"),
         QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"),
         QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off "
                        "-c full_page_writes=off "
                        "-c max_connections=300 -c shared_buffers=64MB")
             .arg(m_socketDir)
             .arg(m_port),
         QStringLiteral("start")});
    m_running = true;
    waitUntilReady();
}

void PgServer::waitUntilReady() const
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        try {
            connectTo(databaseConninfo(QStringLiteral("postgres")));
            return;
        } catch (const EDatabaseError& error) {
            if (timer.elapsed() > 30000)
                throw PgServerError(error.Message().toStdString());
            QThread::msleep(50);
        }
    }
}

void PgServer::writeState() const
{
    QSettings state(QDir(m_dir).filePath(QStringLiteral("server.ini")), QSettings::IniFormat);
    state.setValue(QStringLiteral("run"), m_runDir);
    state.setValue(QStringLiteral("watchdog"), m_watchdog);
    state.setValue(QStringLiteral("watched"), m_watched);
    state.setValue(QStringLiteral("kept"), m_keepFiles);
    state.setValue(QStringLiteral("data"), m_dataDir);
    state.setValue(QStringLiteral("socket"), m_socketDir);
    state.setValue(QStringLiteral("log"), m_logFile);
    state.setValue(QStringLiteral("port"), m_port);
    state.sync();
}

void PgServer::kill()
{
    if (!m_running)
        return;
    run(QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), m_dataDir, QStringLiteral("-m"), QStringLiteral("immediate"),
         QStringLiteral("-w"), QStringLiteral("stop")});
    m_running = false;
}

void PgServer::startAgain()
{
    if (m_running)
        return;
    startProcess();
}

void PgServer::stop()
{
    if (m_running) {
        run(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), m_dataDir, QStringLiteral("-m"), QStringLiteral("fast"),
             QStringLiteral("-w"), QStringLiteral("stop")});
        m_running = false;
    }
    // The server is down: its watchdog has nothing left to do, and must not
    // outlive it to touch what comes after.
    stopWatchdog();
    const QString stateFile = QDir(m_dir).filePath(QStringLiteral("server.ini"));
    if (QFileInfo::exists(stateFile)
        && QSettings(stateFile, QSettings::IniFormat).value(QStringLiteral("run")).toString()
               == m_runDir)
        QFile::remove(stateFile);
    if (!m_keepFiles && !m_runDir.isEmpty())
        QDir(m_runDir).removeRecursively();
    m_owned = false;
}

void PgServer::exec(const QString& sql) const
{
    execIn(QLatin1String(databaseName), sql);
}

void PgServer::execIn(const QString& database, const QString& sql) const
{
    connectTo(databaseConninfo(database))->exec(sql, "Running statements on the test server");
}

QString PgServer::createStoreDatabase(const QList<tavro::db::TableDef>& tables) const
{
    // The template is named after what it holds.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const tavro::db::TableDef& table : tables) {
        hash.addData(table.name.toUtf8() + '|');
        for (const tavro::db::FieldDef& field : table.fields)
            hash.addData(QStringLiteral("%1:%2:%3,")
                             .arg(field.name)
                             .arg(int(field.type))
                             .arg(field.size)
                             .toUtf8());
        for (const tavro::db::IndexDef& index : table.indexes)
            hash.addData(QStringLiteral("%1=%2:%3;")
                             .arg(index.name, index.fields.join(u'+'))
                             .arg(index.unique)
                             .toUtf8());
    }
    const QByteArray digest = hash.result().toHex().left(16);
    const QString templateName = QStringLiteral("tavro_template_") + QString::fromLatin1(digest);

    // One test program at a time makes a template; the others wait for it.
    auto admin = connectTo(databaseConninfo(QStringLiteral("postgres")));
    const qint64 key = qint64(digest.left(15).toLongLong(nullptr, 16));
    admin->exec(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(key), "Waiting for the template");
    try {
        auto present
            = admin->prepare(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"));
        present->bindText(1, templateName);
        const bool made = present->step("Looking for the template") && present->columnInt(0) > 0;
        present->reset();
        if (!made) {
            const QString building = templateName + QStringLiteral("_building");
            admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building),
                        "Making a template");
            admin->exec(QStringLiteral("CREATE DATABASE %1").arg(building), "Making a template");
            QTemporaryDir scratch;
            tavro::db::createServerStore(scratch.filePath(QStringLiteral("store")),
                                         databaseConninfo(building), tables);
            admin->exec(
                QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, templateName),
                "Making a template");
        }
    } catch (...) {
        admin->exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(key), "Making a template");
        throw;
    }
    admin->exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(key), "Making a template");

    static std::atomic<int> counter{0};
    const QString database
        = QStringLiteral("tavro_store_%1_%2_%3")
              .arg(::getpid())
              .arg(++counter)
              .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'));
    admin->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(database, templateName),
                "Making a store's database");
    return database;
}

void PgServer::dropDatabase(const QString& database) const
{
    execIn(QStringLiteral("postgres"),
           QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
}

QString PgServer::createSchema() const
{
    static std::atomic<int> counter{0};
    const QString schema
        = QStringLiteral("t%1_%2_%3")
              .arg(::getpid())
              .arg(++counter)
              .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'));
    exec(QStringLiteral("CREATE SCHEMA %1").arg(schema));
    return schema;
}

void PgServer::dropSchema(const QString& schema) const
{
    exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
}

} // namespace tavro::test
