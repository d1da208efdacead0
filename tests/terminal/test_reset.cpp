// Tests of the end-of-day reset through the real form on a fresh store: a day of
// two stations posted to taxes, commissions, history, serials, recipes and
// customer invoices, the report against a golden file, the open-stations
// question, an all-or-nothing fault sweep and the empty day.
#include "terminal/dialogs/krcsrset_form.h"
#include "terminal/tillbrookunit.h"

#include "platform/db/dictionary.h"
#include "platform/db/fault_injector.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/textfile.h"
#include "platform/vcl/check_box.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/terminal/terminal_fixture.h"
#include "tests/terminal/qstring_print.h"
#include "tests/terminal/store_rows.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace tavro::test;
using storerows::rowsOf;

namespace {

// The month matters: amounts of this day are posted to the columns ending in 3, such as TAX3 and
// COMM_SALES3.
const QDate kSaleDay(2024, 3, 5);

// Values in `more` win over those in `base`. The base is taken by value, so a map shared by
// several rows stays as it was.
QVariantMap merged(QVariantMap base, const QVariantMap& more)
{
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        base[it.key()] = it.value();
    return base;
}

// Each test fills the store with addDay() or leaves it empty, calls startTerminal(), and runs the
// reset through its form. The results are read back from the tables, the report file, the log and
// the print spooler.
class ResetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset runs on the evening after the sale day. The clock is fixed before start() so
        // that store and terminal are built under it.
        tavro::rtl::setClockForTesting(QDateTime(kSaleDay.addDays(1), QTime(22, 0)));
        m_previousDir = QDir::currentPath();
        start();
    }
    void TearDown() override
    {
        // A test that stops at a fatal assertion may leave a fault armed, so it is cleared before
        // anything else. The process then leaves the store's folder before the fixture is
        // destroyed.
        tavro::db::FaultInjector::reset();
        QDir::setCurrent(m_previousDir);
        m_fixture.reset();
        tavro::rtl::resetClock();
    }

    // A fresh store and terminal; the day's rows are added by the test.
    void start()
    {
        // The old fixture is destroyed first. With the assignment alone, the new one would be
        // built while the old one still existed.
        m_fixture.reset();
        m_fixture = std::make_unique<TerminalFixture>();
        // The reset writes its report and log by bare file name, so the working directory decides
        // where they land. Every later read of these files relies on it too.
        QDir::setCurrent(m_fixture->store().tempPath(QString()));
        QFile::remove(QStringLiteral("newresetn.txt"));
        QFile::remove(QStringLiteral("Resetlog.txt"));
        fixture().addRow("KRMNINFO", {{"NAME", "Store"}, {"DEF_MERGE", "N"}, {"DEF_LONG_AR", "N"}});
        // The station has three tender codes, CS, CK and AR, with the cash flags Y, N and R. The
        // sales of addDay() use the same codes and accounts.
        QVariantMap station{{"CODE", "ST1"},         {"DETL_HIST", "Y"}, {"Z_HIST", "Y"},
                            {"CD_ACCT", 2300},       {"CD_DEPT", "DEP"}, {"TN_CODE1", "CS"},
                            {"TN_DESC1", "Cash"},    {"TN_CASH1", "Y"},  {"TN_ACCT1", 1000},
                            {"TN_DEPT1", "10"},      {"TN_CODE2", "CK"}, {"TN_DESC2", "Check"},
                            {"TN_CASH2", "N"},       {"TN_ACCT2", 1010}, {"TN_CODE3", "AR"},
                            {"TN_DESC3", "Account"}, {"TN_CASH3", "R"},  {"TN_ACCT3", 1200}};
        fixture().addRow("KRCSSTAT", station);
        fixture().writeIni(QStringLiteral("[Options]\nNumberofEndLines=2\n"));
    }

    void startTerminal()
    {
        fixture().startTerminal();
        // The station record must be the current one before the reset form is used. A failed
        // assertion here leaves only this helper and not the calling test.
        ASSERT_TRUE(dm->tbkrcsstat->FindKey({"ST1"}));
        // Plain messages are answered with OK throughout, so an error message does not hold up a
        // run. The texts remain in the host's record, where errorMessages() finds them.
        fixture().host().answerAlways(QStringLiteral("TwMessageOk"), mrOk);
    }

    // Two stations with cash, check and account sales, a return, a void, a
    // paid-out, a payment on account, an open order with two deposits and a sale
    // that had been an open order with a deposit.
    void addDay()
    {
        // Both shifts share these values and differ only in station and reset number, 7 and 8.
        const QVariantMap shift{{"DOUT", kSaleDay},   {"TOUT", QTime(21, 30)}, {"RESET", "Y"},
                                {"TEND_TYPE1", "CS"}, {"TEND_CASH1", "Y"},     {"TEND_TYPE2", "CK"},
                                {"TEND_TYPE3", "AR"}};
        addRow("KRCSZFIL", merged(shift, {{"STN", "ST1"}, {"RESET_NUM", 7}}));
        addRow("KRCSZFIL", merged(shift, {{"STN", "ST2"}, {"RESET_NUM", 8}}));

        addRow("KRCSTAXS", {{"CODE", "ST"}, {"DESC", "State"}, {"GL_ACCT", 2200}, {"GL_DEPT", ""}});
        addRow("KRCSSLSP", {{"CODE", "S1"}, {"COMM1", 10}, {"GN1", "G"}});
        addRow("KRINMAIN", {{"CODE", "A100"}, {"DESC", "Widget"}, {"ONHAND", 10}});
        addRow("KRINMAIN", {{"CODE", "C1"}, {"DESC", "Flour"}, {"ONHAND", 50}, {"AVG_COST", 0.2}});
        // C1 has stock in two places, 50 overall and 20 in store 1, and selling the recipe has to
        // lower both.
        addRow("KRINSTOR", {{"CODE", "C1"}, {"NUM", "1"}, {"ONHAND", 20}});
        // One R1 uses up 0.5 of C1, so the three sold in 103 take 1.5.
        addRow("KRINRECI", {{"CODE", "R1"}, {"TYPE", "X"}, {"ITEMS1", "C1"}, {"QUANTITY1", 0.5}});
        addRow("KRINSERL", {{"CODE", "SER1"}, {"NUMBER", "SN1"}, {"STORE", "1"}});
        addRow("KRCSSERL",
               {{"SERL_CODE", "SER1"}, {"SERL_TRAN", 103}, {"SERL_NUM", "SN1"}, {"SERL_LINE", 1}});
        // The account starts with 150 current. The invoice for 109 moves to the open balance and
        // leaves 150 - 109 = 41.
        addRow("KRARMAIN", {{"CODE", "CUST1"}, {"TERMS", 30}, {"CUR_AR", 150}});

        // ST1: cash sale with change and tax, check sale of a department,
        // account sale of a serial and a recipe item, a return and a void.
        head(101, "ST1", "I",
             {{"HD_TXBL", 10},
              {"HD_TAX", 0.6},
              {"HD_TAX_AUTH", "ST"},
              {"HD_TAXES1", 0.6},
              {"HD_TOTAL", 10.6},
              {"HD_CHANGE", 9.4},
              {"HD_COST", 4},
              {"HD_GROSS", 10},
              {"HD_MARGIN", 6}});
        // The one line with a BD_SLSP, and so the only one in the commission figures: sales 10,
        // cost 4, commission 1.
        item(101, "A100", 2, 5, 10,
             {{"BD_ORG_PRICE", 6}, {"BD_SLSP", "S1"}, {"BD_COMM", 1}, {"BD_COST", 4}});
        // The customer hands over 20 for a total of 10.60, and the header records the 9.40 of
        // change.
        tender(101, "CS", "Cash", 20, 1000);
        // A department sale of 2.5 * 6 = 15. Its line has type M and names no stocked item, and it
        // leaves no row in KRINHIST.
        head(102, "ST1", "I", {{"HD_NONTXBL", 15}, {"HD_TOTAL", 15}});
        addRow("KRCSBODY", {{"BD_TRAN", 102},
                            {"BD_TYPE", "M"},
                            {"BD_ITEM", "DEPT1"},
                            {"BD_DESC", "Grocery"},
                            {"BD_QUAN", 2.5},
                            {"BD_PRICE", 6},
                            {"BD_ORG_PRICE", 7},
                            {"BD_EXT", 15},
                            {"BD_CAT", "GROC"},
                            {"BD_SACCT", 4100},
                            {"BD_SDEPT", "20"}});
        tender(102, "CK", "Check", 15, 1010);
        // The serial item at 100 and the recipe item at 9 make 109, all charged to CUST1. The
        // invoice number 5003 is given here and replaces the default of 5103.
        head(103, "ST1", "I",
             {{"HD_CODE", "CUST1"}, {"HD_INVNUM", 5003}, {"HD_NONTXBL", 109}, {"HD_TOTAL", 109}});
        item(103, "SER1", 1, 100, 100, {{"BD_ITEM_TYPE", "S"}, {"BD_REF", 1}});
        item(103, "R1", 3, 3, 9, {{"BD_REF", 2}, {"BD_STORE", "1"}});
        tender(103, "AR", "Account", 109, 1200);
        head(104, "ST1", "R", {{"HD_NONTXBL", -5}, {"HD_TOTAL", -5}});
        item(104, "A100", -1, 5, -5, {});
        tender(104, "CS", "Cash", -5, 1000);
        // The void has a total of 0, but its line keeps quantity and amount and still reaches the
        // item history, marked V.
        head(105, "ST1", "V", {{"HD_TOTAL", 0}});
        item(105, "A100", 1, 5, 5, {});

        // ST2: a paid-out, a payment on account, an open order with two
        // deposits, a sale that was an order with a deposit of 20.
        head(201, "ST2", "P", {{"HD_DESC", "Ice"}, {"HD_TOTAL", 12}});
        tender(201, "PO", "Paid Out", -12, 6100);
        head(202, "ST2", "A", {{"HD_CODE", "CUST1"}, {"HD_TOTAL", 25}});
        tender(202, "CS", "Cash", 25, 1000);
        // The open order must survive the reset. Its deposits of 10 and 15 are posted, and the
        // header then carries 25 in HD_DEP.
        head(203, "ST2", "O", {{"HD_CODE", "CUST1"}, {"HD_TOTAL", 50}});
        item(203, "A100", 1, 50, 50, {});
        tender(203, "CS", "Cash", 10, 1000);
        tender(203, "CK", "Check", 15, 1010);
        head(204, "ST2", "I", {{"HD_DEP", 20}, {"HD_NONTXBL", 50}, {"HD_TOTAL", 50}});
        item(204, "A100", 1, 50, 50, {});
        // This deposit was posted while 204 was still an order, and the flag Y says so. Only the
        // 30 below is new money of this day, and both together pay the 50.
        tender(204, "CS", "Cash", 20, 1000, {{"BD_UPDATE", "Y"}});
        tender(204, "CS", "Cash", 30, 1000);
    }

    void addRow(const QString& table, const QVariantMap& fields)
    {
        fixture().addRow(table, fields);
    }
    // The invoice number defaults to the transaction plus 5000, so 101 becomes 5101. `more` is
    // merged last and can replace any default.
    void head(int tran, const QString& station, const QString& type, const QVariantMap& more)
    {
        addRow("KRCSHEAD", merged({{"HD_TRAN", tran},
                                   {"HD_STAT", station},
                                   {"HD_TYPE", type},
                                   {"HD_DATE", kSaleDay},
                                   {"HD_SLSP", "S1"},
                                   {"HD_OPER", "OP1"},
                                   {"HD_INVNUM", tran + 5000}},
                                  more));
    }
    // The extension is passed in and not worked out, so callers must keep it equal to quantity
    // times price. `more` can replace any of the defaults, as the SER1 line does with its item
    // type.
    void item(int tran, const QString& code, double quan, double price, double ext,
              const QVariantMap& more)
    {
        addRow("KRCSBODY", merged({{"BD_TRAN", tran},
                                   {"BD_TYPE", "I"},
                                   {"BD_ITEM", code},
                                   {"BD_DESC", code + " desc"},
                                   {"BD_QUAN", quan},
                                   {"BD_PRICE", price},
                                   {"BD_EXT", ext},
                                   {"BD_CAT", "CAT1"},
                                   {"BD_CLASS", "CL1"},
                                   {"BD_SACCT", 4000},
                                   {"BD_STORE", "1"}},
                                  more));
    }
    // A tender is a line of KRCSBODY like an item, told apart by type T. Money going out, as in a
    // refund or a paid-out, is given as a negative amount.
    void tender(int tran, const QString& code, const QString& desc, double ext, int account,
                const QVariantMap& more = {})
    {
        addRow("KRCSBODY", merged({{"BD_TRAN", tran},
                                   {"BD_TYPE", "T"},
                                   {"BD_TCODE", code},
                                   {"BD_TDESC", desc},
                                   {"BD_EXT", ext},
                                   {"BD_SACCT", account},
                                   {"BD_SDEPT", "10"}},
                                  more));
    }

    // Opens the reset form with the given answers and presses "&Reset".
    void runReset(std::function<void(TwKRCSRSET&)> setUp = {})
    {
        // The handler is queued before ResetStations opens the form. It keeps its own copy of
        // setUp, which may be empty and must be tested, since calling an empty std::function
        // throws.
        fixture().host().expectForm(QStringLiteral("TwKRCSRSET"), [setUp](TForm& f) {
            if (setUp)
                setUp(static_cast<TwKRCSRSET&>(f));
            clickButton(f, QStringLiteral("bYes"));
            // A reset that did not run leaves the form open for another try.
            if (f.ModalResult() == mrNone)
                clickButton(f, QStringLiteral("bNo"));
        });
        Form1->ResetStations();
        fixture().host().verify();
    }

    // Every row of every table, field by field, in insertion order.
    QStringList dumpStore()
    {
        QStringList rows;
        // The tables come from the store dictionary, so a table added there is compared without
        // any change here. The read goes through the terminal's session and therefore needs
        // startTerminal() first.
        for (const tavro::db::TableDef& def : tavro::db::storeDictionary()) {
            TtbTable table;
            table.setSession(dm->tbSession1);
            table.setTableName(def.name);
            table.Open();
            for (table.First(); !table.Eof(); table.Next()) {
                QStringList values;
                for (TField* field : table.Fields())
                    values << field->AsString();
                rows << def.name + QLatin1Char(':') + values.join(QLatin1Char('|'));
            }
            table.Close();
        }
        return rows;
    }

    // The name is relative, so this reads the report in the folder of the present store.
    QStringList reportFile() { return tavro::rtl::loadLines(QStringLiteral("newresetn.txt")); }
    QStringList errorMessages()
    {
        QStringList errors;
        // The host's record grows with each form shown. A test that runs several resets must clear
        // it to count the errors of one run.
        for (const ShownDialog& shown : fixture().host().shown()) {
            if (shown.caption == QLatin1String("TavroPOS Error"))
                errors << shown.text;
        }
        return errors;
    }

    TerminalFixture& fixture() { return *m_fixture; }

    std::unique_ptr<TerminalFixture> m_fixture;
    QString m_previousDir;
};

