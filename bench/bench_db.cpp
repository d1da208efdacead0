// Benchmark of the table layer against hand-written prepared statements doing the
// same work on the same store: a key search on a 100,000-item table, walking one
// sale's lines of a 1,000,000-line table through the master link, and one locked
// edit and post. On SQLite (the default) the hand-written side is the SQLite C
// API; with --server the store is on the benchmarks' PostgreSQL server and the
// hand-written side is libpq, with a session advisory lock for the edit. Not part
// of ctest.
#include "platform/db/dictionary.h"
#include "platform/db/record_locks.h"
#include "platform/db/store.h"
#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/os/registry.h"

#include "bench/bench_sqlite.h"
#include "bench/bench_store.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QVariant>

#include <cstdio>
#include <map>
#include <random>
#include <vector>

using namespace bench;

namespace {

// Set in main before store() is first called. Store builds for this engine, and the reporter uses
// it to choose between processor time and wall time.
Engine g_engine = Engine::Sqlite;

struct Store
{
    QString dir;
    Store()
    {
        // The store is made first and then registered, so that the layer can open its tables by
        // name. The hand-written side uses `dir` to find the database or server file directly.
        dir = lineStore(g_engine);
        registerStore(dir);
    }
};

Store& store()
{
    // Built on the first call, which main makes before registering anything, so that filling the
    // store is not part of a measured run.
    static Store s;
    return s;
}

// The rows each benchmark visits: the same sequence for the layer and for the
// hand-written side, so that both read the same pages.
struct Picks
{
    // Fixed seed, and each benchmark function makes its own Picks. Each run therefore begins the
    // same sequence again, whichever side it measures.
    std::mt19937 random{42};
    int item() { return int(random() % itemCount); }
    // Gives 1 to saleCount, while item() gives 0 to itemCount - 1.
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
        // A negative cache_size is in KiB, so this is a page cache of 8 MiB. FULL makes each
        // commit sync the log, which dominates the cost of an edit.
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-8192",
                     nullptr, nullptr, nullptr);
    }
    ~Handwritten()
    {
        // Finalizing comes first, because sqlite3_close fails while prepared statements remain.
        for (auto& [sql, stmt] : statements)
            sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    sqlite3_stmt* prepare(const char* sql)
    {
        // The reference points into the map: a new text starts as null and SQLite writes the
        // statement straight into the slot. The same text later returns the same statement, which
        // the caller must have reset. Ownership stays with this object.
        auto& stmt = statements[sql];
        if (!stmt)
            check(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr), db,
                  sql);
        return stmt;
    }
    static void readRow(sqlite3_stmt* stmt, std::vector<QVariant>& row)
    {
        // Call it while the statement stands on a row, before the reset, since the column values
        // are gone afterwards. The caller's vector is reused, so its storage is not allocated anew
        // for each row.
        const int n = sqlite3_column_count(stmt);
        row.resize(n);
        for (int i = 0; i < n; ++i) {
            // Goes by the type of the stored value, not the declared column type. NULL also takes
            // the default branch and becomes an empty string.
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
    // The UTF-8 copy ends with this function, so SQLITE_TRANSIENT is needed to make SQLite take
    // its own. With SQLITE_STATIC the later step would read freed memory.
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void LayerFindKey(benchmark::State& state)
{
    Picks picks;
    TtbTable items;
    items.setTableName("BITEMS");
    // The index chosen here supplies the key field that FindKey is given a value for.
    items.setIndexFieldNames("CODE");
    items.Open();
    // Looked up by name once, outside the loop. The same field object then gives the value of
    // whichever row the search has moved to.
    TField& desc = items.FieldByName("DESC");
    for (auto _ : state) {
        if (!items.FindKey({itemCode(picks.item())}))
            state.SkipWithError("not found");
        // Keeps the compiler from dropping a value that nothing else uses. The hand-written side
        // reads its second table column in the same way.
        benchmark::DoNotOptimize(desc.AsString());
    }
}

void HandFindKey(benchmark::State& state)
{
    Picks picks;
    Handwritten hand;
    // Sorting by code and then rowid with a limit of one makes the result definite: of several
    // rows with the same code, the one with the lowest rowid is taken.
    sqlite3_stmt* find
        = hand.prepare("SELECT rowid, * FROM BITEMS WHERE CODE = ? ORDER BY CODE, rowid LIMIT 1");
    std::vector<QVariant> row;
    for (auto _ : state) {
        bindText(find, 1, itemCode(picks.item()));
        if (sqlite3_step(find) != SQLITE_ROW)
            state.SkipWithError("not found");
        Handwritten::readRow(find, row);
        // Needed before the next pass binds a new code, since SQLite refuses to bind a statement
        // that has been stepped but not reset.
        sqlite3_reset(find);
        benchmark::DoNotOptimize(row[2].toString());
    }
}

// `hot` selects the hundred repeated sales instead of the whole table, which separates the layer's
// own cost from that of fetching pages.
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
    // The link is set up before body is opened: the source stands on head, and body's BD_TRAN
    // follows head's HD_TRAN. Moving head then decides which lines the loop over body visits.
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
        // A sale with another number of lines would mean that the link or the store is wrong, and
        // the time per line would be meaningless.
        if (lines != linesPerSale)
            state.SkipWithError("wrong line count");
        benchmark::DoNotOptimize(total);
    }
    // Counts lines, not sales, so the reported rate can be read per line walked.
    state.SetItemsProcessed(state.iterations() * linesPerSale);
}

