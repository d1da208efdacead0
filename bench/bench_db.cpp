// Benchmark of the table layer against hand-written prepared SQLite statements
// doing the same work on the same store: a key search on a 100,000-item table,
// walking one sale's lines of a 1,000,000-line table through the master link, and
// one locked edit and post. Not part of ctest.
#include "platform/db/dictionary.h"
#include "platform/db/record_locks.h"
#include "platform/db/store.h"
#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/os/registry.h"

#include "bench/bench_sqlite.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QVariant>

#include <cstdio>
#include <map>
#include <random>
#include <vector>

using tavro::db::FieldDef;
using tavro::db::FieldType;
using tavro::db::TableDef;

namespace {

constexpr int itemCount = 100000;
constexpr int saleCount = 100000;
constexpr int linesPerSale = 10;

void family(QList<FieldDef>& fields, const QString& name, int count, FieldType type, int size = 0)
{
    for (int i = 1; i <= count; ++i)
        fields.append({name + QString::number(i), type, size});
}

// Shaped like the item master: about 150 columns, keyed by CODE.
TableDef itemTable()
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

TableDef headTable()
{
    return {"BHEAD",
            {{"HD_TRAN", FieldType::Float, 0},
             {"HD_CODE", FieldType::String, 10},
             {"HD_DATE", FieldType::Date, 0},
             {"HD_TOTAL", FieldType::Money, 0}},
            {{"HD_TRAN", {"HD_TRAN"}, false}}};
}

// Shaped like the sale lines: 43 columns, keyed by transaction and line.
TableDef bodyTable()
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

void fill(sqlite3* db, const TableDef& table, int rows,
          const std::function<QVariant(int, int)>& value)
{
    QStringList marks;
    for (int i = 0; i < table.fields.size(); ++i)
        marks << "?";
    const QByteArray sql = QStringLiteral("INSERT INTO \"%1\" VALUES (%2)")
                               .arg(table.name, marks.join(','))
                               .toUtf8();
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr), db, "prepare fill");
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < table.fields.size(); ++c) {
            const QVariant v = value(r, c);
            if (v.typeId() == QMetaType::QString) {
                const QByteArray text = v.toString().toUtf8();
                sqlite3_bind_text(stmt, c + 1, text.constData(), int(text.size()),
                                  SQLITE_TRANSIENT);
            } else if (v.typeId() == QMetaType::Int) {
                sqlite3_bind_int(stmt, c + 1, v.toInt());
            } else {
                sqlite3_bind_double(stmt, c + 1, v.toDouble());
            }
        }
        check(sqlite3_step(stmt), db, "fill");
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

QVariant sampleValue(const FieldDef& field, int row)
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

// The benchmark store, made once and kept between runs.
QString benchStore()
{
    const QString dir = QDir::temp().filePath("tavro-bench-store-v1");
    const QString file = dir + "/tavro.db";
    if (QFileInfo::exists(file))
        return dir;
    std::fprintf(stderr, "creating the benchmark store in %s ...\n", qPrintable(dir));
    tavro::db::createStore(dir + ".tmp", {itemTable(), headTable(), bodyTable()},
                           tavro::db::ExistingStore::Replace);
    sqlite3* db = nullptr;
    check(sqlite3_open((dir + ".tmp/tavro.db").toUtf8().constData(), &db), db, "open");
    check(sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), db,
          "begin");
    const TableDef items = itemTable(), heads = headTable(), body = bodyTable();
    fill(db, items, itemCount, [&](int r, int c) {
        return c == 0 ? QVariant(itemCode(r)) : sampleValue(items.fields[c], r);
    });
    fill(db, heads, saleCount, [&](int r, int c) {
        return c == 0 ? QVariant(double(r + 1)) : sampleValue(heads.fields[c], r);
    });
    fill(db, body, saleCount * linesPerSale, [&](int r, int c) {
        // Lines of the sales interleaved, as several stations write them.
        const int sale = r % saleCount, line = r / saleCount;
        if (c == 0)
            return QVariant(double(sale + 1));
        if (body.fields[c].name == "BD_REF")
            return QVariant(double(5 * (line + 1)));
        return sampleValue(body.fields[c], r);
    });
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
    QDir(dir).removeRecursively();
    QDir().rename(dir + ".tmp", dir);
    return dir;
}