QStringList goldenReport()
{
    // TAVRO_SOURCE_DIR has to be set in the environment, because the working directory is the
    // store's folder and not the source tree.
    return tavro::rtl::loadLines(qEnvironmentVariable("TAVRO_SOURCE_DIR")
                                 + QStringLiteral("/tests/data/reset/day_report.txt"));
}

// Follows the whole day through each table it touches, then compares the report, the print job and
// the log.
TEST_F(ResetTest, ADayOfTwoStationsIsPostedAndRemoved)
{
    addDay();
    startTerminal();
    runReset();

    EXPECT_TRUE(errorMessages().isEmpty()) << errorMessages().join('\n').toStdString();
    // The shift rows leave KRCSZFIL and turn up in KRCSZHST.
    EXPECT_TRUE(rowsOf("KRCSZFIL", {"STN"}).isEmpty());
    EXPECT_EQ(rowsOf("KRCSZHST", {"STN"}), QStringList({"ST1", "ST2"}));
    // Only the open order stays. Its deposit is 10 + 15 = 25 and both tender lines are flagged as
    // posted, while the item line is not, since nothing has been sold yet.
    EXPECT_EQ(rowsOf("KRCSHEAD", {"HD_TRAN", "HD_DEP"}), QStringList({"203|25"}));
    EXPECT_EQ(rowsOf("KRCSBODY", {"BD_TRAN", "BD_TYPE", "BD_UPDATE"}),
              QStringList({"203|I|", "203|T|Y", "203|T|Y"}));

    // Tax of the March sale, in the month slot and the year.
    EXPECT_EQ(rowsOf("KRCSTAXS", {"CODE", "TAX3", "TAX13", "TXBL3", "NON_TAX3"}),
              QStringList({"ST|0.6|0.6|10|0"}));
    EXPECT_EQ(rowsOf("KRCSSLSP", {"CODE", "COMM_SALES3", "COMM_COGS3", "COMM_PAID3"}),
              QStringList({"S1|10|4|1"}));
    // The recipe item gets its own row, followed by an X row for the 1.5 of C1 it used up. The
    // open order 203 has no row here.
    EXPECT_EQ(rowsOf("KRINHIST", {"CODE", "IO", "QUAN", "SERLNUM", "INV_NUM"}),
              QStringList({"A100|O|2||5101", "SER1|O|1|SN1|5003", "R1|O|3||5003", "C1|X|1.5||5003",
                           "A100|R|-1||5104", "A100|V|1||5105", "A100|O|1||5204"}));
    EXPECT_TRUE(rowsOf("KRINSERL", {"NUMBER"}).isEmpty());
    // Only the recipe part changes in stock: 50 - 1.5 = 48.5. A100 keeps its 10 although it was
    // sold, because this posting does not lower the item sold.
    EXPECT_EQ(rowsOf("KRINMAIN", {"CODE", "ONHAND"}), QStringList({"A100|10", "C1|48.5"}));
    EXPECT_EQ(rowsOf("KRINSTOR", {"CODE", "ONHAND", "SOLD"}), QStringList({"C1|18.5|1.5"}));
    EXPECT_EQ(rowsOf("KRARINVS", {"INV_CODE", "INV_TYPE", "INV_DBAL", "INV_NUM", "INV_DESC"}),
              QStringList({"CUST1|I|109|5003|Invoice 5003Tran 103"}));
    EXPECT_EQ(rowsOf("KRARMAIN", {"CODE", "CUR_AR", "OPEN_BAL", "NUM_OPEN"}),
              QStringList({"CUST1|41|109|1"}));

    // Every posted header goes to history, and every line with it, flagged.
    EXPECT_EQ(
        rowsOf("KRCSHHST", {"HD_TRAN", "HD_DEP"}),
        QStringList({"101|0", "102|0", "103|0", "104|0", "105|0", "201|0", "202|0", "204|0"}));
    // The count is 2 lines for each of 101, 102 and 104, 3 for each of 103 and 204, and 1 for each
    // of 105, 201 and 202, which makes 15.
    const QStringList lines = rowsOf("KRCSBHST", {"BD_TRAN", "BD_UPDATE"});
    EXPECT_EQ(lines.size(), 15);
    EXPECT_EQ(lines.filter("|Y").size(), lines.size());

    const QStringList report = reportFile();
    // With this variable set, the golden file is rewritten from the present report and then
    // compared with it, so the comparison proves nothing in that run. Look over the changed file
    // and run again without the variable.
    if (qEnvironmentVariableIsSet("TAVRO_UPDATE_GOLDEN"))
        tavro::rtl::saveLines(report, qEnvironmentVariable("TAVRO_SOURCE_DIR")
                                          + QStringLiteral("/tests/data/reset/day_report.txt"));
    const QStringList golden = goldenReport();
    // The sizes must agree before the loop, which indexes both lists with the same number.
    ASSERT_EQ(report.size(), golden.size());
    for (int i = 0; i < report.size(); ++i)
        EXPECT_EQ(report[i], golden[i]) << "line " << i + 1;

    // One print job of the report, and the log of the walk.
    ASSERT_EQ(fixture().spooler().jobs().size(), 1);
    EXPECT_TRUE(fixture().spooler().jobs()[0].data.startsWith("              Reset Report\r\n"));
    const QStringList log = tavro::rtl::loadLines(QStringLiteral("Resetlog.txt"));
    EXPECT_EQ(log.first(), QStringLiteral("Processing Station ST1"));
    EXPECT_TRUE(log.contains(QStringLiteral("Processing Order Details 203")));
    EXPECT_EQ(log.mid(log.size() - 2),
              QStringList({"Removing KRCSZFIL ST1", "Removing KRCSZFIL ST2"}));
    // The shifts carry 7 and 8, and the form keeps the one processed last.
    EXPECT_EQ(wKRCSRSET->LastResetNumber, 8);
}