void handSaleLines(benchmark::State& state, bool hot)
{
    Picks picks;
    Handwritten hand;
    sqlite3_stmt* find = hand.prepare(
        "SELECT rowid, * FROM BHEAD WHERE HD_TRAN = ? ORDER BY HD_TRAN, rowid LIMIT 1");
    // Orders by reference within the sale and by rowid after that, which fixes the order of the
    // lines even if two share a reference.
    sqlite3_stmt* lines = hand.prepare(
        "SELECT rowid, * FROM BBODY WHERE BD_TRAN = ? ORDER BY BD_TRAN, BD_REF, rowid");
    std::vector<QVariant> headRow, row;
    for (auto _ : state) {
        sqlite3_bind_double(find, 1, hot ? picks.hotSale() : picks.sale());
        sqlite3_step(find);
        Handwritten::readRow(find, headRow);
        sqlite3_reset(find);
        // The key for the lines comes from the header row just read, not from the pick, as a
        // master link would take it. Index 0 is the rowid, so index 1 is the table's first column.
        sqlite3_bind_double(lines, 1, headRow[1].toDouble());
        double total = 0;
        int count = 0;
        while (sqlite3_step(lines) == SQLITE_ROW) {
            Handwritten::readRow(lines, row);
            // The quantity is taken by position: the fifth table column, after the rowid at 0. A
            // change in the column order of BBODY would have to be followed here.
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
        // The whole cycle is measured: search, edit, change and post. Each pass adds 1 to the
        // stored value, so every post has a real change to write.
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
    // The locks are tied to the database file by its canonical path, in which links and relative
    // parts are resolved.
    auto locks = tavro::db::RecordLockFile::forDatabase(
        QFileInfo(store().dir + "/tavro.db").canonicalFilePath());
    sqlite3_stmt* find
        = hand.prepare("SELECT rowid, * FROM BITEMS WHERE CODE = ? ORDER BY CODE, rowid LIMIT 1");
    sqlite3_stmt* reread = hand.prepare("SELECT rowid, * FROM BITEMS WHERE rowid = ?");
    sqlite3_stmt* update = hand.prepare("UPDATE BITEMS SET ONHAND = ? WHERE rowid = ?");
    std::vector<QVariant> row;
    int onhandColumn = 0;
    // Column names are known as soon as the statement is prepared, so the position is found once
    // before the loop. It counts the rowid at 0 and thus fits the rows that readRow fills.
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
        // The lock comes before the second read. A value read earlier might have been changed by
        // another holder, and adding 1 to it would lose that change.
        if (!locks->tryLock("BITEMS", rowId))
            state.SkipWithError("locked");
        sqlite3_bind_int64(reread, 1, rowId); // afresh under the lock
        sqlite3_step(reread);
        Handwritten::readRow(reread, row);
        sqlite3_reset(reread);
        sqlite3_bind_double(update, 1, row[onhandColumn].toDouble() + 1);
        sqlite3_bind_int64(update, 2, rowId);
        // There is no explicit transaction, so the update has committed when the step is done.
        // Only then is the lock released, and the next holder reads the new value.
        check(sqlite3_step(update), hand.db, "update");
        sqlite3_reset(update);
        locks->unlock("BITEMS", rowId);
    }
}

// --- hand-written libpq -----------------------------------------------------------

// A session as the layer opens one, statements prepared once with binary
// results, every column of the row read into a value, as the layer keeps its row.
struct HandPg
{
    PGconn* conn = nullptr;
    HandPg()
    {
        const QByteArray info
            = tavro::db::engine::readServerFile(store().dir + "/tavro.server").toUtf8();
        // Connects synchronously. A failure ends the program, since there is nothing to measure
        // without a session.
        conn = PQconnectdb(info.constData());
        if (PQstatus(conn) != CONNECTION_OK) {
            std::fprintf(stderr, "connect: %s\n", PQerrorMessage(conn));
            std::exit(1);
        }
    }
    ~HandPg() { PQfinish(conn); }
    void prepare(const char* name, const char* sql, int params)
    {
        // No parameter types are given, so the server infers them from the SQL. Names belong to
        // the session and must differ within one HandPg.
        PGresult* result = PQprepare(conn, name, sql, params, nullptr);
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "%s: %s\n", name, PQerrorMessage(conn));
            std::exit(1);
        }
        PQclear(result);
    }
    // The caller owns the result and must pass it to PQclear. A failed statement does not return:
    // its message is printed and the program ends.
    PGresult* run(const char* name, std::initializer_list<QByteArray> values)
    {
        std::vector<const char*> params;
        for (const QByteArray& value : values)
            params.push_back(value.constData());
        // With null for lengths and formats, parameters go as zero-terminated text, which
        // QByteArray provides. The final 1 asks for binary results, which readRow relies on.
        PGresult* result
            = PQexecPrepared(conn, name, int(params.size()), params.data(), nullptr, nullptr, 1);
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "%s: %s\n", name, PQerrorMessage(conn));
            std::exit(1);
        }
        return result;
    }
    static quint64 bigEndian(const char* data, int bytes)
    {
        quint64 value = 0;
        // Builds the value from the highest byte down: 01 02 gives 1 * 256 + 2 = 258. The cast to
        // quint8 matters, because a negative char would be sign-extended and overwrite the higher
        // bits.
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | quint8(data[i]);
        return value;
    }
    static void readRow(const PGresult* result, int row, std::vector<QVariant>& values)
    {
        const int n = PQnfields(result);
        values.resize(n);
        for (int i = 0; i < n; ++i) {
            const char* data = PQgetvalue(result, row, i);
            switch (PQftype(result, i)) {
            case 701: { // float8
                // The server sends the eight bytes of the IEEE number in network order. They are
                // first put in order as an integer, and memcpy then moves the bits unchanged into
                // the double.
                const quint64 bits = bigEndian(data, 8);
                double value;
                std::memcpy(&value, &bits, sizeof value);
                values[i] = value;
                break;
            }
            case 21: // int2
                // The detour through qint16 restores the sign: the bytes FF FE give 65534, which
                // becomes -2.
                values[i] = int(qint16(bigEndian(data, 2)));
                break;
            case 20: // int8
                values[i] = qint64(bigEndian(data, 8));
                break;
            default:
                values[i] = QString::fromUtf8(data, PQgetlength(result, row, i));
            }
        }
    }
};

