// Several terminals selling on one store at once: the test program re-runs
// itself as worker terminals (chosen by TAVRO_TERMINAL_WORKER), each
// running the real sale screen on its own station: sales started by their first
// item, items rung up, and the sale closed by a cash tender. The test then
// checks that the shared rows add up: numbers, lines, stock, period and shift
// totals.
#include "platform/db/tbtable.h"
#include "platform/rtl/clock.h"
#include "platform/vcl/button_edit.h"
#include "terminal/tillbrookunit.h"
#include "tests/support/terminal/terminal_fixture.h"
#include "tests/support/terminal/terminal_worker.h"
#include "tests/support/worker_process.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

// One process fills the store, starts a worker for each station, and afterwards compares what the
// workers printed with the rows they left. A worker gets its station and seed through one
// environment variable and the program file's path through another, and it reports each closed
// sale as a line of text. Those lines are the independent record: the sale rows, the stock and the
// number of sales are measured against them, while the shift totals are measured against the sale
// headers.
constexpr char workerVariable[] = "TAVRO_TERMINAL_WORKER";
constexpr char programVariable[] = "TAVRO_SALE_WORKER_PROGRAM";
constexpr int salesPerTerminal = 12;
constexpr int itemsPerSale = 3;
// The draw below takes its index modulo 4, so the number of codes and that 4 must change together.
const char* const itemCodes[] = {"COFFEE", "TEA", "BAGEL", "MUFFIN"};

// "station:seed": sells salesPerTerminal sales at that station and reports each
// as "sale <tran> <code> <quantity> ...".
int runSaleWorker(const QString& mode)
{
    const QString station = mode.section(QLatin1Char(':'), 0, 0);
    // A fixed seed makes a station ring up the same items on each run, so only the interleaving of
    // the terminals varies. S2:14 means station S2 with seed 14.
    std::mt19937 random(mode.section(QLatin1Char(':'), 1, 1).toUInt());
    return tavro::test::runTerminalWorker(programVariable, [&](tavro::test::ScriptedModalHost&) {
        Form1->eStat->setText(station);
        for (int sale = 0; sale < salesPerTerminal; ++sale) {
            QString report;
            for (int item = 0; item < itemsPerSale; ++item) {
                const QString code = QString::fromLatin1(itemCodes[random() % 4]);
                const int quantity = 1 + int(random() % 3);
                Form1->AddItem(code, QString::number(quantity), QString(), QStringLiteral("Y"),
                               QStringLiteral("Y"), 0);
                report += QStringLiteral(" %1 %2").arg(code).arg(quantity);
            }
            if (!Form1->Context().SaleStarted())
                return 3;
            // Read the number while the sale is open: the tender closes it, and the check after it
            // expects no sale to be in progress. The dearest possible sale is 9 bagels, 9 x 2.35 =
            // 21.15 before tax, so 100 in cash covers it.
            const double tran = Form1->Context().Tran();
            Form1->Tender(QStringLiteral("CS"), QStringLiteral("100"));
            if (Form1->Context().SaleStarted())
                return 4;
            // Printed only once the sale has closed, for example "sale 7 COFFEE 2 TEA 1 BAGEL 3";
            // the checks split it on blanks.
            std::printf("sale %.0f%s\n", tran, qPrintable(report));
        }
        return 0;
    });
}

// The initialiser does the work as the program's statics are set up, before the tests run; the
// value itself is not read.
[[maybe_unused]] const bool saleWorker
    = tavro::test::runAsWorkerWhenAsked(workerVariable, [](const std::string& mode) {
          return runSaleWorker(QString::fromStdString(mode));
      });