// The deposits of 203 were flagged in the first run, so the second must neither add them to HD_DEP
// again, which would give 50, nor report them. The new shift row for ST2 gives the second run
// something to do.
TEST_F(ResetTest, ASecondResetPostsTheOpenOrderNoMore)
{
    addDay();
    startTerminal();
    runReset();
    const QStringList invoices = rowsOf("KRARINVS", {"INV_NUM"});
    addRow("KRCSZFIL", {{"STN", "ST2"}, {"RESET", "Y"}, {"RESET_NUM", 9}});
    runReset();
    EXPECT_EQ(rowsOf("KRCSHEAD", {"HD_TRAN", "HD_DEP"}), QStringList({"203|25"}));
    EXPECT_EQ(rowsOf("KRARINVS", {"INV_NUM"}), invoices);
    EXPECT_FALSE(reportFile().join('\n').contains("Deposit on Trans#"));
    EXPECT_EQ(wKRCSRSET->LastResetNumber, 9);
}

// ST3 has not been closed, so the form asks before it goes on. The answer no must leave tables,
// files and printer untouched.
TEST_F(ResetTest, AnsweringNoToTheOpenStationsQuestionChangesNothing)
{
    addDay();
    addRow("KRCSZFIL", {{"STN", "ST3"}, {"RESET", "N"}});
    addRow("KRCSZFIL", {{"STN", "   "}, {"RESET", "N"}}); // a blank station is never open
    startTerminal();
    // The snapshot is taken after startTerminal(), so whatever the start itself writes is not
    // counted as a change.
    const QStringList before = dumpStore();
    fixture().host().expectForm(QStringLiteral("TwKRCSRSET"), [this](TForm& f) {
        // The question opens while the reset form is up, so its answer is queued from inside that
        // form's handler, just before the click that raises it.
        fixture().host().expectForm(QStringLiteral("TwMessageYesNo"), mrNo);
        clickButton(f, QStringLiteral("bYes"));
        EXPECT_EQ(f.ModalResult(), mrNone); // the form stays open
        clickButton(f, QStringLiteral("bNo"));
    });
    Form1->ResetStations();
    fixture().host().verify();

    // The reset form is entry 0 of the record and the question is entry 1.
    const ShownDialog question = fixture().host().shown().at(1);
    EXPECT_EQ(question.caption, QStringLiteral("TavroPOS Question"));
    EXPECT_TRUE(question.text.contains(QStringLiteral(
        "The following stations are still open: ST3 Are you sure that you want to continue "
        "with the Reset?")))
        << question.text.toStdString();
    EXPECT_EQ(dumpStore(), before);
    EXPECT_FALSE(QFile::exists(QStringLiteral("newresetn.txt")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("Resetlog.txt")));
    EXPECT_TRUE(fixture().spooler().jobs().isEmpty());
}