void handPgFindKey(benchmark::State& state)
{
    Picks picks;
    HandPg hand;
    hand.prepare("find",
                 "SELECT * FROM \"BITEMS\" WHERE \"CODE\" = $1 ORDER BY \"CODE\", "
                 "tavro_row LIMIT 1",
                 1);
    std::vector<QVariant> row;
    for (auto _ : state) {
        PGresult* result = hand.run("find", {itemCode(picks.item()).toUtf8()});
        if (PQntuples(result) != 1)
            state.SkipWithError("not found");
        HandPg::readRow(result, 0, row);
        PQclear(result);
        // Index 2 matches the SQLite version because tavro_row comes first in the row, where the
        // other query puts the rowid.
        benchmark::DoNotOptimize(row[2].toString());
    }
}

void handPgSaleLines(benchmark::State& state, bool hot)
{
    Picks picks;
    HandPg hand;
    hand.prepare("head",
                 "SELECT * FROM \"BHEAD\" WHERE \"HD_TRAN\" = $1 ORDER BY \"HD_TRAN\", "
                 "tavro_row LIMIT 1",
                 1);
    hand.prepare("lines",
                 "SELECT * FROM \"BBODY\" WHERE \"BD_TRAN\" = $1 ORDER BY \"BD_TRAN\", "
                 "\"BD_REF\", tavro_row",
                 1);
    std::vector<QVariant> headRow, row;
    for (auto _ : state) {
        PGresult* head
            = hand.run("head", {QByteArray::number(hot ? picks.hotSale() : picks.sale())});
        HandPg::readRow(head, 0, headRow);
        PQclear(head);
        // Seventeen significant digits are enough for any double to survive the way through text
        // unchanged, so the comparison with BD_TRAN is exact.
        PGresult* lines = hand.run("lines", {QByteArray::number(headRow[1].toDouble(), 'g', 17)});
        double total = 0;
        // PQexecPrepared returns only when all lines have arrived, so the count is known at once
        // and the loop makes no further calls to the server.
        const int count = PQntuples(lines);
        for (int r = 0; r < count; ++r) {
            HandPg::readRow(lines, r, row);
            total += row[5].toDouble();
        }
        PQclear(lines);
        if (count != linesPerSale)
            state.SkipWithError("wrong line count");
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * linesPerSale);
}

