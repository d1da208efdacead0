// Benchmark of selling one item end to end through the real sale screen
// (offscreen, scripted modal host) on a store of 100,000 items and a year of
// sale history, beside the same table writes done as hand-written SQLite
// statements in the same run. Not part of ctest.
#include "platform/db/dictionary.h"
#include "platform/db/store.h"
#include "platform/os/registry.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/startup.h"
#include "terminal/tillbrookunit.h"
#include "tests/support/gui/scripted_modal_host.h"

#include "bench/bench_sqlite.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int itemCount = 100000;
constexpr int saleCount = 100000; // about a year of one store's sales
constexpr int linesPerSale = 10;
constexpr int itemsPerSale = 20;

void exec(sqlite3* db, const char* sql)
{
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql);
}

// The store, made once from the real dictionary and kept between runs.
QString benchStore()
{
    const QString dir = QDir::temp().filePath("tavro-bench-sale-store-v1");
    if (QFileInfo::exists(dir + "/tavro.db"))
        return dir;
    std::fprintf(stderr, "creating the sale benchmark store in %s ...\n", qPrintable(dir));
    const QString building = dir + ".tmp";
    tavro::db::createStore(building, tavro::db::storeDictionary(),
                           tavro::db::ExistingStore::Replace);
    sqlite3* db = nullptr;
    check(sqlite3_open((building + "/tavro.db").toUtf8().constData(), &db), db, "open");
    exec(db, "PRAGMA synchronous=OFF; BEGIN");
    exec(db, "INSERT INTO \"KRMNINFO\"(\"NAME\",\"ADDR1\",\"CITY\",\"STATE\",\"ZIP\",\"PHONE1\","
             "\"NEXT_CSTRAN\") VALUES('Bench Store','1 Main St','Springfield','IL','62701',"
             "'555-0100',200000)");
    exec(db, "INSERT INTO \"KRCSOPER\"(\"CODE\",\"PASS\",\"SLSP\") VALUES('OP1','11','SP1')");
    exec(db, "INSERT INTO \"KRCSSTAT\"(\"CODE\",\"TAX_AUTH\",\"STORE\") VALUES('S1','','')");
    exec(db, "INSERT INTO \"KRCSZFIL\"(\"STN\") VALUES('S1')");
    exec(db, "INSERT INTO \"KRINCENT\"(\"DEF_MAX\") VALUES(0)");
    sqlite3_stmt* item = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO \"KRINMAIN\"(\"CODE\",\"DESC\",\"PRICE_LVLS1\","
                             "\"AVG_COST\",\"PRICE_HOW\",\"TYPE\",\"TXBL\",\"ONHAND\") "
                             "VALUES(?,?,?,?,'F','I','N',1000)",
                             -1, &item, nullptr),
          db, "prepare items");
    sqlite3_stmt* stock = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO \"KRINSTOR\"(\"CODE\",\"NUM\",\"ONHAND\") "
                             "VALUES(?,'     ',1000)",
                             -1, &stock, nullptr),
          db, "prepare stock");
    for (int i = 0; i < itemCount; ++i) {
        const QByteArray code = itemCode(i).toUtf8();
        const QByteArray desc = QStringLiteral("Item number %1").arg(i).toUtf8();
        sqlite3_bind_text(item, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 2, desc.constData(), int(desc.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(item, 3, 1 + (i % 500) * 0.25);
        sqlite3_bind_double(item, 4, 0.5 + (i % 100) * 0.1);
        check(sqlite3_step(item), db, "item");
        sqlite3_reset(item);
        sqlite3_bind_text(stock, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        check(sqlite3_step(stock), db, "stock");
        sqlite3_reset(stock);
    }
    sqlite3_finalize(item);
    sqlite3_finalize(stock);
    sqlite3_stmt* head = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO \"KRCSHEAD\"(\"HD_TRAN\",\"HD_CODE\",\"HD_TYPE\","
                             "\"HD_STAT\",\"HD_REF\",\"HD_TOTAL\") VALUES(?,'CASH','C','S1',50,?)",
                             -1, &head, nullptr),
          db, "prepare heads");
    sqlite3_stmt* line = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO \"KRCSBODY\"(\"BD_TRAN\",\"BD_REF\",\"BD_ITEM\","
                             "\"BD_DESC\",\"BD_TYPE\",\"BD_QUAN\",\"BD_PRICE\",\"BD_EXT\") "
                             "VALUES(?,?,?,'Item',?,1,2.5,2.5)",
                             -1, &line, nullptr),
          db, "prepare lines");
    std::mt19937 random(7);
    for (int s = 1; s <= saleCount; ++s) {
        sqlite3_bind_double(head, 1, s);
        sqlite3_bind_double(head, 2, 25.0);
        check(sqlite3_step(head), db, "head");
        sqlite3_reset(head);
        for (int l = 1; l <= linesPerSale; ++l) {
            const QByteArray code = itemCode(int(random() % itemCount)).toUtf8();
            sqlite3_bind_double(line, 1, s);
            sqlite3_bind_double(line, 2, 5.0 * l);
            sqlite3_bind_text(line, 3, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 4, l == linesPerSale ? "T" : "I", 1, SQLITE_STATIC);
            check(sqlite3_step(line), db, "line");
            sqlite3_reset(line);
        }
    }
    sqlite3_finalize(head);
    sqlite3_finalize(line);
    exec(db, "COMMIT");
    sqlite3_close(db);
    QDir(dir).removeRecursively();
    QDir().rename(building, dir);
    return dir;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double layerMedian = 0;