// A clean run first records what a complete reset leaves behind. The sweep then lets the reset
// fail at one write after another on a new store, and after each failure everything must equal the
// starting state.
TEST_F(ResetTest, AFailedWriteAnywhereLeavesEveryTableAsItWas)
{
    addDay();
    startTerminal();
    runReset();
    const QStringList cleanTables = dumpStore();
    const QStringList cleanReport = reportFile();

    start();
    addDay();
    startTerminal();
    const QStringList before = dumpStore();
    // The same store serves every round, which works only because a failed reset changes nothing.
    // The loop has no upper bound: it ends at the first n that is larger than the number of
    // writes, when the reset runs to its end.
    for (int n = 0;; ++n) {
        SCOPED_TRACE(n);
        // The record is emptied so that the single error expected below belongs to this round.
        fixture().host().clearRecord();
        tavro::db::FaultInjector::setFailAfter(n);
        runReset();
        // Whether the fault fired is read before reset() clears it, and the injector is switched
        // off before the tables are dumped.
        const bool fired = tavro::db::FaultInjector::fired();
        tavro::db::FaultInjector::reset();
        if (!fired) {
            EXPECT_TRUE(errorMessages().isEmpty());
            EXPECT_EQ(dumpStore(), cleanTables);
            EXPECT_EQ(reportFile(), cleanReport);
            // Guards the sweep itself: ending after a few rounds would mean that the injector had
            // not reached most of the writes.
            EXPECT_GT(n, 20);
            break;
        }
        ASSERT_EQ(errorMessages().size(), 1);
        EXPECT_TRUE(errorMessages()[0].endsWith(
            QStringLiteral("The reset was not completed. Nothing was changed.")));
        // This check is fatal because the next round would otherwise start from a changed store
        // and its result would mean nothing.
        ASSERT_EQ(dumpStore(), before);
        EXPECT_FALSE(QFile::exists(QStringLiteral("newresetn.txt")));
        EXPECT_FALSE(QFile::exists(QStringLiteral("Resetlog.txt")));
        EXPECT_TRUE(fixture().spooler().jobs().isEmpty());
        // The sale screen finds headers by transaction again.
        EXPECT_EQ(dm->tbkrcshead->currentIndexFields().value(0), QStringLiteral("HD_TRAN"));
    }
}

