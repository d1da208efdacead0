// tavro_pgserver start|stop DIR: the PostgreSQL server that one ctest run's
// server-engine tests share. start leaves it running (a watchdog stops it when
// the ctest that started it ends); stop stops it and removes DIR.
#include "tests/support/pg_server.h"

#include <QCoreApplication>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    QTextStream err(stderr);
    if (arguments.size() != 2
        || (arguments.first() != QLatin1String("start")
            && arguments.first() != QLatin1String("stop"))) {
        err << "usage: tavro_pgserver start|stop DIR\n";
        return 2;
    }
    try {
        if (arguments.first() == QLatin1String("start")) {
            auto server = tavro::test::PgServer::start(arguments.at(1), qint64(::getppid()));
            server->release();
            QTextStream(stdout) << "test server: " << server->conninfo() << '\n';
        } else if (auto server = tavro::test::PgServer::attach(arguments.at(1))) {
            server->stop();
        }
    } catch (const std::exception& error) {
        err << "tavro_pgserver: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
