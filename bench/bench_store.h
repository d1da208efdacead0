// Stores the benchmarks share, on either engine: kept between runs under the temp
// directory as an SQLite file, or as a database of the benchmarks' own PostgreSQL
// server (its files kept there too), and filled in bulk through the engine seam.
// bench_db and bench_pg walk the same shapes of tables on the two engines; a
// benchmark of the sale screen builds its store of the dictionary's tables with
// keptStore and BulkLoader on the engine it is given (--server).
#pragma once

#include "bench/bench_sqlite.h"
#include "platform/db/dictionary.h"
#include "platform/db/engine_p.h"
#include "platform/db/store.h"
#include "platform/os/registry.h"
#include "tests/support/pg_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace bench {

using tavro::db::FieldDef;
using tavro::db::FieldType;
using tavro::db::TableDef;

enum class Engine { Sqlite, Server };

// --server among the arguments (taken out of them), or TAVRO_BENCH_ENGINE=postgres.
inline Engine engineFromArguments(int& argc, char** argv)
{
    Engine engine = qEnvironmentVariable("TAVRO_BENCH_ENGINE") == QLatin1String("postgres")
                        ? Engine::Server
                        : Engine::Sqlite;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--server") == 0)
            engine = Engine::Server;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return engine;
}

// The benchmarks' server, started on first use and stopped when the benchmark
// ends; its files (and the stores on it) stay for the next run.
inline tavro::test::PgServer& server()
{
    static std::unique_ptr<tavro::test::PgServer> running
        = tavro::test::PgServer::start(QDir::temp().filePath(QStringLiteral("tavro-bench-pg-v1")),
                                       0, tavro::test::PgServer::Files::Kept);
    return *running;
}

// Rows appended through the engine, many to a statement, in one transaction.
class BulkLoader
{
public:
    BulkLoader(tavro::db::engine::Connection& connection, const TableDef& table, int batch = 100)
        : m_connection(connection)
        , m_table(table)
        , m_batch(batch)
    {}
    ~BulkLoader() { finish(); }

    // One value per field of the table, in order: QString, double or int.
    void add(const QVariantList& row)
    {
        m_rows.append(row);
        if (m_rows.size() == m_batch)
            flush();
    }
    void finish()
    {
        if (!m_rows.isEmpty())
            flush();
    }

private:
    void flush()
    {
        auto& statement = m_statements[int(m_rows.size())];
        if (!statement) {
            QStringList columns, marks, rows;
            for (const FieldDef& field : m_table.fields) {
                columns << tavro::db::engine::quoteIdentifier(field.name);
                marks << QStringLiteral("?");
            }
            const QString one = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
            for (qsizetype i = 0; i < m_rows.size(); ++i)
                rows << one;
            statement = m_connection.prepare(
                QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                    .arg(tavro::db::engine::quoteIdentifier(m_table.name),
                         columns.join(QLatin1Char(',')), rows.join(QLatin1Char(','))));
        }
        int param = 1;
        for (const QVariantList& row : std::as_const(m_rows)) {
            for (const QVariant& value : row)
                statement->bind(param++, value);
        }
        statement->step("Filling a benchmark table");
        statement->reset();
        m_rows.clear();
    }

    tavro::db::engine::Connection& m_connection;
    const TableDef m_table;
    const int m_batch;
    QList<QVariantList> m_rows;
    std::map<int, std::unique_ptr<tavro::db::engine::Statement>> m_statements; // by rows
};