// Without any shift rows the reset still runs and writes a report, with totals of zero and the
// headings of its sections. The log stays empty because there is no station to walk.
TEST_F(ResetTest, ADayWithoutStationsReportsZerosAndHeadings)
{
    startTerminal();
    runReset();
    const QStringList report = reportFile();
    EXPECT_EQ(report.mid(0, 6),
              QStringList({"", "Grand Totals Taxable         0.00",
                           "             Non-Txbl        0.00", "             Tax             0.00",
                           "             Total           0.00", ""}));
    EXPECT_EQ(report.mid(6, 4),
              QStringList({"Tendering Information", "   Description          Amount",
                           "== =============== ===========", ""}));
    EXPECT_EQ(report.mid(report.size() - 4), QStringList({"", "", "", ""}));
    EXPECT_TRUE(tavro::rtl::loadLines(QStringLiteral("Resetlog.txt")).isEmpty());
}

// Printing comes after the posting, so a printer failure undoes nothing. The message names the
// report file, which is complete and can still be printed from there.
TEST_F(ResetTest, APrintFailureAfterTheResetSaysSoAndKeepsTheFile)
{
    addDay();
    startTerminal();
    fixture().spooler().failJobsWith(QStringLiteral("printer on fire"));
    runReset();
    EXPECT_TRUE(rowsOf("KRCSZFIL", {"STN"}).isEmpty());
    ASSERT_EQ(errorMessages().size(), 1);
    EXPECT_TRUE(errorMessages()[0].contains(QStringLiteral("printer on fire")));
    EXPECT_TRUE(errorMessages()[0].contains(QStringLiteral("newresetn.txt")));
    EXPECT_EQ(reportFile(), goldenReport());
}

