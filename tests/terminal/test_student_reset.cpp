// Tests of the student steps of the end-of-day reset through the real reset form
// on a fresh store: the grading hold before the reset and the Z-out in both
// variants, a day of student sales posted with its meal counters, report lines
// and export file (against a golden file), the sales held back by the grading
// check, the empty export, and an export that cannot be written.
#include "terminal/dialogs/krcsrset_form.h"
#include "terminal/tillbrookunit.h"

#include "platform/db/fault_injector.h"
#include "platform/db/tbtable.h"
#include "platform/os/program_starter.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/textfile.h"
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

// Sold on the last day of March; the reset runs just after midnight.
const QDate kSaleDay(2024, 3, 31);
// The name carries the date of the reset, 1 April, not the sale day, and the shift row's RESET_NUM
// 7 padded to three digits as its extension. A change to the clock or to that row in SetUp must be
// matched here.
const QString kExportName = QStringLiteral("ToFAME20240401.007");

// Takes the place of the real program starter, so a test can see which program would have been
// launched without launching it.
class RecordingStarter : public tavro::os::ProgramStarter
{
public:
    void startDetached(const QString& program, const QStringList& arguments) override
    {
        // Program and arguments are joined into one string for easy comparison: questions.exe with
        // the argument "SP 1" is kept as "questions.exe|SP 1".
        started << program + "|" + arguments.join("|");
    }
    // Any call marks the running test as failed but does not stop it, because these steps are not
    // expected to open a document on the desktop.
    void openWithDesktop(const QString&) override { ADD_FAILURE(); }
    // Reports exit code 0 and leaves no entry in started, so a test cannot tell from the list that
    // it was called.
    int runAndWait(const QString&, const QStringList&, const QString&) override { return 0; }
    QStringList started;
};

class StudentResetTest : public ::testing::Test
{
protected:
    // Prepares the clock, the folder and the common rows but does not start the terminal. Each
    // test adds its own rows first and then calls start() with its options.
    void SetUp() override
    {
        // Half an hour into April while the sales are dated 31 March, so a test can tell whether a
        // result follows the reset date or the sale date. The counters are expected in slot 4, not
        // slot 3.
        tavro::rtl::setClockForTesting(QDateTime(QDate(2024, 4, 1), QTime(0, 30)));
        m_previousDir = QDir::currentPath();
        m_previousStarter = tavro::os::setProgramStarter(&starter);
        // The export and newresetn.txt are opened by bare name, so the current directory decides
        // where they land. Moving it into the store's temporary folder keeps one test's files away
        // from the next.
        QDir::setCurrent(fixture.store().tempPath(QString()));
        fixture.addRow("KRMNINFO", {{"NAME", "School"}, {"DEF_MERGE", "N"}, {"DEF_LONG_AR", "N"}});
        fixture.addRow("KRCSSTAT", {{"CODE", "ST1"}, {"TN_CODE1", "CS"}, {"TN_CASH1", "Y"}});
        fixture.addRow("KRCSOPER", {{"CODE", "OP1"}, {"PASS", "11"}, {"SLSP", "SP 1"}});
        fixture.addRow("KRCSZFIL", {{"STN", "ST1"},
                                    {"RESET", "Y"},
                                    {"RESET_NUM", 7},
                                    {"DOUT", kSaleDay},
                                    {"TEND_TYPE1", "CS"},
                                    {"TEND_CASH1", "Y"}});
        student("10001", "Lopez", "Maria", "Y");
        student("10002", "Okafor", "Ben", "Y");
        student("10003", "Hidden", "Kim", "N");
    }
    // The starter is a member of this fixture and the installed pointer would outlive it, so the
    // previous starter goes back before the members are destroyed. The clock and the current
    // directory are also shared by the whole process and would leak into later tests.
    void TearDown() override
    {
        tavro::os::setProgramStarter(m_previousStarter);
        QDir::setCurrent(m_previousDir);
        tavro::rtl::resetClock();
    }