TEST(SaleProcesses, TerminalsSellingAtOnceKeepEveryNumberLineAndTotal)
{
    TerminalFixture fixture;
    const int stations = 4;
    fixture.addRow("KRMNINFO", {{"NAME", "Corner Store"}, {"NEXT_CSTRAN", 1.0}, {"NEXT_AR", 1.0}});
    fixture.addRow("KRCSOPER", {{"CODE", "OP1"}, {"PASS", "11"}, {"SLSP", "SP1"}});
    fixture.addRow("KRCSTAXS", {{"CODE", "ST"}, {"DESC", "State"}, {"RATE", 10.0}});
    fixture.addRow("KRINCENT", {{"DEF_MAX", 0.0}});
    for (int s = 1; s <= stations; ++s) {
        const QString code = QStringLiteral("S%1").arg(s);
        fixture.addRow("KRCSSTAT", {{"CODE", code},
                                    {"TAX_AUTH", "ST"},
                                    {"STORE", ""},
                                    {"TN_CODE1", "CS"},
                                    {"TN_DESC1", "Cash"}});
        fixture.addRow("KRCSZFIL", {{"STN", code}});
    }
    const QHash<QString, double> prices{
        {"COFFEE", 1.25}, {"TEA", 1.10}, {"BAGEL", 2.35}, {"MUFFIN", 2.05}};
    for (const char* code : itemCodes) {
        const QString item = QString::fromLatin1(code);
        // If all 4 x 12 x 3 = 144 lines were one item at 3 units each, 432 would go, so 1000 on
        // hand never runs out. Only BAGEL is taxable, which lets sales mix taxed and untaxed
        // lines.
        fixture.addRow("KRINMAIN", {{"CODE", item},
                                    {"DESC", item},
                                    {"PRICE_LVLS1", prices.value(item)},
                                    {"AVG_COST", 0.40},
                                    {"TXBL", item == "BAGEL" ? "Y" : "N"},
                                    {"ONHAND", 1000.0},
                                    {"TYPE", "I"},
                                    {"PRICE_HOW", "F"}});
        fixture.addRow("KRINSTOR", {{"CODE", item}, {"NUM", "     "}, {"ONHAND", 1000.0}});
    }
    fixture.writeIni(QString());
    // Child processes inherit the environment, so the path must be set before the workers are
    // started.
    qputenv(programVariable, fixture.programFile().toUtf8());

    QStringList modes;
    for (int s = 1; s <= stations; ++s)
        modes << QStringLiteral("S%1:%2").arg(s).arg(s * 7);
    const auto printed = tavro::test::runWorkers(workerVariable, modes, 120000);
    ASSERT_TRUE(printed);
    QMap<double, QStringList> sold; // tran: code, quantity, code, quantity ...
    QHash<QString, double> soldUnits;
    for (const QStringList& lines : *printed) {
        for (const QString& line : lines) {
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.value(0) != QLatin1String("sale"))
                continue;
            const double tran = words.value(1).toDouble();
            // Checked before the insert, which would replace the first sale of that number and
            // leave only a short count.
            EXPECT_FALSE(sold.contains(tran)) << "transaction " << tran << " given twice";
            sold.insert(tran, words.mid(2));
            for (int i = 2; i + 1 < words.size(); i += 2)
                soldUnits[words[i]] += words[i + 1].toDouble();
        }
    }
    const int sales = stations * salesPerTerminal;
    ASSERT_EQ(sold.size(), sales);

    // Transaction and invoice numbers: each once, and none skipped.
    const QList<QVariantMap> headers = fixture.store().rows("KRCSHEAD");
    ASSERT_EQ(headers.size(), sales);
    QSet<double> trans, invoices;
    for (const QVariantMap& h : headers) {
        trans.insert(h["HD_TRAN"].toDouble());
        invoices.insert(h["HD_INVNUM"].toDouble());
        EXPECT_EQ(h["HD_TYPE"].toString(), "I");
    }
    // With exactly 48 headers, finding each number from 1 to 48 leaves no room for a duplicate or
    // a gap.
    for (int n = 1; n <= sales; ++n) {
        EXPECT_TRUE(trans.contains(n)) << "transaction " << n;
        EXPECT_TRUE(invoices.contains(n)) << "invoice " << n;
    }

    // Every line is under the header of the sale that rang it up.
    QMap<double, QStringList> lines;
    // The lists are compared in order, so the rows must come back as the items were rung up.
    // QString::number turns 2.0 into "2", the same text the worker printed for its int.
    for (const QVariantMap& l : fixture.store().rows("KRCSBODY")) {
        if (l["BD_TYPE"].toString() == QLatin1String("I"))
            lines[l["BD_TRAN"].toDouble()] << l["BD_ITEM"].toString()
                                           << QString::number(l["BD_QUAN"].toDouble());
    }
    EXPECT_EQ(lines, sold);

    // Stock and the period totals moved by exactly what was sold.
    const int month = Date().month();
    for (const QVariantMap& item : fixture.store().rows("KRINMAIN")) {
        const QString code = item["CODE"].toString();
        SCOPED_TRACE(code.toStdString());
        const double units = soldUnits.value(code);
        EXPECT_DOUBLE_EQ(item["ONHAND"].toDouble(), 1000 - units);
        EXPECT_DOUBLE_EQ(item[QStringLiteral("UNITS_SOLD%1").arg(month)].toDouble(), units);
        EXPECT_DOUBLE_EQ(item["UNITS_SOLD13"].toDouble(), units);
    }
    for (const QVariantMap& stock : fixture.store().rows("KRINSTOR")) {
        SCOPED_TRACE(stock["CODE"].toString().toStdString());
        EXPECT_DOUBLE_EQ(stock["ONHAND"].toDouble(),
                         1000 - soldUnits.value(stock["CODE"].toString()));
        // SOLD counts downwards: 30 units sold are expected as -30.
        EXPECT_DOUBLE_EQ(stock["SOLD"].toDouble(), -soldUnits.value(stock["CODE"].toString()));
    }

    // Each station's shift totals are its closed sales.
    for (const QVariantMap& shift : fixture.store().rows("KRCSZFIL")) {
        const QString station = shift["STN"].toString();
        SCOPED_TRACE(station.toStdString());
        double total = 0, cash = 0, tax = 0;
        int count = 0;
        for (const QVariantMap& h : headers) {
            if (h["HD_STAT"].toString() != station)
                continue;
            ++count;
            // Two bagels and a coffee, without discount, make 4.70 taxable, 1.25 untaxed and 0.47
            // tax, so 6.42; 100 tendered less 93.58 change gives the same as cash.
            total += h["HD_TAX"].toDouble() + h["HD_TXBL"].toDouble() + h["HD_NONTXBL"].toDouble()
                     - h["HD_DISC"].toDouble();
            cash += h["HD_TEND"].toDouble() - h["HD_CHANGE"].toDouble();
            tax += h["HD_TAX"].toDouble();
        }
        EXPECT_EQ(count, salesPerTerminal);
        EXPECT_DOUBLE_EQ(shift["NUM_SALES"].toDouble(), count);
        // The sums may be added up in another order than the terminals posted them, so tiny binary
        // differences are allowed.
        EXPECT_NEAR(shift["TOTAL"].toDouble(), total, 1e-6);
        EXPECT_NEAR(shift["TEND_AMOUNT1"].toDouble(), cash, 1e-6);
        EXPECT_NEAR(shift["TAX"].toDouble(), tax, 1e-6);
    }
}

} // namespace