// A store kept between runs in the temp directory under `name` (name-server on
// the server): made of `tables` and filled by `fill`, in one transaction, the
// first time. Returns the alias directory.
inline QString keptStore(const QString& name, Engine engine, const QList<TableDef>& tables,
                         const std::function<void(tavro::db::engine::Connection&)>& fill)
{
    if (engine == Engine::Sqlite) {
        const QString dir = QDir::temp().filePath(name);
        if (QFileInfo::exists(dir + QStringLiteral("/tavro.db")))
            return dir;
        std::fprintf(stderr, "creating the benchmark store in %s ...\n", qPrintable(dir));
        const QString building = dir + QStringLiteral(".tmp");
        tavro::db::createStore(building, tables, tavro::db::ExistingStore::Replace);
        {
            auto connection = tavro::db::engine::openSqlite(building + QStringLiteral("/tavro.db"),
                                                            tavro::db::engine::OpenMode::Existing);
            connection->beginLevel(1);
            fill(*connection);
            connection->commitLevel(1);
        }
        QDir(dir).removeRecursively();
        QDir().rename(building, dir);
        return dir;
    }
    // On the server: a database of the store's name; the port the server has
    // this run is written into the directory's tavro.server every time.
    const QString dir = QDir::temp().filePath(name + QStringLiteral("-server"));
    QString database = name;
    database.replace(QLatin1Char('-'), QLatin1Char('_'));
    const QString conninfo = server().databaseConninfo(database);
    bool made = false;
    try {
        made = tavro::db::engine::openPostgres(conninfo, QString(),
                                               tavro::db::engine::OpenMode::Check)
                   ->hasStoreMarker();
    } catch (const std::exception&) {
    }
    if (!made) {
        std::fprintf(stderr, "creating the benchmark store %s on the benchmarks' server ...\n",
                     qPrintable(database));
        server().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        server().exec(QStringLiteral("CREATE DATABASE %1").arg(database));
        // Filled first, marked last: a run cut short is made again next time.
        auto connection = tavro::db::engine::openPostgres(conninfo, QString(),
                                                          tavro::db::engine::OpenMode::Create);
        connection->beginLevel(1);
        for (const TableDef& table : tables)
            connection->createTable(table);
        fill(*connection);
        connection->writeStoreMarker();
        connection->commitLevel(1);
        connection->exec(QStringLiteral("ANALYZE"), "Analyzing the benchmark store");
    }
    QDir().mkpath(dir);
    QFile file(dir + QStringLiteral("/tavro.server"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(conninfo.toUtf8() + '\n');
    return dir;
}

// Points the alias Tavro at dir, through a registry file of the benchmarks' own.
inline void registerStore(const QString& dir)
{
    qputenv("TAVRO_REGISTRY",
            QDir::temp().filePath(QStringLiteral("tavro-bench-registry.ini")).toUtf8());
    tavro::os::writeMachineValue(QStringLiteral("\\Software\\Titan\\Btrieve\\Aliases\\Tavro"),
                                 QStringLiteral("PhysicalName"), dir);
}

// --- the store of bench_db and bench_pg ------------------------------------------

constexpr int itemCount = 100000;
constexpr int saleCount = 100000;
constexpr int linesPerSale = 10;

inline void family(QList<FieldDef>& fields, const QString& name, int count, FieldType type,
                   int size = 0)
{
    for (int i = 1; i <= count; ++i)
        fields.append({name + QString::number(i), type, size});
}

// Shaped like the item master: about 150 columns, keyed by CODE.
inline TableDef itemTable()
{
    QList<FieldDef> f = {{"CODE", FieldType::String, 20},      {"DESC", FieldType::String, 30},
                         {"MANF_CODE", FieldType::String, 20}, {"TYPE", FieldType::String, 1},
                         {"SALE_SDATE", FieldType::Date, 0},   {"SALE_EDATE", FieldType::Date, 0},
                         {"SALE_PRICE", FieldType::Float, 0}};
    family(f, "PRICE_LVLS", 10, FieldType::Money);
    f.append({"PRICE_MUL", FieldType::SmallInt, 0});
    family(f, "PRICE_QUAN", 10, FieldType::Float);
    family(f, "SALES", 13, FieldType::Float);
    family(f, "COGS", 13, FieldType::Float);
    family(f, "NET", 13, FieldType::Float);
    f.append({{"ONHAND", FieldType::Float, 0},
              {"RESERVE", FieldType::Float, 0},
              {"CAT", FieldType::String, 5},
              {"CLASS", FieldType::String, 5}});
    family(f, "VENDOR", 5, FieldType::String, 10);
    family(f, "ALT_CODES", 5, FieldType::String, 20);
    family(f, "ALT_COST", 5, FieldType::Float);
    f.append({{"UOM", FieldType::String, 3}, {"CASE_DESC", FieldType::String, 30}});
    family(f, "EXP_DESC", 3, FieldType::String, 30);
    f.append({{"LAST_SDATE", FieldType::Date, 0}, {"COMM", FieldType::SmallInt, 0}});
    family(f, "UNITS_SOLD", 13, FieldType::Float);
    family(f, "SPIF", 2, FieldType::Float);
    f.append({{"LOCK", FieldType::String, 1}, {"FUTURE", FieldType::String, 17}});
    return {"BITEMS", f, {{"CODE", {"CODE"}, false}}};
}

inline TableDef headTable()
{
    return {"BHEAD",
            {{"HD_TRAN", FieldType::Float, 0},
             {"HD_CODE", FieldType::String, 10},
             {"HD_DATE", FieldType::Date, 0},
             {"HD_TOTAL", FieldType::Money, 0}},
            {{"HD_TRAN", {"HD_TRAN"}, false}}};
}

// Shaped like the sale lines: 43 columns, keyed by transaction and line.
inline TableDef bodyTable()
{
    QList<FieldDef> f = {{"BD_TRAN", FieldType::Float, 0},
                         {"BD_ITEM", FieldType::String, 20},
                         {"BD_DATE", FieldType::Date, 0},
                         {"BD_DESC", FieldType::String, 30}};
    for (const char* n : {"BD_QUAN", "BD_PRICE", "BD_ORG_PRICE", "BD_COST"})
        f.append({n, FieldType::Float, 0});
    f.append({{"BD_TXBL", FieldType::String, 1},        {"BD_SLSP", FieldType::String, 5},
              {"BD_ITEM_TYPE", FieldType::String, 1},   {"BD_TYPE", FieldType::String, 1},
              {"BD_EXT", FieldType::Float, 0},          {"BD_TAX", FieldType::Float, 0},
              {"BD_PRICE_LVL", FieldType::SmallInt, 0}, {"BD_TCODE", FieldType::String, 2},
              {"BD_CAT", FieldType::String, 5},         {"BD_CLASS", FieldType::String, 5},
              {"BD_SACCT", FieldType::Float, 0},        {"BD_SDEPT", FieldType::String, 5},
              {"BD_TAPRV", FieldType::String, 20},      {"BD_PRINTED", FieldType::String, 1},
              {"BD_UPDATE", FieldType::String, 1},      {"BD_DISC", FieldType::Float, 0},
              {"BD_DISC_PERC", FieldType::Float, 0},    {"BD_DISC_AMT", FieldType::Float, 0},
              {"BD_TDESC", FieldType::String, 15},      {"BD_OLD_ORD", FieldType::Float, 0},
              {"BD_REF", FieldType::Float, 0},          {"BD_STORE", FieldType::String, 5},
              {"BD_COMM", FieldType::SmallInt, 0},      {"BD_DISCYN", FieldType::String, 1},
              {"BD_SLSP2", FieldType::String, 5},       {"BD_BO", FieldType::Float, 0},
              {"BD_SHIPPED", FieldType::Float, 0},      {"BD_SHIPPED2", FieldType::Float, 0},
              {"BD_BO2", FieldType::Float, 0},          {"BD_IPR", FieldType::String, 1},
              {"BD_RENTAL", FieldType::String, 1},      {"BD_UOM", FieldType::String, 3},
              {"BD_C_PRICE", FieldType::String, 1},     {"BD_STATUS", FieldType::String, 1},
              {"BD_FUTURE", FieldType::String, 3}});
    return {"BBODY", f, {{"BD_TRAN+BD_REF", {"BD_TRAN", "BD_REF"}, false}}};
}

inline QVariant sampleValue(const FieldDef& field, int row)
{
    switch (field.type) {
    case FieldType::String:
        return QStringLiteral("v%1").arg(row % 1000).left(field.size);
    case FieldType::Date:
        return QStringLiteral("2024-03-01");
    case FieldType::Time:
        return QStringLiteral("12:00:00.000");
    case FieldType::SmallInt:
        return row % 100;
    default:
        return row * 0.5;
    }
}

// 100,000 items, 100,000 sale heads and their 1,000,000 lines, the lines of the
// sales interleaved as several stations write them.
inline QString lineStore(Engine engine)
{
    return keptStore(
        QStringLiteral("tavro-bench-store-v1"), engine, {itemTable(), headTable(), bodyTable()},
        [](tavro::db::engine::Connection& connection) {
            const TableDef items = itemTable(), heads = headTable(), body = bodyTable();
            {
                BulkLoader load(connection, items);
                for (int r = 0; r < itemCount; ++r) {
                    QVariantList row{itemCode(r)};
                    for (int c = 1; c < items.fields.size(); ++c)
                        row << sampleValue(items.fields[c], r);
                    load.add(row);
                }
            }
            {
                BulkLoader load(connection, heads);
                for (int r = 0; r < saleCount; ++r) {
                    QVariantList row{double(r + 1)};
                    for (int c = 1; c < heads.fields.size(); ++c)
                        row << sampleValue(heads.fields[c], r);
                    load.add(row);
                }
            }
            BulkLoader load(connection, body);
            for (int r = 0; r < saleCount * linesPerSale; ++r) {
                const int sale = r % saleCount, line = r / saleCount;
                QVariantList row{double(sale + 1)};
                for (int c = 1; c < body.fields.size(); ++c)
                    row << (body.fields[c].name == QLatin1String("BD_REF")
                                ? QVariant(double(5 * (line + 1)))
                                : sampleValue(body.fields[c], r));
                load.add(row);
            }
        });
}

} // namespace bench