    // Called once the test's rows are in place, with the ini text written before the terminal
    // starts. It then makes ST1 the current station and signs on OP1 through its password 11; that
    // operator's SLSP, "SP 1", is what the questions program later receives.
    void start(const QString& ini)
    {
        fixture.writeIni(ini);
        fixture.startTerminal();
        // A failed assertion here leaves only start(), not the test that called it, so later
        // failures in the same test may merely follow from this one.
        ASSERT_TRUE(dm->tbkrcsstat->FindKey({"ST1"}));
        fixture.host().answerAlways(QStringLiteral("TwMessageOk"), mrOk);
        Form1->ValidOperator("11");
    }

    // The flag decides whether the student's counters are updated: the tests expect 10003, with
    // "N", to stay at zero even after a posted sale.
    void student(const QString& code, const QString& last, const QString& first,
                 const QString& flag)
    {
        fixture.addRow("KRSTMAIN",
                       {{"CODE", code}, {"LASTNAME", last}, {"FIRSTNAME", first}, {"FLAG", flag}});
    }
    // The invoice number is the transaction number plus 5000, so sale 101 shows up as 5101 in the
    // export. The answered mark goes into HD_DINE_IN, and anything but "Y" for a real student
    // leaves the sale's questions open.
    void sale(double tran, const QString& student, const QString& answered)
    {
        fixture.addRow("KRCSHEAD", {{"HD_TRAN", tran},
                                    {"HD_STAT", "ST1"},
                                    {"HD_TYPE", "I"},
                                    {"HD_DATE", kSaleDay},
                                    {"HD_SLSP", student},
                                    {"HD_INVNUM", tran + 5000},
                                    {"HD_DINE_IN", answered}});
    }
    // Type "N" makes a lunch, which the report counts as a service; another type makes a milk,
    // counted as a product. BD_IPR is the line's own answered mark, separate from the one in the
    // header.
    void meal(double tran, double ref, const QString& student, double quantity,
              const QString& itemType = "N", const QString& answered = "Y")
    {
        fixture.addRow("KRCSBODY", {{"BD_TRAN", tran},
                                    {"BD_REF", ref},
                                    {"BD_TYPE", "I"},
                                    {"BD_ITEM", itemType == "N" ? "LUNCH" : "MILK"},
                                    {"BD_DESC", "Item"},
                                    {"BD_ITEM_TYPE", itemType},
                                    {"BD_CLASS", itemType == "N" ? "LUNCH" : "DRINK"},
                                    {"BD_QUAN", quantity},
                                    {"BD_SLSP", student},
                                    {"BD_IPR", answered}});
    }
    // An answer belongs to a sale line through TRAN and LINE, so ref must equal the BD_REF given
    // to meal(). Order 0 is stored with type 4 and later orders with type 5.
    void answer(double tran, double ref, int ord, const QString& question, const QString& answer)
    {
        fixture.addRow("KRSTCANS", {{"TRAN", tran},
                                    {"LINE", ref},
                                    {"ORD", ord},
                                    {"QUESTION", question},
                                    {"ANSWER", answer},
                                    {"TYPE", ord == 0 ? 4 : 5}});
    }

    // A day of student sales: two answered students, a sale for nobody, a
    // student no longer flagged, and two sales whose questions are open.
    void addDay()
    {
        sale(101, "10001", "Y");
        meal(101, 5, "10001", 3);
        meal(101, 10, "10001", 1, "I");
        answer(101, 5, 0, "Meal requested?", "TRUE");
        answer(101, 5, 1, "Student grade", "3");
        sale(102, "10002", "Y");
        meal(102, 5, "", 2.5); // sold without a student: the sale's counts
        answer(102, 5, 0, "Meal requested?", "FALSE");
        answer(102, 5, 1, "Student Grade", "K");
        // The questions are open here too, but a sale for NONE is not held back: its header is
        // expected to be gone after the reset.
        sale(103, "NONE", "");
        meal(103, 5, "NONE", 1, "N", "");
        sale(104, "10003", "Y");
        meal(104, 5, "10003", 0.4);
        // This sale is open in the header only and 106 on its line only. Both must stay behind, so
        // either mark alone is enough to hold a sale.
        sale(105, "10001", ""); // invoice questions open
        meal(105, 5, "10001", 1);
        sale(106, "10002", "Y");
        meal(106, 5, "10002", 1, "N", ""); // line questions open
    }

