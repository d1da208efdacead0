// Benchmark of the end-of-day reset: a day of 1,000, 10,000 and 30,000 sales of
// five item lines and a tender each over four stations, posted, copied to
// history and removed in one reset on a fresh store; beside it, as its floor, the
// same postings as set-based SQL on a store filled the same way (the same rows
// written, the report's totals summed by the engine). Not part of ctest.
#include "platform/db/dictionary.h"
#include "platform/db/engine_p.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/clock.h"
#include "platform/vcl/check_box.h"
#include "terminal/dialogs/krcsrset_form.h"
#include "terminal/startup.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"
#include "tests/support/recording_spooler.h"
#include "tests/support/store_fixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QVariantMap>

#include <map>
#include <memory>

#include <sys/resource.h>

using tavro::db::FieldDef;
using tavro::db::TableDef;

namespace {

constexpr int stations = 4;
constexpr int linesPerSale = 5;

void append(TtbTable& table, const QVariantMap& fields)
{
    table.Append();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        table.FieldByName(it.key()).setValue(it.value());
    table.Post();
}

void fillDay(int sales)
{
    TtbSession& session = TtbSession::defaultSession();
    TtbTransaction transaction(session);
    auto open = [](const char* name) {
        auto table = std::make_unique<TtbTable>();
        table->setTableName(QLatin1String(name));
        table->Open();
        return table;
    };
    auto info = open("KRMNINFO");
    append(*info, {{"NAME", "Store"}, {"DEF_MERGE", "N"}});
    auto stat = open("KRCSSTAT");
    append(*stat, {{"CODE", "ST1"},
                   {"DETL_HIST", "Y"},
                   {"Z_HIST", "Y"},
                   {"TN_CODE1", "CS"},
                   {"TN_CASH1", "Y"},
                   {"TN_ACCT1", 1000},
                   {"CD_ACCT", 2300}});
    auto taxes = open("KRCSTAXS");
    append(*taxes, {{"CODE", "ST"}, {"DESC", "State"}, {"GL_ACCT", 2200}});
    auto people = open("KRCSSLSP");
    append(*people, {{"CODE", "S1"}, {"COMM1", 5}, {"GN1", "G"}});
    auto zfil = open("KRCSZFIL");
    for (int s = 1; s <= stations; ++s)
        append(*zfil, {{"STN", QStringLiteral("ST%1").arg(s)},
                       {"RESET", "Y"},
                       {"RESET_NUM", s},
                       {"TEND_TYPE1", "CS"},
                       {"TEND_CASH1", "Y"}});
    auto head = open("KRCSHEAD");
    auto body = open("KRCSBODY");
    const QDate day(2024, 3, 5);
    for (int tran = 1; tran <= sales; ++tran) {
        append(*head, {{"HD_TRAN", tran},
                       {"HD_STAT", QStringLiteral("ST%1").arg(tran % stations + 1)},
                       {"HD_TYPE", "I"},
                       {"HD_DATE", day},
                       {"HD_SLSP", "S1"},
                       {"HD_INVNUM", tran},
                       {"HD_TXBL", 50},
                       {"HD_TAX", 3},
                       {"HD_TAX_AUTH", "ST"},
                       {"HD_TAXES1", 3},
                       {"HD_TOTAL", 53}});
        for (int l = 1; l <= linesPerSale; ++l)
            append(*body, {{"BD_TRAN", tran},
                           {"BD_TYPE", "I"},
                           {"BD_ITEM", QStringLiteral("ITEM%1").arg(l)},
                           {"BD_QUAN", 1},
                           {"BD_PRICE", 10},
                           {"BD_EXT", 10},
                           {"BD_CAT", "CAT"},
                           {"BD_CLASS", "CL"},
                           {"BD_SACCT", 4000},
                           {"BD_COMM", 1},
                           {"BD_REF", l}});
        append(*body, {{"BD_TRAN", tran},
                       {"BD_TYPE", "T"},
                       {"BD_TCODE", "CS"},
                       {"BD_TDESC", "Cash"},
                       {"BD_EXT", 53},
                       {"BD_SACCT", 1000}});
    }
    transaction.Commit();
}

// The rows a reset leaves, to check that both ways did the same postings.
QString outcome(const StoreFixture& store)
{
    QStringList counts;
    for (const char* table :
         {"KRCSHEAD", "KRCSBODY", "KRCSZFIL", "KRCSHHST", "KRCSBHST", "KRCSZHST", "KRINHIST"})
        counts << QStringLiteral("%1 %2")
                      .arg(QLatin1String(table))
                      .arg(store.rowCount(QLatin1String(table)));
    const QVariantMap tax = store.rows(QStringLiteral("KRCSTAXS")).value(0);
    const QVariantMap person = store.rows(QStringLiteral("KRCSSLSP")).value(0);
    counts << QStringLiteral("TAX3 %1 TXBL13 %2 COMM_PAID3 %3 COMM_SALES13 %4")
                  .arg(tax.value("TAX3").toDouble())
                  .arg(tax.value("TXBL13").toDouble())
                  .arg(person.value("COMM_PAID3").toDouble())
                  .arg(person.value("COMM_SALES13").toDouble());
    return counts.join(QStringLiteral(", "));
}

std::map<QString, QString> g_outcomes; // by benchmark and sales

long peakKilobytes()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// range(1) 0: the report without its sale-by-sale lines, which hold most of the
// memory that grows with the day (the postings' own stays flat).
void BM_Reset(benchmark::State& state)
{
    const int sales = static_cast<int>(state.range(0));
    const bool detail = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<StoreFixture>(tavro::db::storeDictionary());
        tavro::test::RecordingSpooler spooler;
        const QString bin = store->tempPath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QDir::setCurrent(store->tempPath(QString()));
        tavro::terminal::setProgramFileName(bin + QStringLiteral("/tillbrook"));
        fillDay(sales);
        tavro::terminal::runStartup();
        dm->tbkrcsstat->First();
        if (!detail)
            wKRCSRSET->cbDetail->setChecked(false);
        const long before = peakKilobytes();
        state.ResumeTiming();

        wKRCSRSET->RunReset();

        state.PauseTiming();
        state.counters["peak_MB_more"] = double(peakKilobytes() - before) / 1024;
        if (dm->tbkrcszfil->RecordCount() != 0 || dm->tbkrcshead->RecordCount() != 0)
            state.SkipWithError("the reset did not finish");
        tavro::terminal::endRun();
        if (detail)
            g_outcomes[QStringLiteral("reset %1").arg(sales)] = outcome(*store);
        store.reset();
        state.ResumeTiming();
    }
    state.counters["sales"] = sales;
    state.counters["ms_per_sale"] = benchmark::Counter(
        double(sales), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// --- the same postings, set-based ------------------------------------------------

QString columnList(const TableDef& table)
{
    QStringList names;
    for (const FieldDef& field : table.fields)
        names << tavro::db::engine::quoteIdentifier(field.name);
    return names.join(QLatin1Char(','));
}

// The reset of the day above in a few statements: the sale taxes and the
// commissions summed into their month and year slots, the lines' salesperson,
// department and posted flag set, the item history, header, line and shift-row
// copies inserted, the posted sales and the shift rows deleted, and the totals
// the report prints (tenders, ledger, categories, classes, salespersons, the
// station totals) summed by the engine.
void setBasedReset(tavro::db::engine::Connection& db, const QDate& postingDate)
{
    using tavro::db::findTable;
    const QString posted = QStringLiteral("h.\"HD_TYPE\" IN ('I','V','R','C','P','A')");
    db.beginLevel(1);
    db.exec(QStringLiteral("UPDATE \"KRCSHEAD\" SET \"HD_DATE\" = '%1' WHERE \"HD_DATE\" = ''")
                .arg(postingDate.toString(Qt::ISODate)),
            "dates");
    // Taxes of the five slots, by code and month.
    for (int slot = 1; slot <= 5; ++slot) {
        auto months = db.prepare(
            QStringLiteral(
                "SELECT DISTINCT CAST(strftime('%m', \"HD_DATE\") AS INTEGER) FROM \"KRCSHEAD\" h "
                "WHERE %1 AND h.\"HD_TYPE\" <> 'P' AND h.\"HD_TAXES%2\" <> 0")
                .arg(posted)
                .arg(slot));
        QList<int> found;
        while (months->step("months"))
            found << int(months->columnInt(0));
        months->reset();
        for (int month : found) {
            QStringList sets;
            for (const char* family : {"NON_TAX", "TAX", "TXBL"}) {
                const char* source = QByteArray(family) == "NON_TAX" ? "non"
                                     : QByteArray(family) == "TAX"   ? "tax"
                                                                     : "txbl";
                for (int m : {month, 13})
                    sets << QStringLiteral("\"%1%2\" = \"%1%2\" + t.%3")
                                .arg(QLatin1String(family))
                                .arg(m)
                                .arg(QLatin1String(source));
            }
            db.exec(QStringLiteral(
                        "UPDATE \"KRCSTAXS\" SET %1 FROM (SELECT substr(h.\"HD_TAX_AUTH\", %2, 2) "
                        "AS code, sum(h.\"HD_TAXES%3\") AS tax, sum(h.\"HD_TXBL\") AS txbl, "
                        "sum(h.\"HD_NONTXBL\") AS non FROM \"KRCSHEAD\" h WHERE %4 AND "
                        "h.\"HD_TYPE\" <> 'P' AND h.\"HD_TAXES%3\" <> 0 AND "
                        "CAST(strftime('%m', h.\"HD_DATE\") AS INTEGER) = %5 GROUP BY code) t "
                        "WHERE \"KRCSTAXS\".\"CODE\" = t.code")
                        .arg(sets.join(QLatin1Char(',')))
                        .arg(2 * slot - 1)
                        .arg(slot)
                        .arg(posted)
                        .arg(month),
                    "taxes");
        }
    }
    // The lines' salesperson and department, then the commissions (rate class 1).
    db.exec(QStringLiteral(
                "UPDATE \"KRCSBODY\" SET \"BD_SLSP\" = h.\"HD_SLSP\" FROM \"KRCSHEAD\" h "
                "WHERE h.\"HD_TRAN\" = \"KRCSBODY\".\"BD_TRAN\" AND %1 AND "
                "\"KRCSBODY\".\"BD_TYPE\" IN ('I','M') AND trim(\"KRCSBODY\".\"BD_SLSP\") = ''")
                .arg(posted),
            "salespersons");
    db.exec(QStringLiteral(
                "UPDATE \"KRCSSLSP\" SET \"COMM_SALES3\" = \"COMM_SALES3\" + t.sales, "
                "\"COMM_SALES13\" = \"COMM_SALES13\" + t.sales, \"COMM_NET3\" = \"COMM_NET3\" + "
                "t.sales - t.cost, \"COMM_NET13\" = \"COMM_NET13\" + t.sales - t.cost, "
                "\"COMM_COGS3\" = \"COMM_COGS3\" + t.cost, \"COMM_COGS13\" = \"COMM_COGS13\" + "
                "t.cost, \"COMM_PAID3\" = \"COMM_PAID3\" + t.sales * \"COMM1\" / 100, "
                "\"COMM_PAID13\" = \"COMM_PAID13\" + t.sales * \"COMM1\" / 100 "
                "FROM (SELECT b.\"BD_SLSP\" AS code, sum(b.\"BD_EXT\") AS sales, "
                "sum(b.\"BD_COST\") AS cost FROM \"KRCSBODY\" b JOIN \"KRCSHEAD\" h ON "
                "h.\"HD_TRAN\" = b.\"BD_TRAN\" WHERE %1 AND b.\"BD_TYPE\" IN ('I','M') AND "
                "b.\"BD_COMM\" = 1 GROUP BY b.\"BD_SLSP\") t WHERE \"KRCSSLSP\".\"CODE\" = t.code")
                .arg(posted),
            "commissions");
    db.exec(QStringLiteral(
                "INSERT INTO \"KRINHIST\" (\"CODE\",\"COST\",\"CUST_VEND\",\"DATE\",\"DESC\","
                "\"INV_NUM\",\"PRICE\",\"FROM_PC\",\"QUAN\",\"IO\") SELECT b.\"BD_ITEM\", "
                "CASE WHEN b.\"BD_QUAN\" <> 0 THEN b.\"BD_COST\" / b.\"BD_QUAN\" ELSE 0 END, "
                "h.\"HD_CODE\", h.\"HD_DATE\", b.\"BD_DESC\", h.\"HD_INVNUM\", b.\"BD_PRICE\", "
                "b.\"BD_STORE\", b.\"BD_QUAN\", CASE WHEN h.\"HD_TYPE\" IN ('R','V') THEN "
                "h.\"HD_TYPE\" ELSE 'O' END FROM \"KRCSBODY\" b JOIN \"KRCSHEAD\" h ON "
                "h.\"HD_TRAN\" = b.\"BD_TRAN\" WHERE %1 AND b.\"BD_TYPE\" = 'I' "
                "ORDER BY h.\"HD_STAT\", h.\"HD_TRAN\", b.\"BD_TRAN\", b.\"BD_REF\"")
                .arg(posted),
            "item history");
    const QString postedLines
        = QStringLiteral("\"BD_TRAN\" IN (SELECT h.\"HD_TRAN\" FROM \"KRCSHEAD\" h WHERE %1)")
              .arg(posted);
    db.exec(QStringLiteral("UPDATE \"KRCSBODY\" SET \"BD_SDEPT\" = '     ' WHERE %1 AND "
                           "\"BD_TYPE\" IN ('I','M') AND trim(\"BD_SDEPT\") = ''")
                .arg(postedLines),
            "departments");
    db.exec(QStringLiteral("UPDATE \"KRCSBODY\" SET \"BD_UPDATE\" = 'Y' WHERE %1").arg(postedLines),
            "posted");
    // The report's totals.
    for (const char* sum :
         {"SELECT b.\"BD_TCODE\", sum(b.\"BD_EXT\") FROM \"KRCSBODY\" b WHERE b.\"BD_TYPE\" = 'T' "
          "GROUP BY 1",
          "SELECT b.\"BD_SACCT\", b.\"BD_SDEPT\", b.\"BD_TYPE\", sum(b.\"BD_EXT\") FROM "
          "\"KRCSBODY\" b GROUP BY 1, 2, 3",
          "SELECT b.\"BD_CAT\", sum(b.\"BD_EXT\"), sum(b.\"BD_QUAN\") FROM \"KRCSBODY\" b WHERE "
          "b.\"BD_TYPE\" = 'I' GROUP BY 1",
          "SELECT b.\"BD_CLASS\", sum(b.\"BD_EXT\"), sum(b.\"BD_QUAN\") FROM \"KRCSBODY\" b WHERE "
          "b.\"BD_TYPE\" = 'I' GROUP BY 1",
          "SELECT b.\"BD_SLSP\", sum(b.\"BD_EXT\") FROM \"KRCSBODY\" b WHERE b.\"BD_TYPE\" IN "
          "('I','M') GROUP BY 1",
          "SELECT h.\"HD_STAT\", sum(h.\"HD_TXBL\"), sum(h.\"HD_NONTXBL\"), sum(h.\"HD_TAX\"), "
          "sum(h.\"HD_COST\"), sum(h.\"HD_GROSS\"), sum(h.\"HD_MARGIN\") FROM \"KRCSHEAD\" h "
          "GROUP BY 1"}) {
        auto totals = db.prepare(QString::fromLatin1(sum));
        while (totals->step("totals"))
            benchmark::DoNotOptimize(totals->columnDouble(1));
        totals->reset();
    }
    // History copies, then the deletes.
    const TableDef lines = *findTable(QStringLiteral("KRCSBODY"));
    const TableDef heads = *findTable(QStringLiteral("KRCSHHST"));
    const TableDef shifts = *findTable(QStringLiteral("KRCSZHST"));
    db.exec(QStringLiteral("INSERT INTO \"KRCSBHST\" (%1) SELECT %1 FROM \"KRCSBODY\" WHERE %2 "
                           "ORDER BY \"BD_TRAN\", \"BD_REF\"")
                .arg(columnList(lines), postedLines),
            "line history");
    db.exec(QStringLiteral("INSERT INTO \"KRCSHHST\" (%1) SELECT %1 FROM \"KRCSHEAD\" h WHERE %2 "
                           "ORDER BY \"HD_STAT\", \"HD_TRAN\"")
                .arg(columnList(heads), posted),
            "header history");
    db.exec(QStringLiteral("DELETE FROM \"KRCSBODY\" WHERE %1").arg(postedLines), "lines");
    db.exec(
        QStringLiteral("DELETE FROM \"KRCSHEAD\" WHERE \"HD_TYPE\" IN ('I','V','R','C','P','A')"),
        "headers");
    db.exec(QStringLiteral("INSERT INTO \"KRCSZHST\" (%1) SELECT %1 FROM \"KRCSZFIL\"")
                .arg(columnList(shifts)),
            "shift history");
    db.exec(QStringLiteral("DELETE FROM \"KRCSZFIL\""), "shift rows");
    db.commitLevel(1);
}

void BM_SetBased(benchmark::State& state)
{
    const int sales = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<StoreFixture>(tavro::db::storeDictionary());
        fillDay(sales);
        TtbSession::defaultSession().closeUnusedConnections();
        auto db
            = tavro::db::engine::open(store->databaseFile(), tavro::db::engine::OpenMode::Existing);
        state.ResumeTiming();

        setBasedReset(*db, QDate(2024, 3, 6));

        state.PauseTiming();
        db.reset();
        g_outcomes[QStringLiteral("set-based %1").arg(sales)] = outcome(*store);
        store.reset();
        state.ResumeTiming();
    }
    state.counters["sales"] = sales;
    state.counters["ms_per_sale"] = benchmark::Counter(
        double(sales), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_SetBased)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reset)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({30000, 1})
    ->Args({1000, 0})
    ->Args({30000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tavro::rtl::setClockForTesting(QDateTime(QDate(2024, 3, 6), QTime(22, 0)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both ways must have done the same postings.
    std::printf("\nrows after each reset:\n");
    for (const auto& [run, rows] : g_outcomes)
        std::printf("  %-16s %s\n", qPrintable(run), qPrintable(rows));
    return 0;
}