double handMedian = 0;

// The real sale screen on the store: start-up as the program runs it, every
// message answered, the operator and station in their boxes.
struct Terminal
{
    QString binDir;
    tavro::test::ScriptedModalHost host;
    std::mt19937 random{42};

    Terminal()
    {
        const QString dir = benchStore();
        qputenv("TAVRO_REGISTRY", QDir::temp().filePath("tavro-bench-sale-registry.ini").toUtf8());
        tavro::os::writeMachineValue("\\Software\\Titan\\Btrieve\\Aliases\\Tavro", "PhysicalName",
                                     dir);
        binDir = QDir::temp().filePath("tavro-bench-sale-bin");
        QDir().mkpath(binDir);
        QFile ini(binDir + "/Tillbrook.ini");
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        tavro::terminal::setProgramFileName(binDir + "/tillbrook");
        host.setReporter([](const QString& failure) {
            std::fprintf(stderr, "unexpected dialog: %s\n", qPrintable(failure));
        });
        host.answerAlways("TwMessageOk", mrOk);
        tavro::terminal::runStartup();
        Form1->ValidOperator("11");
        Form1->eStat->setText("S1");
    }
    QString randomItem() { return itemCode(int(random() % itemCount)); }
};

Terminal& terminal()
{
    static Terminal t;
    return t;
}

// The end of a sale as the finishing step leaves the screen, without printing.
void endSale()
{
    if (Form1->Context().SaleStarted())
        Form1->Context().finishSale();
    Form1->RichEdit1->Clear();
    Form1->eStat->setEnabled(true);
}