struct Store
{
    QString dir;
    Store()
    {
        dir = benchStore();
        qputenv("TAVRO_REGISTRY", QDir::temp().filePath("tavro-bench-registry.ini").toUtf8());
        tavro::os::writeMachineValue("\\Software\\Titan\\Btrieve\\Aliases\\Tavro", "PhysicalName",
                                     dir);
    }
};

Store& store()
{
    static Store s;
    return s;
}

// The rows each benchmark visits: the same sequence for the layer and for the
// hand-written side, so that both read the same pages.
struct Picks
{
    std::mt19937 random{42};
    int item() { return int(random() % itemCount); }
    int sale() { return int(random() % saleCount) + 1; }
    // One of a hundred sales, whose pages stay in the cache: the layer's own cost.
    int hotSale() { return int(random() % 100) * (saleCount / 100) + 1; }
};

// Hand-written access: a connection as the layer opens it, prepared statements,
// every column of the row read into a value, as the layer keeps its row.
struct Handwritten
{
    sqlite3* db = nullptr;
    Handwritten()
    {
        sqlite3_open_v2((store().dir + "/tavro.db").toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_busy_timeout(db, 5000);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-8192",
                     nullptr, nullptr, nullptr);
    }
    ~Handwritten()
    {
        for (auto& [sql, stmt] : statements)
            sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    sqlite3_stmt* prepare(const char* sql)
    {
        auto& stmt = statements[sql];
        if (!stmt)
            check(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr), db,
                  sql);
        return stmt;
    }
    static void readRow(sqlite3_stmt* stmt, std::vector<QVariant>& row)
    {
        const int n = sqlite3_column_count(stmt);
        row.resize(n);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                row[i] = qint64(sqlite3_column_int64(stmt, i));
                break;
            case SQLITE_FLOAT:
                row[i] = sqlite3_column_double(stmt, i);
                break;
            default:
                row[i]
                    = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                        sqlite3_column_bytes(stmt, i));
            }
        }
    }
    std::map<std::string, sqlite3_stmt*> statements;
};

