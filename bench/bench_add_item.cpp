// Benchmark of selling one item end to end through the real sale screen
// (offscreen, scripted modal host) on a store of 100,000 items and a year of
// sale history (100,000 sales, 1,000,000 lines), beside the same table writes
// done as hand-written statements in the same run: the SQLite C API on the
// embedded engine, the engine's own prepared statements (libpq) with --server.
// Not part of ctest.
#include "platform/db/dictionary.h"
#include "platform/db/engine_p.h"
#include "platform/db/store.h"
#include "platform/os/registry.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/startup.h"
#include "terminal/tillbrookunit.h"
#include "tests/support/gui/scripted_modal_host.h"

#include "bench/bench_sqlite.h"
#include "bench/bench_store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

using namespace bench;

namespace {

// Item numbers run from 0 to itemCount - 1. The store loader and both random pickers use this
// bound, so each code drawn has an item row and a store row to be found.
constexpr int itemCount = 100000;
constexpr int saleCount = 100000; // about a year of one store's sales
constexpr int linesPerSale = 10;
// A measured sale is closed after this many items. With 100 iterations a run, a new sale starts at
// items 0, 20, 40, 60 and 80, so each run covers five sales.
constexpr int itemsPerSale = 20;
// The hand-written side numbers its sales from here, clear of the terminal's.
constexpr double handTranBase = 1e9;

// Set in main before the first call of terminal(), because benchStore reads it to decide which
// engine holds the store.
Engine g_engine = Engine::Sqlite;

void exec(sqlite3* db, const char* sql)
{
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql);
}

// The dictionary's table `name` cut down to the named fields, for a loader that
// fills only those (the others take their defaults).
TableDef columnsOf(const QString& name, const QStringList& fields)
{
    // The result keeps the order of `fields`, not the dictionary's order, so a caller can list a
    // row's values in the order in which it named the fields.
    for (const TableDef& table : tavro::db::storeDictionary()) {
        if (table.name != name)
            continue;
        // Only the name is carried over. The field list is filled below and the third member stays
        // empty.
        TableDef part{table.name, {}, {}};
        for (const QString& field : fields) {
            const auto found = std::find_if(table.fields.begin(), table.fields.end(),
                                            [&](const FieldDef& f) { return f.name == field; });
            // A misspelt field ends the program here, before a row is loaded, rather than leaving
            // a column silently unfilled. An unknown table name does the same at the end.
            if (found == table.fields.end()) {
                std::fprintf(stderr, "no field %s in %s\n", qPrintable(field), qPrintable(name));
                std::exit(1);
            }
            part.fields.append(*found);
        }
        return part;
    }
    std::fprintf(stderr, "no table %s\n", qPrintable(name));
    std::exit(1);
}

// Values in `row` match `fields` by position, so the two lists must have the same length and
// order. The loader is a temporary and is gone when the statement ends.
void fillOne(tavro::db::engine::Connection& connection, const QString& table,
             const QStringList& fields, const QVariantList& row)
{
    BulkLoader(connection, columnsOf(table, fields), 1).add(row);
}

