// The tavrostore command line. Part of the store tool.
#include "tools/tavrostore/command_line.h"

#include "platform/rtl/exceptions.h"
#include "tools/tavrostore/store_tool.h"

#include <QDir>

#include <optional>

namespace tavro::storetool {

namespace {

struct Command
{
    QString verb;
    QString dir;
    QStringList without;
    QString dataDir;
    QString server;
    bool force = false;
};

// nullopt: a usage error, already described in error.
std::optional<Command> parse(const QStringList& arguments, QString& error)
{
    Command command;
    if (arguments.isEmpty()) {
        error = QStringLiteral("No command given.");
        return std::nullopt;
    }
    command.verb = arguments.first();
    if (command.verb != QLatin1String("create") && command.verb != QLatin1String("demo")) {
        error = QStringLiteral("Unknown command \"%1\".").arg(command.verb);
        return std::nullopt;
    }
    bool inWithout = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--force")) {
            command.force = true;
            inWithout = false;
        } else if (arg == QLatin1String("--without") && command.verb == QLatin1String("create")) {
            inWithout = true;
        } else if (arg == QLatin1String("--data") && command.verb == QLatin1String("demo")) {
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("--data needs a directory.");
                return std::nullopt;
            }
            command.dataDir = arguments.at(++i);
            inWithout = false;
        } else if (arg == QLatin1String("--server")) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).trimmed().isEmpty()) {
                error = QStringLiteral("--server needs a connection string.");
                return std::nullopt;
            }
            command.server = arguments.at(++i);
            inWithout = false;
        } else if (arg.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("Unknown option \"%1\" for %2.").arg(arg, command.verb);
            return std::nullopt;
        } else if (inWithout) {
            command.without.append(arg);
        } else if (command.dir.isEmpty()) {
            command.dir = arg;
        } else {
            error = QStringLiteral("Unexpected argument \"%1\".").arg(arg);
            return std::nullopt;
        }
    }
    if (command.dir.isEmpty()) {
        error = QStringLiteral("%1 needs a store directory.").arg(command.verb);
        return std::nullopt;
    }
    if (inWithout && command.without.isEmpty()) {
        error = QStringLiteral("--without needs at least one table name.");
        return std::nullopt;
    }
    return command;
}

} // namespace

QString usageText()
{
    return QStringLiteral(
        "Usage:\n"
        "  tavrostore create DIR [--server CONNINFO] [--without TABLE...] [--force]\n"
        "      Create an empty store in DIR holding every table (less those named).\n"
        "  tavrostore demo DIR [--server CONNINFO] [--force] [--data DATADIR]\n"
        "      Create the demo store in DIR from the demo data files and register DIR\n"
        "      as the store of the alias Tavro.\n"
        "The store is DIR/tavro.db, or with --server the tables on the PostgreSQL\n"
        "database that the libpq connection string CONNINFO names (for registers on\n"
        "separate machines), with DIR/tavro.server holding that string; keep a\n"
        "password in the server's password file rather than in the string.\n"
        "An existing store is replaced only with --force; a file that is not a store,\n"
        "or a database that holds other tables, is never overwritten.\n");
}

QString defaultDemoDataDir()
{
    const QString fromEnvironment = qEnvironmentVariable("TAVRO_DEMO_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
#ifdef TAVRO_DEMO_DATA_DIR
    return QStringLiteral(TAVRO_DEMO_DATA_DIR);
#else
    return QStringLiteral("demo");
#endif
}

int runStoreTool(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QString usageError;
    const std::optional<Command> command = parse(arguments, usageError);
    if (!command) {
        err << "tavrostore: " << usageError << "\n\n" << usageText();
        err.flush();
        return exitUsage;
    }
    const QString dir = QDir::toNativeSeparators(command->dir);
    try {
        if (command->verb == QLatin1String("create")) {
            const QList<db::TableDef> tables = tablesWithout(command->without);
            const QString file
                = createEmptyStore(command->dir, tables, command->force, command->server);
            out << "Created " << QDir::toNativeSeparators(file) << " with " << tables.size()
                << " tables.\n";
        } else {
            const QString dataDir
                = command->dataDir.isEmpty() ? defaultDemoDataDir() : command->dataDir;
            const QList<LoadedTable> loaded
                = createDemoStore(command->dir, dataDir, command->force, command->server);
            registerStore(command->dir);
            out << "Created the demo store in " << dir << ":\n";
            for (const LoadedTable& table : loaded)
                out << "  " << table.table << ": " << table.rows
                    << (table.rows == 1 ? " row\n" : " rows\n");
            out << "Registered it as the store of the alias Tavro.\n";
        }
    } catch (const Exception& error) {
        err << "tavrostore: " << error.Message() << '\n';
        err.flush();
        out.flush();
        return exitFailed;
    }
    out.flush();
    return exitOk;
}

} // namespace tavro::storetool