void bindText(sqlite3_stmt* stmt, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void LayerFindKey(benchmark::State& state)
{
    Picks picks;
    TtbTable items;
    items.setTableName("BITEMS");
    items.setIndexFieldNames("CODE");
    items.Open();
    TField& desc = items.FieldByName("DESC");
    for (auto _ : state) {
        if (!items.FindKey({itemCode(picks.item())}))
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(desc.AsString());
    }
}

void HandFindKey(benchmark::State& state)
{
    Picks picks;
    Handwritten hand;
    sqlite3_stmt* find
        = hand.prepare("SELECT rowid, * FROM BITEMS WHERE CODE = ? ORDER BY CODE, rowid LIMIT 1");
    std::vector<QVariant> row;
    for (auto _ : state) {
        bindText(find, 1, itemCode(picks.item()));
        if (sqlite3_step(find) != SQLITE_ROW)
            state.SkipWithError("not found");
        Handwritten::readRow(find, row);
        sqlite3_reset(find);
        benchmark::DoNotOptimize(row[2].toString());
    }
}

void layerSaleLines(benchmark::State& state, bool hot)
{
    Picks picks;
    TtbTable head, body;
    TDataSource source;
    head.setTableName("BHEAD");
    head.setIndexFieldNames("HD_TRAN");
    head.Open();
    source.setDataSet(&head);
    body.setTableName("BBODY");
    body.setIndexFieldNames("BD_TRAN");
    body.setMasterSource(&source);
    body.setMasterFields("HD_TRAN");
    body.Open();
    TField& quan = body.FieldByName("BD_QUAN");
    for (auto _ : state) {
        head.FindKey({hot ? picks.hotSale() : picks.sale()});
        double total = 0;
        int lines = 0;
        for (body.First(); !body.Eof(); body.Next()) {
            total += quan.AsFloat();
            ++lines;
        }
        if (lines != linesPerSale)
            state.SkipWithError("wrong line count");
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * linesPerSale);
}

void handSaleLines(benchmark::State& state, bool hot)
{
    Picks picks;
    Handwritten hand;
    sqlite3_stmt* find = hand.prepare(
        "SELECT rowid, * FROM BHEAD WHERE HD_TRAN = ? ORDER BY HD_TRAN, rowid LIMIT 1");
    sqlite3_stmt* lines = hand.prepare(
        "SELECT rowid, * FROM BBODY WHERE BD_TRAN = ? ORDER BY BD_TRAN, BD_REF, rowid");
    std::vector<QVariant> headRow, row;
    for (auto _ : state) {
        sqlite3_bind_double(find, 1, hot ? picks.hotSale() : picks.sale());
        sqlite3_step(find);
        Handwritten::readRow(find, headRow);
        sqlite3_reset(find);
        sqlite3_bind_double(lines, 1, headRow[1].toDouble());
        double total = 0;
        int count = 0;
        while (sqlite3_step(lines) == SQLITE_ROW) {
            Handwritten::readRow(lines, row);
            total += row[5].toDouble();
            ++count;
        }
        sqlite3_reset(lines);
        if (count != linesPerSale)
            state.SkipWithError("wrong line count");
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * linesPerSale);
}

void LayerEditPost(benchmark::State& state)
{
    Picks picks;
    TtbTable items;
    items.setTableName("BITEMS");
    items.setIndexFieldNames("CODE");
    items.Open();
    TField& onhand = items.FieldByName("ONHAND");
    for (auto _ : state) {
        items.FindKey({itemCode(picks.item())});
        items.Edit();
        onhand.setAsFloat(onhand.AsFloat() + 1);
        items.Post();
    }
}

void HandEditPost(benchmark::State& state)
{
    Picks picks;
    Handwritten hand;
    auto locks = tavro::db::RecordLockFile::forDatabase(
        QFileInfo(store().dir + "/tavro.db").canonicalFilePath());
    sqlite3_stmt* find
        = hand.prepare("SELECT rowid, * FROM BITEMS WHERE CODE = ? ORDER BY CODE, rowid LIMIT 1");
    sqlite3_stmt* reread = hand.prepare("SELECT rowid, * FROM BITEMS WHERE rowid = ?");
    sqlite3_stmt* update = hand.prepare("UPDATE BITEMS SET ONHAND = ? WHERE rowid = ?");
    std::vector<QVariant> row;
    int onhandColumn = 0;
    for (int i = 0; i < sqlite3_column_count(reread); ++i) {
        if (QByteArray(sqlite3_column_name(reread, i)) == "ONHAND")
            onhandColumn = i;
    }
    for (auto _ : state) {
        bindText(find, 1, itemCode(picks.item()));
        sqlite3_step(find);
        Handwritten::readRow(find, row);
        sqlite3_reset(find);
        const qint64 rowId = row[0].toLongLong();
        if (!locks->tryLock("BITEMS", rowId))
            state.SkipWithError("locked");
        sqlite3_bind_int64(reread, 1, rowId); // afresh under the lock
        sqlite3_step(reread);
        Handwritten::readRow(reread, row);
        sqlite3_reset(reread);
        sqlite3_bind_double(update, 1, row[onhandColumn].toDouble() + 1);
        sqlite3_bind_int64(update, 2, rowId);
        check(sqlite3_step(update), hand.db, "update");
        sqlite3_reset(update);
        locks->unlock("BITEMS", rowId);
    }
}

// Keeps each run's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions the medians stand for the runs.
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1)
                continue;
            times[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    store();
    benchmark::RegisterBenchmark("FindKey/layer", LayerFindKey);
    benchmark::RegisterBenchmark("FindKey/hand", HandFindKey);
    benchmark::RegisterBenchmark("SaleLines/layer", layerSaleLines, false);
    benchmark::RegisterBenchmark("SaleLines/hand", handSaleLines, false);
    benchmark::RegisterBenchmark("SaleLinesCached/layer", layerSaleLines, true);
    benchmark::RegisterBenchmark("SaleLinesCached/hand", handSaleLines, true);
    benchmark::RegisterBenchmark("EditPost/layer", LayerEditPost)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("EditPost/hand", HandEditPost)->Unit(benchmark::kMicrosecond);
    // Each pair runs interleaved with the others, nine times; the ratios are of
    // the medians of the CPU time, so that a busy machine does not decide them.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions.data(), interleave.data(), aggregates.data()});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nlayer / hand-written (CPU time per operation):\n");
    for (const char* name : {"FindKey", "SaleLines", "SaleLinesCached", "EditPost"}) {
        const auto layer = reporter.times.find(std::string(name) + "/layer");
        const auto hand = reporter.times.find(std::string(name) + "/hand");
        if (layer != reporter.times.end() && hand != reporter.times.end() && hand->second > 0)
            std::printf("  %-10s %.2fx\n", name, layer->second / hand->second);
    }
    benchmark::Shutdown();
    return 0;
}