// The sale store of the real dictionary on the engine, made once and kept
// between runs: the company, one operator and station, 100,000 items with a
// store row each, and a year of sales with ten lines each.
QString benchStore()
{
    return keptStore(
        QStringLiteral("tavro-bench-sale-store-v2"), g_engine, tavro::db::storeDictionary(),
        [](tavro::db::engine::Connection& connection) {
            // NEXT_CSTRAN is set to 200000, above the loaded sale numbers 1 to 100000 and far
            // below handTranBase.
            fillOne(
                connection, "KRMNINFO",
                {"NAME", "ADDR1", "CITY", "STATE", "ZIP", "PHONE1", "NEXT_CSTRAN"},
                {"Bench Store", "1 Main St", "Springfield", "IL", "62701", "555-0100", 200000.0});
            fillOne(connection, "KRCSOPER", {"CODE", "PASS", "SLSP"}, {"OP1", "11", "SP1"});
            fillOne(connection, "KRCSSTAT", {"CODE", "TAX_AUTH", "STORE"}, {"S1", "", ""});
            fillOne(connection, "KRCSZFIL", {"STN"}, {"S1"});
            fillOne(connection, "KRINCENT", {"DEF_MAX"}, {0});
            {
                // The inner block ends both item loaders before the sale loaders are made. Within
                // it each item gets its KRINMAIN row and its KRINSTOR row in the same pass, under
                // the same code.
                BulkLoader items(connection,
                                 columnsOf("KRINMAIN", {"CODE", "DESC", "PRICE_LVLS1", "AVG_COST",
                                                        "PRICE_HOW", "TYPE", "TXBL", "ONHAND"}));
                BulkLoader stock(connection, columnsOf("KRINSTOR", {"CODE", "NUM", "ONHAND"}));
                for (int i = 0; i < itemCount; ++i) {
                    const QString code = itemCode(i);
                    // Prices and costs repeat in cycles, so they follow from the item number
                    // alone. Item 501 has price 1 + 1 * 0.25 = 1.25 and cost 0.5 + 1 * 0.1 = 0.6.
                    items.add({code, QStringLiteral("Item number %1").arg(i), 1 + (i % 500) * 0.25,
                               0.5 + (i % 100) * 0.1, "F", "I", "N", 1000.0});
                    // NUM is five spaces. The hand-written stock queries compare with the same
                    // five spaces and would find no row if this value changed alone.
                    stock.add({code, "     ", 1000.0});
                }
            }
            BulkLoader heads(connection,
                             columnsOf("KRCSHEAD", {"HD_TRAN", "HD_CODE", "HD_TYPE", "HD_STAT",
                                                    "HD_REF", "HD_TOTAL", "HD_DATE"}));
            BulkLoader lines(connection, columnsOf("KRCSBODY", {"BD_TRAN", "BD_REF", "BD_ITEM",
                                                                "BD_DESC", "BD_TYPE", "BD_QUAN",
                                                                "BD_PRICE", "BD_EXT", "BD_DATE"}));
            // The last year, about 270 sales a day.
            const QDate first = QDate::currentDate().addDays(-365);
            // A fixed seed gives the same items on the same lines whenever the store is built.
            // Only the dates depend on the day of building.
            std::mt19937 random(7);
            for (int s = 1; s <= saleCount; ++s) {
                // Integer division spreads the sales evenly over the days. Sales 1 to 273 give 0
                // and fall on the first day, sale 274 gives 100010 / 100000 = 1, and sale 100000
                // gives 365, the day of building.
                const QDate day = first.addDays(qint64(s) * 365 / saleCount);
                // HD_REF is 50, the reference of the tenth line (5.0 * 10), so header and lines
                // agree as they do after the hand-written side's steps of 5.
                heads.add({double(s), "CASH", "C", "S1", 50.0, 25.0, day});
                for (int l = 1; l <= linesPerSale; ++l)
                    lines.add({double(s), 5.0 * l, itemCode(int(random() % itemCount)), "Item",
                               l == linesPerSale ? "T" : "I", 1.0, 2.5, 2.5, day});
            }
        });
}

