// Several terminals taking payments on account from one customer at once: the
// test program re-runs itself as worker terminals (TAVRO_PAYMENT_WORKER), each
// taking cash payments through the real lookup and payment forms at its own
// station. The numbers, the invoice rows, the customer's balance and each
// station's totals must add up afterwards.
#include "platform/db/tbtable.h"
#include "platform/vcl/calc_edit.h"
#include "platform/vcl/combo_box.h"
#include "platform/vcl/incremental_search.h"
#include "terminal/dialogs/krarmpay_form.h"
#include "terminal/dialogs/twcustlookup.h"
#include "terminal/tillbrookunit.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/terminal/terminal_fixture.h"
#include "tests/support/terminal/terminal_worker.h"
#include "tests/support/worker_process.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr char workerVariable[] = "TAVRO_PAYMENT_WORKER";
constexpr char programVariable[] = "TAVRO_PAYMENT_WORKER_PROGRAM";
constexpr int stations = 3;
constexpr int paymentsPerTerminal = 8;

// Station n pays n dollars each time.
double amountAt(int station)
{
    return station;
}

// "n": takes paymentsPerTerminal payments from SMITH at station Sn and reports
// each as "paid".
int runPaymentWorker(const QString& mode)
{
    const int station = mode.toInt();
    return tavro::test::runTerminalWorker(
        programVariable, [station](tavro::test::ScriptedModalHost& host) {
            if (!Form1->ValidStation(QStringLiteral("S%1").arg(station)))
                return tavro::test::refused(host);
            for (int n = 0; n < paymentsPerTerminal; ++n) {
                host.expectForm(QStringLiteral("TwCustLookup"), [](TForm& form) {
                    auto& lookup = static_cast<TwCustLookup&>(form);
                    tavro::test::typeText(lookup.wwIncrementalSearch1, QStringLiteral("SMITH"));
                    tavro::test::clickButton(form, QStringLiteral("dxButton1"));
                });
                host.expectForm(QStringLiteral("Twkrarmpay"), [station](TForm& form) {
                    auto& f = static_cast<Twkrarmpay&>(form);
                    f.cxComboBox1->setItemIndex(
                        f.cxComboBox1->findText(QStringLiteral("CS - Cash")));
                    f.cxCurrencyEdit1->setValue(amountAt(station));
                    tavro::test::clickButton(form, QStringLiteral("bYes"));
                });
                Form1->PaymentOnAccount();
                host.verify();
                std::printf("paid\n");
            }
            return 0;
        });
}

[[maybe_unused]] const bool paymentWorker
    = tavro::test::runAsWorkerWhenAsked(workerVariable, [](const std::string& mode) {
          return runPaymentWorker(QString::fromStdString(mode));
      });

TEST(PaymentProcesses, TerminalsTakingPaymentsAtOnceKeepEveryNumberAndTheBalance)
{
    TerminalFixture fixture;
    fixture.addRow("KRMNINFO", {{"NAME", "Corner Store"}, {"NEXT_CSTRAN", 1.0}, {"NEXT_AR", 1.0}});
    fixture.addRow("KRCSOPER", {{"CODE", "OP1"}, {"PASS", "11"}});
    fixture.addRow("KRARMAIN",
                   {{"CODE", "SMITH"}, {"NAME", "Margaret Smith"}, {"OPEN_BAL", 500.0}});
    for (int s = 1; s <= stations; ++s) {
        const QString code = QStringLiteral("S%1").arg(s);
        fixture.addRow("KRCSSTAT", {{"CODE", code},
                                    {"STORE", ""},
                                    {"TN_CODE1", "CS"},
                                    {"TN_DESC1", "Cash"},
                                    {"TN_CASH1", "Y"},
                                    {"TN_CODE2", "AR"},
                                    {"TN_DESC2", "On Account"},
                                    {"TN_CASH2", "R"}});
        fixture.addRow("KRCSZFIL", {{"STN", code},
                                    {"TEND_TYPE1", "CS"},
                                    {"TEND_CASH1", "Y"},
                                    {"TEND_TYPE2", "AR"},
                                    {"TEND_CASH2", "R"}});
    }
    fixture.writeIni(QString());
    qputenv(programVariable, fixture.programFile().toUtf8());

    QStringList modes;
    for (int s = 1; s <= stations; ++s)
        modes << QString::number(s);
    const auto printed = tavro::test::runWorkers(workerVariable, modes, 120000);
    ASSERT_TRUE(printed);
    int paid = 0;
    for (const QStringList& lines : *printed)
        paid += int(lines.count(QStringLiteral("paid")));
    const int payments = stations * paymentsPerTerminal;
    ASSERT_EQ(paid, payments);

    // Transaction and invoice numbers: each once, and none skipped.
    QSet<double> trans, invoices;
    for (const QVariantMap& h : fixture.store().rows("KRCSHEAD")) {
        EXPECT_EQ(h["HD_TYPE"].toString(), QStringLiteral("A"));
        trans.insert(h["HD_TRAN"].toDouble());
        invoices.insert(h["HD_INVNUM"].toDouble());
    }
    QSet<double> numbers;
    for (const QVariantMap& i : fixture.store().rows("KRARINVS"))
        numbers.insert(i["INV_NUM"].toDouble());
    EXPECT_EQ(numbers, invoices);
    for (int n = 1; n <= payments; ++n) {
        EXPECT_TRUE(trans.contains(n)) << "transaction " << n;
        EXPECT_TRUE(invoices.contains(n)) << "invoice " << n;
    }
    EXPECT_EQ(fixture.store().rows("KRCSBODY").size(), 2 * payments);

    // The customer's balance moved by every payment, and each station's totals
    // by its own.
    double total = 0;
    for (int s = 1; s <= stations; ++s)
        total += paymentsPerTerminal * amountAt(s);
    const QVariantMap customer = fixture.store().rows("KRARMAIN").value(0);
    EXPECT_DOUBLE_EQ(customer["OPEN_BAL"].toDouble(), 500 - total);
    EXPECT_DOUBLE_EQ(customer["NUM_OPEN"].toDouble(), payments);
    for (const QVariantMap& shift : fixture.store().rows("KRCSZFIL")) {
        const int s = shift["STN"].toString().mid(1).toInt();
        SCOPED_TRACE(s);
        EXPECT_DOUBLE_EQ(shift["TEND_AMOUNT1"].toDouble(), paymentsPerTerminal * amountAt(s));
        EXPECT_DOUBLE_EQ(shift["CASH_TOTAL"].toDouble(), paymentsPerTerminal * amountAt(s));
        EXPECT_DOUBLE_EQ(shift["TEND_AMOUNT2"].toDouble(), -paymentsPerTerminal * amountAt(s));
    }
}

} // namespace