    // Opens the reset form and presses "&Reset".
    void runReset()
    {
        // The script is queued first because the form runs modally inside ResetStations(). If bYes
        // leaves ModalResult at mrNone, the reset has failed and the form is still open; bNo then
        // closes it so that the call can return.
        fixture.host().expectForm(QStringLiteral("TwKRCSRSET"), [](TForm& f) {
            clickButton(f, QStringLiteral("bYes"));
            if (f.ModalResult() == mrNone)
                clickButton(f, QStringLiteral("bNo"));
        });
        Form1->ResetStations();
        fixture.host().verify();
    }

    // A file that is missing and one that is empty both give an empty array, so tests that care
    // about absence ask QFile::exists as well.
    QByteArray exportFile()
    {
        QFile file(kExportName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TerminalFixture fixture;
    RecordingStarter starter;
    QString m_previousDir;
    tavro::os::ProgramStarter* m_previousStarter = nullptr;
};

// Built from an environment variable because SetUp has moved the current directory away from
// wherever the test was launched.
QString goldenPath()
{
    return qEnvironmentVariable("TAVRO_SOURCE_DIR")
           + QStringLiteral("/tests/data/student_export/ToFAME20240401.007");
}

TEST_F(StudentResetTest, ADayOfStudentSalesIsCountedAndExported)
{
    addDay();
    // GemCor writes the grade; with both exports on only the FAME file is written.
    start(QStringLiteral("[Options]\nFame=1\nGemCor=1\n"));
    // Two sales hold questions: the reset asks first.
    fixture.host()
        .expectForm(QStringLiteral("TwMessageYesNo"), mrYes)
        .withCaption(QStringLiteral("Continue"));
    runReset();

    const QByteArray exported = exportFile();
    // With this variable set, the golden file is overwritten by the fresh export and then compared
    // with itself, so the comparison proves nothing in that run. The changed golden file has to be
    // read by eye.
    if (qEnvironmentVariableIsSet("TAVRO_UPDATE_GOLDEN")) {
        QFile golden(goldenPath());
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        // The writing QFile closes at the end of this block, which flushes the data before the
        // file is opened again for reading.
        golden.write(exported);
    }
    QFile golden(goldenPath());
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported, golden.readAll());
    EXPECT_FALSE(QFile::exists(QStringLiteral("ToGemCor20240401.007")));

    // The month in which the reset ran counts; the year slot stays.
    EXPECT_EQ(rowsOf("KRSTMAIN",
                     {"CODE", "NUM_TRANS4", "NUM_SERV4", "NUM_REQ4", "NUM_TRANS3", "NUM_TRANS13"}),
              QStringList({"10001|1|2|1|0|0", "10002|1|1|0|0|0", "10003|0|0|0|0|0"}));
    // The held-back sales keep their headers and lines for a later reset.
    EXPECT_EQ(rowsOf("KRCSHEAD", {"HD_TRAN"}), QStringList({"105", "106"}));
    EXPECT_EQ(rowsOf("KRCSBODY", {"BD_TRAN", "BD_REF"}), QStringList({"105|5", "106|5"}));

    const QStringList report = tavro::rtl::loadLines(QStringLiteral("newresetn.txt"));
    // Keeps only lines that begin with one of the three student codes or with "Service=". The
    // result has no line for 10003, so the unflagged student is not named there, though two more
    // service lines follow those of the flagged students.
    const QStringList students = report.filter(QRegularExpression("^1000[123] |^Service="));
    EXPECT_EQ(
        students,
        QStringList({"10001 Lopez,Maria              Req-Y", "Service=      1   Products=      1",
                     "10002 Okafor,Ben               Req-N", "Service=      1   Products=      0",
                     "Service=      1   Products=      0", "Service=      1   Products=      0"}));
}

TEST_F(StudentResetTest, WithoutTheGradeOptionsTheGradeIsLeftBlank)
{
    sale(101, "10001", "Y");
    meal(101, 5, "10001", 1);
    answer(101, 5, 1, "Student grade", "3");
    start(QStringLiteral("[Options]\nFame=1\n"));
    runReset();
    // The 5101 is the invoice number, and the date is that of the reset with blanks for leading
    // zeros: "2024 4 1". The 1 after it numbers the record, and the closing line repeats the
    // number of records in five digits.
    EXPECT_EQ(exportFile(), "10001   5101ILUNCH2024 4 1    1                   \r\n00001\r\n");
}

// A sale for NONE gives no export record even with a quantity of 2, yet the closing count is still
// written. No answer to "Continue" is queued, although the header is unanswered.
TEST_F(StudentResetTest, ADayWithoutServedMealsWritesTheCountAlone)
{
    sale(101, "NONE", "");
    meal(101, 5, "NONE", 2);
    start(QStringLiteral("[Options]\nFame=1\n"));
    runReset();
    EXPECT_EQ(exportFile(), "00000\r\n");
}

TEST_F(StudentResetTest, AnExportThatCannotBeWrittenLeavesTheDayUnposted)
{
    addDay();
    // Made before the reset so that opening the export under this name fails.
    QDir().mkdir(kExportName); // a folder where the file must go
    start(QStringLiteral("[Options]\nFame=1\nFameStudent=0\n"));
    fixture.host().expectForm(QStringLiteral("TwMessageYesNo"), mrYes);
    runReset();
    const QStringList errors = fixture.host().transcript().filter("TavroPOS Error:");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains("The reset was not completed. Nothing was changed."));
    EXPECT_EQ(rowsOf("KRCSHEAD", {"HD_TRAN"}).size(), 6);
    EXPECT_EQ(rowsOf("KRCSZFIL", {"STN"}), QStringList({"ST1"}));
    EXPECT_EQ(rowsOf("KRSTMAIN", {"NUM_TRANS4"}), QStringList({"0", "0", "0"}));
    EXPECT_FALSE(QFile::exists(QStringLiteral("newresetn.txt")));
    // QDir::Files leaves out the folder made above, so this finds only real files, such as a
    // partly written export left under a similar name.
    EXPECT_EQ(QDir().entryList(QDir::Files).filter("ToFAME"), QStringList());
}