// Takes its own copy, so sorting leaves the collected times in their order. For an even count it
// returns the upper of the two middle values: 1, 2, 3, 4 gives 3. No values give 0, which main
// tests before it divides.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// This thread's processor time, in ms: what a busy machine changes least.
double cpuMs()
{
    // The clock counts the calling thread only. Work done by a database server or by another
    // thread shows in the wall time but not here.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Per item, over every repetition: the time that passed and the processor time.
struct Times
{
    // Both vectors grow together in add, so the same index in each belongs to the same item.
    std::vector<double> wall, cpu;
    void add(double wallMs, double cpuMsUsed)
    {
        wall.push_back(wallMs);
        cpu.push_back(cpuMsUsed);
    }
};
// Filled by the benchmarks across all their repetitions and never cleared, so that main can take
// medians over single items instead of over run averages.
Times layerTimes, handTimes, screenTimes, screenKeyTimes, screenEventTimes;

// Times one step into `times`.
template<class Step> void timed(Times& times, Step&& step)
{
    // Calls may be nested, as ScreenAddItem does: the outer time then includes the inner steps and
    // the small cost of measuring them. Whatever is not to be measured, such as picking the item,
    // must stay outside `step`.
    QElapsedTimer timer;
    const double cpu = cpuMs();
    timer.start();
    step();
    times.add(timer.nsecsElapsed() / 1e6, cpuMs() - cpu);
}

// The real sale screen on the store: start-up as the program runs it, every
// message answered, the operator and station in their boxes.
struct Terminal
{
    QString binDir;
    // Being a member, the host is constructed before the constructor body runs, so it is already
    // there when runStartup might show a dialog.
    tavro::test::ScriptedModalHost host;
    // Shared by the hidden and the shown benchmark. The sequence continues from run to run, so
    // later repetitions sell other items than the first.
    std::mt19937 random{42};

    Terminal()
    {
        // The order matters here: the store is registered, the program file name set and the
        // dialog answers scripted before runStartup, and Form1 is used only after it.
        registerStore(benchStore());
        binDir = QDir::temp().filePath("tavro-bench-sale-bin");
        QDir().mkpath(binDir);
        QFile ini(binDir + "/Tillbrook.ini");
        // Truncate leaves an empty ini file, so settings an earlier run wrote there do not carry
        // over into this one.
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        tavro::terminal::setProgramFileName(binDir + "/tillbrook");
        // A dialog that the script does not expect is written to stderr, so its text can be seen
        // although there is no visible screen.
        host.setReporter([](const QString& failure) {
            std::fprintf(stderr, "unexpected dialog: %s\n", qPrintable(failure));
        });
        host.answerAlways("TwMessageOk", mrOk);
        tavro::terminal::runStartup();
        // The operator and station entered here are the rows that benchStore loads into KRCSOPER
        // and KRCSSTAT. Change them together.
        Form1->ValidOperator("11");
        Form1->eStat->setText("S1");
    }
    QString randomItem() { return itemCode(int(random() % itemCount)); }
};

// Constructed on the first call and then shared. Main makes that call before any benchmark is
// registered, which keeps building the store and starting the program out of the measured runs.
Terminal& terminal()
{
    static Terminal t;
    return t;
}

// The end of a sale as the finishing step leaves the screen, without printing.
void endSale()
{
    // There may be no sale open, as on the very first item, so the call is guarded. The receipt
    // and the station box are put back either way.
    if (Form1->Context().SaleStarted())
        Form1->Context().finishSale();
    Form1->RichEdit1->Clear();
    Form1->eStat->setEnabled(true);
}

// Calls AddItem directly, without key events or a shown form, so its times can be set beside the
// hand-written writes.
void LayerAddItem(benchmark::State& state)
{
    Terminal& t = terminal();
    int sold = 0;
    for (auto _ : state) {
        // `sold` starts at 0 in each run, so the first pass always ends whatever sale the previous
        // run left open. The benchmarks run interleaved on one Form1, so that sale may come from
        // the other one.
        if (sold++ % itemsPerSale == 0)
            endSale();
        const QString code = t.randomItem();
        timed(layerTimes, [&] { Form1->AddItem(code, "1", "", "Y", "Y", 0); });
    }
    // A message means that some sale left the plain path, which would make the times incomparable.
    // It is looked at after the loop so that the check costs the items nothing.
    if (!t.host.shown().isEmpty()) {
        std::fprintf(stderr, "shown while selling: %s\n", qPrintable(t.host.transcript().first()));
        state.SkipWithError("a message was shown while selling");
    }
}

// The sale screen shown (offscreen) as the cashier sees it: the item code in the
// item box, then the Enter key, until the events after it are processed and the
// receipt line is painted. The key's own handling (the item sold, the boxes
// set) and the events after it (the painting) are timed apart as well.
void ScreenAddItem(benchmark::State& state)
{
    Terminal& t = terminal();
    Form1->show();
    // Lets the showing and first painting of the form finish here, so that the first item does not
    // pay for them.
    QApplication::processEvents();
    Form1->eMain->SetFocus();
    QLineEdit* edit = Form1->eMain->lineEdit();
    int sold = 0;
    for (auto _ : state) {
        if (sold++ % itemsPerSale == 0) {
            endSale();
            QApplication::processEvents();
        }
        Form1->eMain->setText(t.randomItem());
        // The painting caused by the typed code and by clearing the receipt is done before the
        // clock starts. Without this call it would be counted among the events after the key.
        QApplication::processEvents();
        // The outer time covers the key and the events together. The two inner ones split the same
        // item into its two parts, so the three lists stay equally long.
        timed(screenTimes, [&] {
            timed(screenKeyTimes, [&] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                QStringLiteral("\r"));
                // sendEvent delivers at once and does not take ownership, so the event can live on
                // the stack and the key's handling is complete when it returns. Posted events are
                // left for processEvents below.
                QApplication::sendEvent(edit, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier,
                                  QStringLiteral("\r"));
                QApplication::sendEvent(edit, &release);
            });
            timed(screenEventTimes, [] { QApplication::processEvents(); });
        });
    }
    if (!t.host.shown().isEmpty()) {
        std::fprintf(stderr, "shown while selling: %s\n", qPrintable(t.host.transcript().first()));
        state.SkipWithError("a message was shown while selling");
    }
    // Hidden again because LayerAddItem may run next and is reported as the case with the screen
    // hidden.
    Form1->hide();
}