TEST_F(ResetTest, WithoutSalesDetailTheReportKeepsHeadingsSummariesAndSections)
{
    addDay();
    startTerminal();
    // The box is cleared by the handler before it presses the button, so the reset already runs
    // without detail.
    runReset([](TwKRCSRSET& form) { form.cbDetail->setChecked(false); });
    const QString report = reportFile().join('\n');
    EXPECT_FALSE(report.contains("Sold to:"));
    EXPECT_FALSE(report.contains("Total Deposits"));
    // 2 + round(2.5) + 1 + 3 - 1 + 1 at the first station, one item at the second.
    EXPECT_TRUE(report.contains("Items Sold 8\n"));
    // For the first station to reach 8, the 2.5 has to round to 2, half to even; rounding up would
    // give 9. The second station counts the item of 204 and leaves out the open order 203.
    EXPECT_TRUE(report.contains("Items Sold 1\n"));
    EXPECT_TRUE(report.contains("General Ledger Summary"));
}

// The reset is called as the menu function RS, not through ResetStations as in runReset(). With a
// sale running, the only thing shown is a message; the reset form never opens and both shift rows
// remain.
TEST_F(ResetTest, ASaleStartedRefusesTheReset)
{
    addDay();
    startTerminal();
    fixture().addRow("KRMNMENU", {{"FUNC", "RS"}, {"SEC", 0}});
    tavro::test::runSale(99, "ST1");
    Form1->RunFunction("RS");
    ASSERT_EQ(fixture().host().shown().size(), 1);
    EXPECT_EQ(fixture().host().shown()[0].caption, QStringLiteral("TavroPOS Message"));
    EXPECT_EQ(rowsOf("KRCSZFIL", {"STN"}).size(), 2);
}

} // namespace