// Repeats the same reset with the fault set one step later each time, until a run gets through
// without meeting it. That final run must post the day in full, which also shows that the failed
// runs before it left nothing behind.
TEST_F(StudentResetTest, AFailedWriteAnywhereLeavesTheCountersAndNoExport)
{
    sale(101, "10001", "Y");
    meal(101, 5, "10001", 2);
    answer(101, 5, 0, "Meal requested?", "TRUE");
    sale(102, "10002", "Y");
    meal(102, 5, "", 1);
    start(QStringLiteral("[Options]\nFame=1\n"));
    // Reads the tables anew on each call. BD_SLSP is included so that a student code filled in on
    // the blank line of sale 102 would also count as a change.
    auto state = [] {
        return rowsOf("KRSTMAIN", {"CODE", "NUM_TRANS4", "NUM_SERV4", "NUM_REQ4"})
               + rowsOf("KRCSHEAD", {"HD_TRAN"}) + rowsOf("KRCSBODY", {"BD_TRAN", "BD_SLSP"})
               + rowsOf("KRCSZFIL", {"STN"});
    };
    const QStringList before = state();
    for (int n = 0;; ++n) {
        SCOPED_TRACE(n);
        fixture.host().clearRecord();
        tavro::db::FaultInjector::setFailAfter(n);
        runReset();
        const bool fired = tavro::db::FaultInjector::fired();
        // The outcome is read before this call clears it, and the fault is disarmed before the
        // checks below touch the store.
        tavro::db::FaultInjector::reset();
        if (!fired) {
            // The line of quantity 2 counts as one service for 10001 but gives two export records,
            // numbered 1 and 2; the line of 10002 gives the third.
            EXPECT_EQ(rowsOf("KRSTMAIN", {"CODE", "NUM_TRANS4", "NUM_SERV4", "NUM_REQ4"}),
                      QStringList({"10001|1|1|1", "10002|1|1|0", "10003|0|0|0"}));
            EXPECT_EQ(exportFile(), "10001   5101ILUNCH2024 4 1    1                   \r\n"
                                    "10001   5101ILUNCH2024 4 1    2                   \r\n"
                                    "10002   5102ILUNCH2024 4 1    3                   \r\n"
                                    "00003\r\n");
            // Guards against a sweep that ends early because the fault hardly ever met a write: at
            // least the runs for n = 0 to 5 must have failed.
            EXPECT_GT(n, 5);
            break;
        }
        // The loop has no upper bound of its own. This assertion leaves the test at the first
        // difference, since later rounds would start from an altered store.
        ASSERT_EQ(state(), before);
        EXPECT_FALSE(QFile::exists(kExportName));
        EXPECT_EQ(QDir().entryList(QDir::Files).filter("ToFAME"), QStringList());
    }
}

