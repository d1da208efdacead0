// Benchmark of the end-of-day reset: a day of 1,000 and of 10,000 sales of five
// item lines and a tender each over four stations, posted, copied to history
// and removed in one reset on a fresh store. Not part of ctest.
#include "platform/db/dictionary.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/clock.h"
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

#include <memory>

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
    append(*stat, {{"CODE", "ST1"}, {"DETL_HIST", "Y"}, {"Z_HIST", "Y"}, {"TN_CODE1", "CS"},
                   {"TN_CASH1", "Y"}, {"TN_ACCT1", 1000}, {"CD_ACCT", 2300}});
    auto taxes = open("KRCSTAXS");
    append(*taxes, {{"CODE", "ST"}, {"DESC", "State"}, {"GL_ACCT", 2200}});
    auto people = open("KRCSSLSP");
    append(*people, {{"CODE", "S1"}, {"COMM1", 5}, {"GN1", "G"}});
    auto zfil = open("KRCSZFIL");
    for (int s = 1; s <= stations; ++s)
        append(*zfil, {{"STN", QStringLiteral("ST%1").arg(s)}, {"RESET", "Y"}, {"RESET_NUM", s},
                       {"TEND_TYPE1", "CS"}, {"TEND_CASH1", "Y"}});
    auto head = open("KRCSHEAD");
    auto body = open("KRCSBODY");
    const QDate day(2024, 3, 5);
    for (int tran = 1; tran <= sales; ++tran) {
        append(*head, {{"HD_TRAN", tran}, {"HD_STAT", QStringLiteral("ST%1").arg(tran % stations + 1)},
                       {"HD_TYPE", "I"}, {"HD_DATE", day}, {"HD_SLSP", "S1"},
                       {"HD_INVNUM", tran}, {"HD_TXBL", 50}, {"HD_TAX", 3},
                       {"HD_TAX_AUTH", "ST"}, {"HD_TAXES1", 3}, {"HD_TOTAL", 53}});
        for (int l = 1; l <= linesPerSale; ++l)
            append(*body, {{"BD_TRAN", tran}, {"BD_TYPE", "I"},
                           {"BD_ITEM", QStringLiteral("ITEM%1").arg(l)}, {"BD_QUAN", 1},
                           {"BD_PRICE", 10}, {"BD_EXT", 10}, {"BD_CAT", "CAT"},
                           {"BD_CLASS", "CL"}, {"BD_SACCT", 4000}, {"BD_COMM", 1},
                           {"BD_REF", l}});
        append(*body, {{"BD_TRAN", tran}, {"BD_TYPE", "T"}, {"BD_TCODE", "CS"},
                       {"BD_TDESC", "Cash"}, {"BD_EXT", 53}, {"BD_SACCT", 1000}});
    }
    transaction.Commit();
}

void BM_Reset(benchmark::State& state)
{
    const int sales = static_cast<int>(state.range(0));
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
        state.ResumeTiming();

        wKRCSRSET->RunReset();

        state.PauseTiming();
        if (dm->tbkrcszfil->RecordCount() != 0 || dm->tbkrcshead->RecordCount() != 0)
            state.SkipWithError("the reset did not finish");
        tavro::terminal::endRun();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["sales"] = sales;
}

BENCHMARK(BM_Reset)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tavro::rtl::setClockForTesting(QDateTime(QDate(2024, 3, 6), QTime(22, 0)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