void handPgEditPost(benchmark::State& state)
{
    Picks picks;
    HandPg hand;
    hand.prepare("find",
                 "SELECT * FROM \"BITEMS\" WHERE \"CODE\" = $1 ORDER BY \"CODE\", "
                 "tavro_row LIMIT 1",
                 1);
    hand.prepare("lock", "SELECT pg_try_advisory_lock($1::int8)", 1);
    hand.prepare("reread", "SELECT * FROM \"BITEMS\" WHERE tavro_row = $1", 1);
    hand.prepare("update", "UPDATE \"BITEMS\" SET \"ONHAND\" = $1 WHERE tavro_row = $2", 2);
    hand.prepare("unlock", "SELECT pg_advisory_unlock($1::int8)", 1);
    std::vector<QVariant> row;
    int onhandColumn = 0;
    {
        PGresult* result = hand.run("find", {itemCode(0).toUtf8()});
        // The inner quotes are needed: PQfnumber folds an unquoted name to lower case and would
        // not find the column. One untimed search supplies the result to look in.
        onhandColumn = PQfnumber(result, "\"ONHAND\"");
        PQclear(result);
    }
    for (auto _ : state) {
        PGresult* found = hand.run("find", {itemCode(picks.item()).toUtf8()});
        HandPg::readRow(found, 0, row);
        PQclear(found);
        const QByteArray rowId = QByteArray::number(row[0].toLongLong());
        // An advisory lock is only a number, so the key combines a fixed prefix above bit 31 with
        // the row number. Row 5 gives 77 * 2^31 + 5 = 165356240901. Row numbers below 2^31 cannot
        // touch the prefix.
        const QByteArray key = QByteArray::number((qint64(77) << 31) | row[0].toLongLong());
        PGresult* locked = hand.run("lock", {key});
        // In binary form a boolean is a single byte, 0 or 1, not the letters t and f of the text
        // form. Zero means that another session holds the lock.
        if (PQgetvalue(locked, 0, 0)[0] == 0)
            state.SkipWithError("locked");
        PQclear(locked);
        PGresult* reread = hand.run("reread", {rowId}); // afresh under the lock
        HandPg::readRow(reread, 0, row);
        PQclear(reread);
        // run has already checked the status, so the result only needs to be released. The new
        // value goes as 17 digits to reach the server unchanged.
        PQclear(hand.run("update",
                         {QByteArray::number(row[onhandColumn].toDouble() + 1, 'g', 17), rowId}));
        // A session lock outlives the transaction and counts repeated requests, so each successful
        // lock needs its own unlock, made here after the update has committed.
        PQclear(hand.run("unlock", {key}));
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
            // Mean, deviation and the other aggregates are skipped. A benchmark that ran only once
            // has no median, so its single run is stored instead.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1)
                continue;
            // A server's work is done in its own processes: there only the time
            // that passed tells.
            times[run.run_name.function_name]
                = g_engine == Engine::Server ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Keyed by the registered name, such as "FindKey/layer", which main puts together again to
    // find both sides. The times are in the benchmark's own unit, so the two sides of a pair must
    // be registered with the same one.
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_engine = engineFromArguments(argc, argv);
    // After the engine has been chosen and before any benchmark exists, so the store is filled
    // outside the measurements.
    store();
    benchmark::RegisterBenchmark("FindKey/layer", LayerFindKey);
    const bool server = g_engine == Engine::Server;
    if (server)
        benchmark::RegisterBenchmark("FindKey/hand", handPgFindKey);
    else
        benchmark::RegisterBenchmark("FindKey/hand", HandFindKey);
    benchmark::RegisterBenchmark("SaleLines/layer", layerSaleLines, false);
    // Both functions have the same signature, so the engine decides here which one is registered.
    // The name stays the same, and the ratio table needs no distinction.
    benchmark::RegisterBenchmark("SaleLines/hand", server ? handPgSaleLines : handSaleLines, false);
    benchmark::RegisterBenchmark("SaleLinesCached/layer", layerSaleLines, true);
    benchmark::RegisterBenchmark("SaleLinesCached/hand", server ? handPgSaleLines : handSaleLines,
                                 true);
    benchmark::RegisterBenchmark("EditPost/layer", LayerEditPost)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("EditPost/hand", server ? handPgEditPost : HandEditPost)
        ->Unit(benchmark::kMicrosecond);
    // Each pair runs interleaved with the others, nine times; the ratios are of
    // the medians of the CPU time (on the server, of the time that passed), so that
    // a busy machine does not decide them.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    // The strings are named variables because the library is given pointers into them. Placed
    // ahead of the user's arguments, they can be overridden by the same flag on the command line.
    args.insert(args.begin() + 1, {repetitions.data(), interleave.data(), aggregates.data()});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    // The reporter is passed in so that it can collect the medians while it prints the usual
    // table.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nlayer / hand-written (%s per operation):\n", server ? "time" : "CPU time");
    for (const char* name : {"FindKey", "SaleLines", "SaleLinesCached", "EditPost"}) {
        const auto layer = reporter.times.find(std::string(name) + "/layer");
        const auto hand = reporter.times.find(std::string(name) + "/hand");
        // A command-line filter may leave out one side or both, in which case the pair is not
        // printed. A layer time of 6 against 4 prints 1.50x, so values above 1 mean that the layer
        // is slower.
        if (layer != reporter.times.end() && hand != reporter.times.end() && hand->second > 0)
            std::printf("  %-10s %.2fx\n", name, layer->second / hand->second);
    }
    benchmark::Shutdown();
    return 0;
}