// ---- the grading hold

struct HoldCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    const char* ini;
    bool answered;  // every sale's questions are answered
    int yesNo;      // the answer to "Continue", 0 when it is not asked
    bool strict;    // the questions program is started instead
    bool resetForm; // the reset form (or the Z-out's) is shown
    // Comes last with a default, so the cases for the plain reset can leave it out.
    bool zOut = false;
};

class GradingHoldTest : public StudentResetTest, public ::testing::WithParamInterface<HoldCase>
{
};

TEST_P(GradingHoldTest, TheResetAndTheZOutWaitForTheQuestions)
{
    const HoldCase& c = GetParam();
    // Only a header is added and no line, so the hold is decided here by the header's mark alone.
    sale(101, "10001", c.answered ? "Y" : "");
    start(QString::fromLatin1(c.ini));
    // Expected forms are queued in the order they appear: the question first, then the reset or
    // Z-out form, which is cancelled because only reaching it matters here.
    if (c.yesNo)
        fixture.host()
            .expectForm(QStringLiteral("TwMessageYesNo"), c.yesNo)
            .withCaption(QStringLiteral("Continue"));
    if (c.resetForm)
        fixture.host().expectForm(
            c.zOut ? QStringLiteral("krcsztee") : QStringLiteral("TwKRCSRSET"), mrCancel);
    if (c.zOut)
        Form1->ZTotals();
    else
        Form1->ResetStations();
    fixture.host().verify();
    const QStringList shown = fixture.host().transcript();
    // Compared with c.strict rather than just looked for, so the message must also be absent in
    // the cases that do not demand the grade.
    EXPECT_EQ(shown.contains("Complete Questions: Not all grading questions have been answered.  "
                             "Click OK and answer all questions."),
              c.strict);
    EXPECT_EQ(starter.started, c.strict ? QStringList({"questions.exe|SP 1"}) : QStringList());
}

// The grade options matter only when their export is on: "NoExport" sets FameGrade without Fame
// and goes straight to the form. With the export on and questions open, the grade option starts
// the questions program, while without it the operator is asked and mrNo stops before the form.
INSTANTIATE_TEST_SUITE_P(
    Variants, GradingHoldTest,
    ::testing::Values(
        HoldCase{"GradeRequiredStartsTheQuestions", "[Options]\nFame=1\nFameGrade=1\n", false, 0,
                 true, false},
        HoldCase{"GemCorGradeRequired", "[Options]\nGemCor=1\nGemCorGrade=1\n", false, 0, true,
                 false},
        HoldCase{"ContinueAnyway", "[Options]\nFame=1\n", false, mrYes, false, true},
        HoldCase{"CancelStops", "[Options]\nFame=1\n", false, mrNo, false, false},
        HoldCase{"AllAnswered", "[Options]\nFame=1\nFameGrade=1\n", true, 0, false, true},
        HoldCase{"NoExport", "[Options]\nFameGrade=1\n", false, 0, false, true},
        HoldCase{"ZOutGradeRequired", "[Options]\nFame=1\nFameGrade=1\n", false, 0, true, false,
                 true},
        HoldCase{"ZOutContinueAnyway", "[Options]\nGemCor=1\n", false, mrYes, false, true, true},
        HoldCase{"ZOutCancelStops", "[Options]\nFame=1\n", false, mrNo, false, false, true},
        HoldCase{"ZOutAllAnswered", "[Options]\nGemCor=1\nGemCorGrade=1\n", true, 0, false, true,
                 true}),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

} // namespace