void LayerAddItem(benchmark::State& state)
{
    Terminal& t = terminal();
    std::vector<double> times;
    int sold = 0;
    for (auto _ : state) {
        if (sold++ % itemsPerSale == 0) {
            endSale();
        }
        const QString code = t.randomItem();
        QElapsedTimer timer;
        timer.start();
        Form1->AddItem(code, "1", "", "Y", "Y", 0);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    if (!t.host.shown().isEmpty())
        state.SkipWithError("a message was shown while selling");
    layerMedian = median(times);
    state.counters["median_ms"] = layerMedian;
}

double screenMedian = 0;

// The sale screen shown (offscreen) as the cashier sees it: the item code in the
// item box, then the Enter key, until the events after it are processed and the
// receipt line is painted.
void ScreenAddItem(benchmark::State& state)
{
    Terminal& t = terminal();
    Form1->show();
    QApplication::processEvents();
    Form1->eMain->SetFocus();
    QLineEdit* edit = Form1->eMain->lineEdit();
    std::vector<double> times;
    int sold = 0;
    for (auto _ : state) {
        if (sold++ % itemsPerSale == 0) {
            endSale();
            QApplication::processEvents();
        }
        Form1->eMain->setText(t.randomItem());
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(edit, &release);
        QApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    if (!t.host.shown().isEmpty())
        state.SkipWithError("a message was shown while selling");
    Form1->hide();
    screenMedian = median(times);
    state.counters["median_ms"] = screenMedian;
}

// The same rows written by hand: the item and store rows found by key, the
// header's line reference, then line, header totals, item and store in one
// durable transaction.
void HandAddItem(benchmark::State& state)
{
    terminal();
    sqlite3* db = nullptr;
    sqlite3_open_v2((benchStore() + "/tavro.db").toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_busy_timeout(db, 5000);
    exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL");
    auto prepare = [db](const char* sql) {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr), db, sql);
        return s;
    };
    sqlite3_stmt* findItem
        = prepare("SELECT rowid,\"PRICE_LVLS1\",\"AVG_COST\",\"DESC\" FROM \"KRINMAIN\" "
                  "WHERE \"CODE\"=?");
    sqlite3_stmt* findStock
        = prepare("SELECT rowid FROM \"KRINSTOR\" WHERE \"CODE\"=? AND \"NUM\"='     '");
    sqlite3_stmt* newHead = prepare("INSERT INTO \"KRCSHEAD\"(\"HD_TRAN\",\"HD_TYPE\") "
                                    "VALUES(?,'O')");
    sqlite3_stmt* raiseRef
        = prepare("UPDATE \"KRCSHEAD\" SET \"HD_REF\"=\"HD_REF\"+5 WHERE rowid=? "
                  "RETURNING \"HD_REF\"");
    sqlite3_stmt* addLine = prepare(
        "INSERT INTO \"KRCSBODY\"(\"BD_TRAN\",\"BD_REF\",\"BD_ITEM\",\"BD_DESC\",\"BD_TYPE\","
        "\"BD_QUAN\",\"BD_PRICE\",\"BD_EXT\",\"BD_COST\",\"BD_ORG_PRICE\",\"BD_TXBL\") "
        "VALUES(?,?,?,?,'I',1,?,?,?,?,'N')");
    sqlite3_stmt* totals = prepare(
        "UPDATE \"KRCSHEAD\" SET \"HD_GROSS\"=\"HD_GROSS\"+?1,\"HD_COST\"=\"HD_COST\"+?2,"
        "\"HD_SBTL\"=\"HD_SBTL\"+?1,\"HD_MARGIN\"=\"HD_MARGIN\"+?1-?2,"
        "\"HD_NONTXBL\"=\"HD_NONTXBL\"+?1,\"HD_TOTAL\"=\"HD_TOTAL\"+?1,\"HD_BAL\"=\"HD_BAL\"+?1 "
        "WHERE rowid=?3");
    sqlite3_stmt* itemUpdate = prepare(
        "UPDATE \"KRINMAIN\" SET \"ONHAND\"=\"ONHAND\"-1,\"UNITS_SOLD3\"=\"UNITS_SOLD3\"+1,"
        "\"UNITS_SOLD13\"=\"UNITS_SOLD13\"+1,\"COGS3\"=\"COGS3\"+?1,\"COGS13\"=\"COGS13\"+?1,"
        "\"SALES3\"=\"SALES3\"+?2,\"SALES13\"=\"SALES13\"+?2,\"NET3\"=\"NET3\"+?2-?1,"
        "\"NET13\"=\"NET13\"+?2-?1 WHERE rowid=?3");
    sqlite3_stmt* stockUpdate = prepare(
        "UPDATE \"KRINSTOR\" SET \"ONHAND\"=\"ONHAND\"-1,\"SOLD\"=\"SOLD\"-1 WHERE rowid=?");
    std::mt19937 random(43);
    std::vector<double> times;
    int sold = 0;
    // Past every number the store holds: the header index takes each number once.
    sqlite3_stmt* highest = prepare("SELECT coalesce(max(\"HD_TRAN\"),0) FROM \"KRCSHEAD\"");
    check(sqlite3_step(highest), db, "highest transaction");
    double tran = sqlite3_column_double(highest, 0) + 1000;
    sqlite3_finalize(highest);
    sqlite3_int64 headRow = 0;
    for (auto _ : state) {
        if (sold++ % itemsPerSale == 0) {
            sqlite3_bind_double(newHead, 1, ++tran);
            check(sqlite3_step(newHead), db, "new head");
            sqlite3_reset(newHead);
            headRow = sqlite3_last_insert_rowid(db);
        }
        const QByteArray code = itemCode(int(random() % itemCount)).toUtf8();
        QElapsedTimer timer;
        timer.start();
        sqlite3_bind_text(findItem, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        check(sqlite3_step(findItem), db, "find item");
        const sqlite3_int64 itemRow = sqlite3_column_int64(findItem, 0);
        const double price = sqlite3_column_double(findItem, 1);
        const double cost = sqlite3_column_double(findItem, 2);
        const QByteArray desc(reinterpret_cast<const char*>(sqlite3_column_text(findItem, 3)));
        sqlite3_reset(findItem);
        sqlite3_bind_text(findStock, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        check(sqlite3_step(findStock), db, "find stock");
        const sqlite3_int64 stockRow = sqlite3_column_int64(findStock, 0);
        sqlite3_reset(findStock);

        sqlite3_bind_int64(raiseRef, 1, headRow);
        check(sqlite3_step(raiseRef), db, "raise ref");
        const double ref = sqlite3_column_double(raiseRef, 0);
        sqlite3_reset(raiseRef);

        exec(db, "BEGIN IMMEDIATE");
        sqlite3_bind_double(addLine, 1, tran);
        sqlite3_bind_double(addLine, 2, ref);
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
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    for (sqlite3_stmt* s :
         {findItem, findStock, newHead, raiseRef, addLine, totals, itemUpdate, stockUpdate})
        sqlite3_finalize(s);
    sqlite3_close(db);
    handMedian = median(times);
    state.counters["median_ms"] = handMedian;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_MONETARY", "en_US.UTF-8");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("AddItem/layer", LayerAddItem)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(400);
    benchmark::RegisterBenchmark("AddItem/screen", ScreenAddItem)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(400);
    benchmark::RegisterBenchmark("AddItem/hand", HandAddItem)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(400);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (handMedian > 0)
        std::printf("\nmedian per item: sale screen hidden %.3f ms, hand-written %.3f ms, "
                    "ratio %.2fx; shown, key to painted line %.3f ms\n",
                    layerMedian, handMedian, layerMedian / handMedian, screenMedian);
    tavro::terminal::endRun();
    benchmark::Shutdown();
    return 0;
}
