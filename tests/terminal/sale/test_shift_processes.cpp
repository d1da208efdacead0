// Tests of the shift's writes with several terminals on one store: the test
// program re-runs itself as worker terminals (chosen by TAVRO_SHIFT_WORKER
// before main) that run the core's real paid out or Z-out on the store the test
// made, all at once.
#include "terminal/sale/paid_out.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/z_out.h"

#include "platform/os/sleeper.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/terminal/core/scripted_sale_screen.h"
#include "tests/support/worker_process.h"
#include "tests/terminal/sale/test_shift_support.h"

#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace tavro::terminal;
using shifttest::storedRow;
using tavro::test::say;

constexpr char workerVariable[] = "TAVRO_SHIFT_WORKER";

// A terminal's screen whose operator answers the lock message after a moment.
class WorkerScreen : public tavro::test::ScriptedSaleScreen
{
public:
    void MessageOk(const QString& Text, const QString& Caption) override
    {
        if (Caption == QLatin1String("Record Locked")) {
            tavro::os::Sleep(1);
            return;
        }
        ScriptedSaleScreen::MessageOk(Text, Caption);
    }
};

// "paidout:STATION:N": N paid outs of 1.25 on the station, printing each
// header's transaction and invoice numbers. "zout:STATION": one Z-out,
// printing "done", "refused" or "error". Each says "ready" and waits for "go".
int runWorker(const std::string& mode)
{
    const auto first = mode.find(':');
    const std::string kind = mode.substr(0, first);
    const std::string rest = mode.substr(first + 1);
    const auto second = rest.find(':');
    const QString station = QString::fromStdString(rest.substr(0, second));

    WorkerScreen screen;
    SaleCore core(screen);
    dm = new Tdm;
    dm->runCreate();
    core.context().acceptOperator({QStringLiteral("OP1"), QString(), 0});
    core.context().acceptStation(station, 1);
    say("ready");
    if (!tavro::test::heard("go"))
        return 5;

    if (kind == "paidout") {
        const int count = std::stoi(rest.substr(second + 1));
        for (int i = 0; i < count; ++i) {
            const auto posted = PostPaidOut(core, {"1.25", "Stamps", "6100", "ADM"});
            if (!posted)
                return 6;
            TtbTable& head = *dm->tbkrcshead;
            say(QStringLiteral("%1 %2")
                    .arg(head.FieldByName(QStringLiteral("HD_TRAN")).AsFloat())
                    .arg(head.FieldByName(QStringLiteral("HD_INVNUM")).AsFloat())
                    .toStdString());
        }
    } else if (kind == "zout") {
        screen.yesNoAnswers = {6};
        try {
            const auto report = ZOut(
                core, station, countCash({"0", "0", "0", "0", "0", "0", "0", "0", "0", "100"}));
            say(report ? "done" : "refused");
        } catch (const std::exception&) {
            say("error");
        }
    }
    delete dm;
    dm = nullptr;
    return 0;
}

[[maybe_unused]] const bool workerDone
    = tavro::test::runAsGuardedWorkerWhenAsked(workerVariable, runWorker);

class ShiftProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* code : {"S1", "S2", "S3"}) {
            fx.addRow("KRCSSTAT",
                      {{"CODE", code}, {"TN_CODE1", "CS"}, {"TN_CODE4", "PO"}, {"RESET", 1.0}});
            fx.addRow("KRCSZFIL", {{"STN", code}});
        }
        fx.addRow("KRCSOPER", {{"CODE", "OP1"}, {"PASS", "11"}});
        fx.addRow("KRMNINFO",
                  {{"NAME", "Corner Store"}, {"NEXT_CSTRAN", 1000.0}, {"NEXT_AR", 500.0}});
        fx.addRow("KRINCENT", {{"DEF_MAX", 0.0}});
    }
    // Starts the workers, waits until each is ready, then lets them all go;
    // what each printed after "ready".
    void runAll(const QStringList& modes)
    {
        auto printed = tavro::test::runWorkers(workerVariable, modes, 60000, true);
        ASSERT_TRUE(printed);
        outputs = std::move(*printed);
    }
    QStringList output(size_t worker) { return outputs.at(worker); }

    tavro::test::CoreFixture fx;
    std::vector<QStringList> outputs;
};

TEST_F(ShiftProcessTest, PaidOutsOfThreeTerminalsTakeEveryNumberOnce)
{
    constexpr int each = 15;
    runAll({QStringLiteral("paidout:S1:%1").arg(each), QStringLiteral("paidout:S2:%1").arg(each),
            QStringLiteral("paidout:S3:%1").arg(each)});
    QSet<QString> trans;
    QSet<QString> invoices;
    for (size_t w = 0; w < outputs.size(); ++w) {
        const QStringList lines = output(w);
        ASSERT_EQ(lines.size(), each); // one line per paid out after "ready"
        for (const QString& line : lines) {
            trans.insert(line.section(QLatin1Char(' '), 0, 0));
            invoices.insert(line.section(QLatin1Char(' '), 1, 1));
        }
    }
    EXPECT_EQ(trans.size(), 3 * each);
    EXPECT_EQ(invoices.size(), 3 * each);
    const QVariantMap company = storedRow("KRMNINFO", "NAME", {"Corner Store"});
    EXPECT_EQ(company["NEXT_CSTRAN"], 1000.0 + 3 * each);
    EXPECT_EQ(company["NEXT_AR"], 500.0 + 3 * each);
    EXPECT_EQ(shifttest::storedRows({"KRCSHEAD"}).size(), 3 * each);
    EXPECT_EQ(shifttest::storedRows({"KRCSBODY"}).size(), 6 * each);
    for (const char* code : {"S1", "S2", "S3"}) {
        SCOPED_TRACE(code);
        const QVariantMap shift = storedRow("KRCSZFIL", "STN", {code});
        EXPECT_DOUBLE_EQ(shift["TEND_AMOUNT1"].toDouble(), -1.25 * each);
        EXPECT_DOUBLE_EQ(shift["TEND_AMOUNT4"].toDouble(), 1.25 * each);
    }
}

TEST_F(ShiftProcessTest, TwoTerminalsZOutOneStationOnce)
{
    runAll({QStringLiteral("zout:S2"), QStringLiteral("zout:S2")});
    const QStringList outcomes = output(0) + output(1);
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_EQ(outcomes.count("done"), 1);
    EXPECT_EQ(storedRow("KRCSSTAT", "CODE", {"S2"})["RESET"], 2.0);
    const QVariantMap shift = storedRow("KRCSZFIL", "STN", {"S2"});
    EXPECT_EQ(shift["RESET"], "Y");
    EXPECT_EQ(shift["RESET_NUM"], 1.0);
}

} // namespace
