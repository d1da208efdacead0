// Test support: a PostgreSQL server of the tests' own. initdb in a directory of
// its own, a Unix socket there and a free port, fsync off; run as the
// unprivileged user postgres when the tests run as root. A watchdog stops it
// (and removes its directory) when the process that started it ends, however
// that ends; stopping the server ends its watchdog.
//
// One server serves a whole ctest run (started and stopped by the test
// programs' fixture pair, tavro_pgserver start|stop DIR); a test program started
// by hand starts one of its own. Every store gets a schema of its own on it.
#pragma once

#include "platform/db/dictionary.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>

namespace tavro::test {

class PgServerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class PgServer
{
public:
    // Fresh: the server's files are made anew in a directory of their own inside
    // dir and removed when it stops, and dir holds the state of the newest one;
    // Kept: those already in dir are used again and left there (a benchmark's).
    enum class Files { Fresh, Kept };
    // A server in dir, running until stopped or until the process `watched`
    // (this process when 0) ends.
    static std::unique_ptr<PgServer> start(const QString& dir, qint64 watched = 0,
                                           Files files = Files::Fresh);
    // The running server that start wrote the state of in dir; nullptr when there
    // is none or it does not answer.
    static std::unique_ptr<PgServer> attach(const QString& dir);
    // The server every store of this process uses: the ctest run's (its state in
    // TAVRO_TEST_PG_DIR), or one started for this process.
    static PgServer& shared();

    ~PgServer(); // stops the server when this object started it

    // A connection string to the database, working in the schema when one is given.
    QString conninfo(const QString& schema = QString()) const;
    // A connection string to another database of the server.
    QString databaseConninfo(const QString& database) const;
    QString socketDir() const { return m_socketDir; }
    int port() const { return m_port; }

    // Stops the server abruptly, as a crash would: its sessions are cut off.
    void kill();
    // Starts it again on the same files, socket and port.
    void startAgain();
    void restart()
    {
        kill();
        startAgain();
    }
    // Stops it and removes its files.
    void stop();
    // Leaves the server running when this object goes (another program stops it).
    void release() { m_owned = false; }

    // Runs statements on the server's database.
    void exec(const QString& sql) const;
    // A new schema of a unique name; dropSchema removes it with all it holds.
    QString createSchema() const;
    void dropSchema(const QString& schema) const;

    // A new database of a unique name holding a store of these tables, copied
    // from a template database that the first such store of the server made (a
    // copy takes a fraction of the time of making the tables). dropDatabase
    // removes it, ending any session still on it.
    QString createStoreDatabase(const QList<tavro::db::TableDef>& tables) const;
    void dropDatabase(const QString& database) const;

private:
    PgServer() = default;
    void startWatchdog();
    void stopWatchdog();
    void takeOverKeptFiles();
    static bool isWatchdog(qint64 pid, const QString& dataDir);
    void execIn(const QString& database, const QString& sql) const;
    void writeState() const;
    void waitUntilReady() const;
    void startProcess();

    QString m_dir;    // where the state file is
    QString m_runDir; // this server's files: a directory of its own in m_dir, or m_dir when kept
    QString m_dataDir;
    QString m_socketDir;
    QString m_logFile;
    int m_port = 0;
    qint64 m_watched = 0;  // the process whose end stops the server
    qint64 m_watchdog = 0; // the process that waits for it
    bool m_owned = false;
    bool m_keepFiles = false;
    bool m_running = false;
};

// The engine the test stores use: TAVRO_TEST_ENGINE=postgres puts them on a
// server, anything else (the default) in SQLite files.
bool testsOnServer();

// While it lives, the stores the tests make are on `server` (a test's own, which
// it may restart), whichever engine the tests use otherwise.
class StoresOnServer
{
public:
    explicit StoresOnServer(PgServer& server);
    ~StoresOnServer();
    StoresOnServer(const StoresOnServer&) = delete;
    StoresOnServer& operator=(const StoresOnServer&) = delete;

private:
    PgServer* m_previous;
    QByteArray m_engine;
    bool m_hadEngine;
};

} // namespace tavro::test