// The same rows written by hand: the item and store rows found by key, then the
// header's line reference, the line, the header totals, the item and the store
// in one durable transaction.
struct HandSqlite
{
    sqlite3* db = nullptr;
    sqlite3_stmt *findItem, *findStock, *newHead, *raiseRef, *addLine, *totals, *itemUpdate,
        *stockUpdate;
    // Number of the current sale, raised before use in startSale. A double counts whole numbers
    // exactly up to 2^53, far above this range.
    double tran = handTranBase;
    sqlite3_int64 headRow = 0;

    // The persistent flag tells SQLite that the statement will be kept and used many times. Each
    // one is finalized in the destructor, except the one-off query for the highest number.
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr), db, sql);
        return s;
    }
    HandSqlite()
    {
        // Without the create flag a missing database is an error, not a new empty file. NOMUTEX
        // requires that only one thread uses the connection at a time.
        sqlite3_open_v2((benchStore() + "/tavro.db").toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // The terminal has the same store open in this process, so a lock may be held for a
        // moment. SQLite then retries for up to five seconds before it reports busy.
        sqlite3_busy_timeout(db, 5000);
        // With synchronous at FULL the write-ahead log is synced at each commit, which is what
        // makes the hand-written sale durable and its cost comparable.
        exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL");
        findItem = prepare("SELECT rowid,\"PRICE_LVLS1\",\"AVG_COST\",\"DESC\" FROM \"KRINMAIN\" "
                           "WHERE \"CODE\"=?");
        findStock = prepare("SELECT rowid FROM \"KRINSTOR\" WHERE \"CODE\"=? AND \"NUM\"='     '");
        // The columns not named take their defaults. The later updates add to them, which needs a
        // number there, since NULL plus 5 is NULL in SQL.
        newHead = prepare("INSERT INTO \"KRCSHEAD\"(\"HD_TRAN\",\"HD_TYPE\") VALUES(?,'O')");
        raiseRef = prepare("UPDATE \"KRCSHEAD\" SET \"HD_REF\"=\"HD_REF\"+5 WHERE rowid=? "
                           "RETURNING \"HD_REF\"");
        addLine = prepare(
            "INSERT INTO \"KRCSBODY\"(\"BD_TRAN\",\"BD_REF\",\"BD_ITEM\",\"BD_DESC\",\"BD_TYPE\","
            "\"BD_QUAN\",\"BD_PRICE\",\"BD_EXT\",\"BD_COST\",\"BD_ORG_PRICE\",\"BD_TXBL\") "
            "VALUES(?,?,?,?,'I',1,?,?,?,?,'N')");
        // Numbered parameters let one bound price serve six columns. For price 1.25 and cost 0.6
        // the margin grows by 0.65. The last use of ?1 is split over two string literals, which
        // the compiler joins again.
        totals = prepare(
            "UPDATE \"KRCSHEAD\" SET \"HD_GROSS\"=\"HD_GROSS\"+?1,\"HD_COST\"=\"HD_COST\"+?2,"
            "\"HD_SBTL\"=\"HD_SBTL\"+?1,\"HD_MARGIN\"=\"HD_MARGIN\"+?1-?2,"
            "\"HD_NONTXBL\"=\"HD_NONTXBL\"+?1,\"HD_TOTAL\"=\"HD_TOTAL\"+?1,\"HD_BAL\"=\"HD_BAL\"+?"
            "1 "
            "WHERE rowid=?3");
        itemUpdate = prepare(
            "UPDATE \"KRINMAIN\" SET \"ONHAND\"=\"ONHAND\"-1,\"UNITS_SOLD3\"=\"UNITS_SOLD3\"+1,"
            "\"UNITS_SOLD13\"=\"UNITS_SOLD13\"+1,\"COGS3\"=\"COGS3\"+?1,\"COGS13\"=\"COGS13\"+?1,"
            "\"SALES3\"=\"SALES3\"+?2,\"SALES13\"=\"SALES13\"+?2,\"NET3\"=\"NET3\"+?2-?1,"
            "\"NET13\"=\"NET13\"+?2-?1 WHERE rowid=?3");
        stockUpdate = prepare(
            "UPDATE \"KRINSTOR\" SET \"ONHAND\"=\"ONHAND\"-1,\"SOLD\"=\"SOLD\"-1 WHERE rowid=?");
        // Past every number the hand-written side took in earlier runs.
        sqlite3_stmt* highest = prepare("SELECT coalesce(max(\"HD_TRAN\"),0) FROM \"KRCSHEAD\"");
        check(sqlite3_step(highest), db, "highest transaction");
        // If the store holds nothing above the base, the first sale becomes 1000000001. If an
        // earlier run ended at 1000000030, this gives 1000000031 and the next sale becomes
        // 1000000032.
        tran = std::max(tran, sqlite3_column_double(highest, 0) + 1);
        sqlite3_finalize(highest);
    }
    ~HandSqlite()
    {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (sqlite3_stmt* s :
             {findItem, findStock, newHead, raiseRef, addLine, totals, itemUpdate, stockUpdate})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    void startSale()
    {
        // Runs outside an explicit transaction and so commits by itself. It must come before the
        // first sell, which needs both tran and headRow.
        sqlite3_bind_double(newHead, 1, ++tran);
        check(sqlite3_step(newHead), db, "new head");
        sqlite3_reset(newHead);
        // The value belongs to this connection, so rows the terminal inserts through its own do
        // not disturb it.
        headRow = sqlite3_last_insert_rowid(db);
    }
    void sell(const QByteArray& code)
    {
        sqlite3_bind_text(findItem, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        check(sqlite3_step(findItem), db, "find item");
        const sqlite3_int64 itemRow = sqlite3_column_int64(findItem, 0);
        const double price = sqlite3_column_double(findItem, 1);
        const double cost = sqlite3_column_double(findItem, 2);
        // Copied because the text pointer belongs to the statement and is no longer valid after
        // the reset below.
        const QByteArray desc(reinterpret_cast<const char*>(sqlite3_column_text(findItem, 3)));
        sqlite3_reset(findItem);
        sqlite3_bind_text(findStock, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        check(sqlite3_step(findStock), db, "find stock");
        const sqlite3_int64 stockRow = sqlite3_column_int64(findStock, 0);
        // Resetting ends the read. The statement can then be bound again, and no old read view is
        // held when the write transaction starts.
        sqlite3_reset(findStock);

        // Takes the write lock at the start, so any waiting happens here and not halfway through.
        // One transaction also means one durable commit for the five writes instead of five.
        exec(db, "BEGIN IMMEDIATE");
        sqlite3_bind_int64(raiseRef, 1, headRow);
        // SQLite makes the whole change in the first step and then hands out the RETURNING row, so
        // the new reference can be read at once. A header at 10 goes to 15, and the line gets 15.
        check(sqlite3_step(raiseRef), db, "raise ref");
        const double ref = sqlite3_column_double(raiseRef, 0);
        sqlite3_reset(raiseRef);
        sqlite3_bind_double(addLine, 1, tran);
        sqlite3_bind_double(addLine, 2, ref);
        // SQLITE_STATIC makes no copy, so code and desc must stay unchanged until the line has
        // been inserted. Both outlive that step, and both are bound anew before the next one.
        sqlite3_bind_text(addLine, 3, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_text(addLine, 4, desc.constData(), int(desc.size()), SQLITE_STATIC);
        sqlite3_bind_double(addLine, 5, price);
        sqlite3_bind_double(addLine, 6, price);
        sqlite3_bind_double(addLine, 7, cost);
        sqlite3_bind_double(addLine, 8, price);
        check(sqlite3_step(addLine), db, "line");
        sqlite3_reset(addLine);
        sqlite3_bind_double(totals, 1, price);
        sqlite3_bind_double(totals, 2, cost);
        sqlite3_bind_int64(totals, 3, headRow);
        check(sqlite3_step(totals), db, "totals");
        sqlite3_reset(totals);
        sqlite3_bind_double(itemUpdate, 1, cost);
        sqlite3_bind_double(itemUpdate, 2, price);
        sqlite3_bind_int64(itemUpdate, 3, itemRow);
        check(sqlite3_step(itemUpdate), db, "item");
        sqlite3_reset(itemUpdate);
        sqlite3_bind_int64(stockUpdate, 1, stockRow);
        check(sqlite3_step(stockUpdate), db, "stock");
        sqlite3_reset(stockUpdate);
        exec(db, "COMMIT");
    }
};

// The same on the server, through the engine's prepared statements (libpq,
// binary results) on a connection of its own.
struct HandServer
{
    using Statement = tavro::db::engine::Statement;
    // Declared before the statements because members are destroyed in reverse order: the
    // statements go while the connection still exists.
    std::shared_ptr<tavro::db::engine::Connection> connection;
    std::unique_ptr<Statement> findItem, findStock, newHead, raiseRef, addLine, totals, itemUpdate,
        stockUpdate;
    double tran = handTranBase;
    qint64 headRow = 0;

    HandServer()
    {
        namespace engine = tavro::db::engine;
        const QString file = benchStore() + "/tavro.server";
        connection
            = engine::openPostgres(engine::readServerFile(file), file, engine::OpenMode::Existing);
        engine::Connection& c = *connection;
        // The row identifier is not written into the SQL by hand but taken from the connection and
        // put in place of %1. The question marks are the bound parameters.
        const QString id = c.rowId();
        findItem = c.prepare(QStringLiteral("SELECT %1,\"PRICE_LVLS1\",\"AVG_COST\",\"DESC\" "
                                            "FROM \"KRINMAIN\" WHERE \"CODE\"=?")
                                 .arg(id));
        findStock = c.prepare(
            QStringLiteral("SELECT %1 FROM \"KRINSTOR\" WHERE \"CODE\"=? AND \"NUM\"='     '")
                .arg(id));
        newHead = c.prepare(QStringLiteral("INSERT INTO \"KRCSHEAD\"(\"HD_TRAN\",\"HD_TYPE\") "
                                           "VALUES(?,'O') RETURNING %1")
                                .arg(id));
        raiseRef = c.prepare(QStringLiteral("UPDATE \"KRCSHEAD\" SET \"HD_REF\"=\"HD_REF\"+5 "
                                            "WHERE %1=? RETURNING \"HD_REF\"")
                                 .arg(id));
        addLine = c.prepare(QStringLiteral(
            "INSERT INTO \"KRCSBODY\"(\"BD_TRAN\",\"BD_REF\",\"BD_ITEM\",\"BD_DESC\",\"BD_TYPE\","
            "\"BD_QUAN\",\"BD_PRICE\",\"BD_EXT\",\"BD_COST\",\"BD_ORG_PRICE\",\"BD_TXBL\") "
            "VALUES(?,?,?,?,'I',1,?,?,?,?,'N')"));
        totals = c.prepare(
            QStringLiteral("UPDATE \"KRCSHEAD\" SET \"HD_GROSS\"=\"HD_GROSS\"+?,"
                           "\"HD_COST\"=\"HD_COST\"+?,\"HD_SBTL\"=\"HD_SBTL\"+?,"
                           "\"HD_MARGIN\"=\"HD_MARGIN\"+?,\"HD_NONTXBL\"=\"HD_NONTXBL\"+?,"
                           "\"HD_TOTAL\"=\"HD_TOTAL\"+?,\"HD_BAL\"=\"HD_BAL\"+? WHERE %1=?")
                .arg(id));
        itemUpdate = c.prepare(
            QStringLiteral("UPDATE \"KRINMAIN\" SET \"ONHAND\"=\"ONHAND\"-1,"
                           "\"UNITS_SOLD3\"=\"UNITS_SOLD3\"+1,\"UNITS_SOLD13\"=\"UNITS_SOLD13\"+1,"
                           "\"COGS3\"=\"COGS3\"+?,\"COGS13\"=\"COGS13\"+?,\"SALES3\"=\"SALES3\"+?,"
                           "\"SALES13\"=\"SALES13\"+?,\"NET3\"=\"NET3\"+?,\"NET13\"=\"NET13\"+? "
                           "WHERE %1=?")
                .arg(id));
        stockUpdate = c.prepare(QStringLiteral("UPDATE \"KRINSTOR\" SET \"ONHAND\"=\"ONHAND\"-1,"
                                               "\"SOLD\"=\"SOLD\"-1 WHERE %1=?")
                                    .arg(id));
        auto highest = c.prepare(QStringLiteral("SELECT coalesce(max(\"HD_TRAN\"),0) FROM "
                                                "\"KRCSHEAD\""));
        highest->step("highest transaction");
        // Same rule as in HandSqlite: the larger of the base and the highest stored number plus
        // one, so repeated runs do not reuse a number.
        tran = std::max(tran, highest->columnDouble(0) + 1);
        highest->reset();
    }
    void startSale()
    {
        newHead->bindDouble(1, ++tran);
        newHead->step("new head");
        // RETURNING hands back the new row's identifier with the insert itself, so no second query
        // is needed.
        headRow = newHead->columnInt(0);
        newHead->reset();
    }
    void sell(const QByteArray& code)
    {
        findItem->bindText(1, QByteArrayView(code));
        findItem->step("find item");
        const qint64 itemRow = findItem->columnInt(0);
        const double price = findItem->columnDouble(1);
        const double cost = findItem->columnDouble(2);
        // Copied before the reset, as the bytes are needed again for the sale line. Note the arrow
        // in findItem->reset(): it resets the statement, while a dot would make the unique_ptr
        // delete it.
        const QByteArray desc = findItem->columnBytes(3).toByteArray();
        findItem->reset();
        findStock->bindText(1, QByteArrayView(code));
        findStock->step("find stock");
        const qint64 stockRow = findStock->columnInt(0);
        findStock->reset();

        connection->beginLevel(1);
        raiseRef->bindInt(1, headRow);
        raiseRef->step("raise ref");
        const double ref = raiseRef->columnDouble(0);
        raiseRef->reset();
        int p = 1;
        addLine->bindDouble(p++, tran);
        addLine->bindDouble(p++, ref);
        addLine->bindText(p++, QByteArrayView(code));
        addLine->bindText(p++, QByteArrayView(desc));
        // Parameters 5 to 8 in the order of the INSERT: price, extension, cost and original price.
        // The quantity is fixed at 1, so the extension equals the price.
        for (const double value : {price, price, cost, price})
            addLine->bindDouble(p++, value);
        addLine->step("line");
        addLine->reset();
        p = 1;
        // Here each question mark is a parameter of its own, so the price is repeated. The order
        // is gross, cost, subtotal, margin, nontaxable, total, balance; p then stands at 8, the
        // row identifier.
        for (const double value : {price, cost, price, price - cost, price, price, price})
            totals->bindDouble(p++, value);
        totals->bindInt(p, headRow);
        totals->step("totals");
        totals->reset();
        p = 1;
        // Two columns each for cost of goods, sales and net, in the order of the SET list, which
        // leaves p at 7 for the row identifier.
        for (const double value : {cost, cost, price, price, price - cost, price - cost})
            itemUpdate->bindDouble(p++, value);
        itemUpdate->bindInt(p, itemRow);
        itemUpdate->step("item");
        itemUpdate->reset();
        stockUpdate->bindInt(1, stockRow);
        stockUpdate->step("stock");
        stockUpdate->reset();
        connection->commitLevel(1);
    }
};

template<class Hand> void handAddItem(benchmark::State& state)
{
    // Makes sure that the store exists and the program has started, as in the other benchmarks,
    // before Hand opens its own connection.
    terminal();
    // Static, so connecting and preparing happen once and later repetitions reuse the same
    // connection and statements.
    static Hand hand;
    static std::mt19937 random(43);
    int sold = 0;
    for (auto _ : state) {
        if (sold++ % itemsPerSale == 0)
            hand.startSale();
        const QByteArray code = itemCode(int(random() % itemCount)).toUtf8();
        timed(handTimes, [&] { hand.sell(code); });
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, since that is when Qt chooses its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_MONETARY", "en_US.UTF-8");
    QApplication app(argc, argv);
    g_engine = engineFromArguments(argc, argv);
    const bool server = g_engine == Engine::Server;
    terminal();
    benchmark::RegisterBenchmark("AddItem/layer", LayerAddItem)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(100);
    benchmark::RegisterBenchmark("AddItem/screen", ScreenAddItem)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(100);
    // Only one of the two instantiations is registered, so handTimes holds the times of a single
    // engine.
    benchmark::RegisterBenchmark("AddItem/hand",
                                 server ? handAddItem<HandServer> : handAddItem<HandSqlite>)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(100);
    // Each runs six times, interleaved with the others, so that a machine that
    // grows busier in the middle of the run does not decide the ratio; the
    // medians are over every item of every repetition.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=6";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    // Put directly after the program name, ahead of the user's arguments. The library reads flags
    // in order, so the same flag given on the command line comes later and wins.
    args.insert(args.begin() + 1, {repetitions.data(), interleave.data(), aggregates.data()});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    const auto row = [](const char* name, const Times& times) {
        std::printf("  %-34s %8.3f ms %8.3f ms\n", name, median(times.wall), median(times.cpu));
    };
    // The count is taken from the collected times: six repetitions of 100 iterations give 600
    // items.
    std::printf("\n%s, median per item over %zu items each:      time   processor\n",
                server ? "server" : "SQLite", layerTimes.wall.size());
    row("AddItem, screen hidden", layerTimes);
    row(server ? "hand-written (engine statements)" : "hand-written (SQLite C API)", handTimes);
    row("screen shown, key to painted line", screenTimes);
    row("  the key's handling", screenKeyTimes);
    row("  the events after it", screenEventTimes);
    // A command-line filter can leave the hand-written benchmark out. Its median is then 0 and the
    // ratio is not printed. For medians of 3 ms and 2 ms the line shows 1.50x.
    if (median(handTimes.wall) > 0)
        std::printf("ratio hidden / hand-written: %.2fx (time), %.2fx (processor)\n",
                    median(layerTimes.wall) / median(handTimes.wall),
                    median(layerTimes.cpu) / median(handTimes.cpu));
    tavro::terminal::endRun();
    benchmark::Shutdown();
    return 0;
}
