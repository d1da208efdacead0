// Tests of the weighing step: the scale file named after the operator, deleted
// before the reader starts, polled until the reader has written it, the weight
// read, the errors reported, and the tare. The reader is a scripted starter and
// the polls a scripted sleeper, so "late" is a poll count, not a time.
#include "terminal/sale/weighing.h"

#include "platform/os/program_error.h"
#include "platform/os/program_starter.h"
#include "platform/os/sleeper.h"
#include "terminal/sale/sale_steps.h"
#include "tests/support/terminal/core/scripted_sale_screen.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace tavro::terminal;

// Replaces any earlier content; empty bytes leave an existing but empty file. The file closes when
// the function ends, so the content is on disk before the caller goes on. A failed open returns
// from here only and does not stop the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// What the scripted reader writes, and when: at its start, or at a poll (the
// sleep after the n-th poll that found nothing), first empty when asked.
struct ReaderScript
{
    std::optional<QByteArray> text; // none: writes nothing
    int atPoll = 0;                 // 0: when it is started
    bool emptyFirst = false;
    bool fails = false; // the program cannot be started
};

// Stands in for both the program starter and the sleeper, because the script ties them together: a
// start or a given sleep is what makes the file appear. Sleeps return at once, so ten polls cost
// no real time.
class ScriptedReader : public tavro::os::ProgramStarter, public tavro::os::Sleeper
{
public:
    // Installs itself in both places and keeps what was there. Readers must be destroyed in the
    // reverse of the order they were made in, or an older one would be put back wrongly.
    explicit ScriptedReader(ReaderScript script)
        : m_script(std::move(script))
        , m_previousStarter(tavro::os::setProgramStarter(this))
        , m_previousSleeper(tavro::os::setSleeper(this))
    {}
    // Without this the process-wide pointers would still name a destroyed reader when the next
    // test runs.
    ~ScriptedReader() override
    {
        tavro::os::setProgramStarter(m_previousStarter);
        tavro::os::setSleeper(m_previousSleeper);
    }

    void startDetached(const QString& program, const QStringList& arguments) override
    {
        started << program + QLatin1Char(' ') + arguments.join(QLatin1Char('|'));
        // Looked up before anything is written, so it tells whether the caller had removed the old
        // file by then.
        fileLeftAtStart = QFile::exists(arguments.value(0));
        if (m_script.fails)
            throw tavro::os::EProgramError(QStringLiteral("No program scale.exe"));
        m_file = arguments.value(0);
        // An empty file now and the text at a later poll imitate a reader that has created its
        // file but not yet filled it.
        if (m_script.emptyFirst)
            writeFile(m_file, {});
        if (m_script.text && m_script.atPoll == 0)
            writeFile(m_file, *m_script.text);
    }
    void openWithDesktop(const QString&) override {}
    int runAndWait(const QString&, const QStringList&, const QString&) override { return 0; }
    void sleep(int milliseconds) override
    {
        // The wait is added before the comparison, so the size is the number of the current sleep.
        // With atPoll 3 the file appears during the third sleep and the fourth look finds it.
        waits << milliseconds;
        if (m_script.text && m_script.atPoll == waits.size())
            writeFile(m_file, *m_script.text);
    }

    QStringList started;
    bool fileLeftAtStart = false;
    QList<int> waits;

private:
    ReaderScript m_script;
    QString m_file;
    tavro::os::ProgramStarter* m_previousStarter;
    tavro::os::Sleeper* m_previousSleeper;
};

// The scale file has a relative name, so each test works inside a temporary directory. The current
// directory belongs to the whole process, which is why it is put back afterwards.
class WeighingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousDir = QDir::currentPath();
        workDir = fx.store().tempPath(QStringLiteral("work"));
        QDir().mkpath(workDir);
        QDir::setCurrent(workDir);
        // The operator's code OP1 gives the file name OP1.SCL that the tests expect.
        fx.core().context().acceptOperator({QStringLiteral("OP1"), QString(), 1});
    }
    void TearDown() override { QDir::setCurrent(previousDir); }
    void useScale(bool on)
    {
        // Changes one member of a copy and puts the whole value back, so the other settings stay.
        // When on, the operator is first asked to place the item; when off, only errors reach the
        // screen.
        TerminalSettings settings = fx.core().settings();
        settings.UseScale = on;
        fx.core().setSettings(settings);
    }
    QStringList shown() { return fx.screen().shown; }

    tavro::test::CoreFixture fx;
    QString previousDir;
    QString workDir;
};

const char* const notFound = "Scale Error: Scale file not found OP1.SCL";

// There are ten looks, each followed by a sleep of 500 ms if it found nothing. A file written in
// the ninth sleep is seen by the tenth look; one written in the tenth sleep comes too late,
// although it is there by then.
TEST_F(WeighingTest, TheReaderIsPolledUntilItHasWrittenTheWeight)
{
    const struct
    {
        const char* name;
        ReaderScript script;
        // A failed reading gives 0. So does a reading of 0, which is reported as an error, while
        // -0.5 passes through without a message.
        double quantity;
        // A file with any content ends the polling, even if it holds no number, so the error cases
        // with text have no waits. Only the first line is read: 1.5 on the second line is not
        // used.
        int waits;
        const char* message; // nullptr: none
    } cases[] = {
        {"OnTime", {QByteArray("1.25\r\n")}, 1.25, 0, nullptr},
        {"Late", {QByteArray("  2.5  \r\n"), 3}, 2.5, 3, nullptr},
        {"EmptyFirstIsNotReadyYet", {QByteArray("0.75\r\n"), 2, true}, 0.75, 2, nullptr},
        {"OnTheLastPoll", {QByteArray("3\r\n"), 9}, 3, 9, nullptr},
        {"TooLate", {QByteArray("3\r\n"), 10}, 0, 10, notFound},
        {"NeverWritten", {std::nullopt}, 0, 10, notFound},
        {"StaysEmpty", {std::nullopt, 0, true}, 0, 10, notFound},
        {"NotANumber",
         {QByteArray("ERR\r\n")},
         0,
         0,
         "Scale Error: Error reading scale. Scale file contained ERR"},
        {"BlankFirstLine",
         {QByteArray("\r\n1.5\r\n")},
         0,
         0,
         "Scale Error: Error reading scale. Scale file contained "},
        {"Zero",
         {QByteArray("0\r\n")},
         0,
         0,
         "Scale Error: Error reading scale. Scale file contained 0"},
        {"NegativeReading", {QByteArray("-0.5\r\n")}, -0.5, 0, nullptr},
    };
    useScale(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx.screen().shown.clear();
        // Removes what the previous case left, so that each case starts alike whatever WeighLine
        // itself deletes.
        QFile::remove(QStringLiteral("OP1.SCL"));
        ScriptedReader reader(c.script);
        EXPECT_DOUBLE_EQ(WeighLine(fx.core(), QStringLiteral("#LB"), 0, 1), c.quantity);
        EXPECT_EQ(reader.started, QStringList{QStringLiteral("scale.exe OP1.SCL")});
        EXPECT_EQ(reader.waits.size(), c.waits);
        for (int wait : reader.waits)
            EXPECT_EQ(wait, 500);
        EXPECT_EQ(shown(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
    }
}

TEST_F(WeighingTest, TheLastWeighingsFileGoesBeforeTheReaderStarts)
{
    useScale(true);
    writeFile(QStringLiteral("OP1.SCL"), "9.99\r\n");
    // The new weight arrives with the first sleep, so the first look must find nothing. Had the
    // old file stayed, that look would have returned 9.99.
    ScriptedReader reader({QByteArray("1.10\r\n"), 1});
    EXPECT_DOUBLE_EQ(WeighLine(fx.core(), QStringLiteral("#LB"), 0, 1), 1.10);
    EXPECT_FALSE(reader.fileLeftAtStart);
    EXPECT_EQ(shown(), QStringList{QStringLiteral(
                           "Weigh Item: Place item on scale to be weighed, then click OK")});
    // The reader's file stays until the next weighing.
    EXPECT_TRUE(QFile::exists(QStringLiteral("OP1.SCL")));
}

TEST_F(WeighingTest, NothingIsWeighedThatIsNoWeighedItemOrAReturn)
{
    useScale(true);
    ScriptedReader reader({QByteArray("1.25\r\n")});
    // The quantity passed in comes back unchanged: 3 for a unit that is not weighed, and the
    // negative ones for returns, even with a tare of 0.5. The reader would have supplied 1.25 had
    // it been started.
    EXPECT_DOUBLE_EQ(WeighLine(fx.core(), QStringLiteral("EA"), 0.5, 3), 3);
    EXPECT_DOUBLE_EQ(WeighLine(fx.core(), QStringLiteral("#LB"), 0, -1), -1);
    EXPECT_DOUBLE_EQ(WeighLine(fx.core(), QStringLiteral("##L"), 0.5, -2), -2);
    EXPECT_TRUE(reader.started.isEmpty());
    EXPECT_TRUE(shown().isEmpty());
}

// The tare is subtracted from the reading: 1.25 less 0.05 sells 1.20. Equal weights give 0 without
// a message; 0.03 less 0.05 would be negative, so it becomes 0 and the operator is told.
TEST_F(WeighingTest, ATaredItemLosesItsTareAndNeverGoesBelowNothing)
{
    const struct
    {
        const char* name;
        QByteArray reading;
        double tare;
        double quantity;
        bool tooHeavy;
    } cases[] = {
        {"Tared", "1.25", 0.05, 1.20, false},
        {"TareEqualsWeight", "0.05", 0.05, 0, false},
        {"TareAboveWeight", "0.03", 0.05, 0, true},
        {"NoTare", "1.25", 0, 1.25, false},
    };
    useScale(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx.screen().shown.clear();
        ScriptedReader reader({c.reading});
        // The subtraction is not exact in binary, so the result is compared within a small
        // tolerance.
        EXPECT_NEAR(WeighLine(fx.core(), QStringLiteral("##L"), c.tare, 1), c.quantity, 1e-9);
        EXPECT_EQ(shown(), c.tooHeavy ? QStringList{QStringLiteral(
                               "Scale Error: The tare weight of this item is more "
                               "than its weight on the scale. The item is sold with "
                               "a weight of 0.")}
                                      : QStringList{});
    }
    // A failed reading stays 0 and gets no tare message on top of its own.
    fx.screen().shown.clear();
    // The last case left 1.25 in OP1.SCL. This reader writes nothing, so the 0 below also depends
    // on that file being deleted first.
    ScriptedReader reader({std::nullopt});
    EXPECT_DOUBLE_EQ(WeighLine(fx.core(), QStringLiteral("##L"), 0.05, 1), 0);
    EXPECT_EQ(shown(), QStringList{QString::fromLatin1(notFound)});
}

TEST_F(WeighingTest, AReaderThatCannotStartIsReportedWithoutPolling)
{
    useScale(false);
    // The last value makes the start fail. The exception does not leave WeighLine: its text is
    // added to the message and the weight is 0.
    ScriptedReader reader({std::nullopt, 0, false, true});
    EXPECT_DOUBLE_EQ(WeighLine(fx.core(), QStringLiteral("#LB"), 0, 1), 0);
    EXPECT_TRUE(reader.waits.isEmpty());
    EXPECT_EQ(shown(), QStringList{QStringLiteral(
                           "Scale Error: The scale reader could not be started. No program "
                           "scale.exe")});
}

// A code with a slash, a backslash or two dots in a row gives an empty file name, even with the
// dots in the middle as in x..y. A blank inside the code is allowed, and an empty code has no file
// either.
TEST_F(WeighingTest, AnOperatorCodeThatCouldNameAnotherFileIsNotUsed)
{
    const struct
    {
        const char* code;
        const char* file;
    } cases[] = {{"OP1", "OP1.SCL"}, {"A B", "A B.SCL"}, {"", ""},   {"../x", ""},
                 {"a/b", ""},        {"a\\b", ""},       {"..", ""}, {"x..y", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(scaleFileName(QString::fromLatin1(c.code)), QString::fromLatin1(c.file));
    }
    useScale(false);
    // This file lies above the working directory, where the code would lead. Weighing deletes the
    // old scale file before the start, so the file still being there afterwards shows that the
    // code was refused before that step.
    writeFile(QStringLiteral("../kept.SCL"), "1");
    fx.core().context().clearOperator();
    fx.core().context().acceptOperator({QStringLiteral("../kept"), QString(), 1});
    ScriptedReader reader({QByteArray("1.25\r\n")});
    EXPECT_DOUBLE_EQ(WeighLine(fx.core(), QStringLiteral("#LB"), 0, 1), 0);
    EXPECT_TRUE(reader.started.isEmpty());
    EXPECT_TRUE(QFile::exists(QStringLiteral("../kept.SCL")));
    EXPECT_EQ(shown(),
              QStringList{QStringLiteral(
                  "Scale Error: The operator code \"../kept\" cannot name a scale file.")});
}

// The mark has to be the very first character, so " #" is not weighed. A second mark adds the
// tare: "##" is tared, while "#LB" is weighed without one.
TEST(WeighingRules, UnitsAndReadings)
{
    EXPECT_TRUE(weighedUnit(QStringLiteral("#")));
    EXPECT_TRUE(weighedUnit(QStringLiteral("##L")));
    EXPECT_FALSE(weighedUnit(QStringLiteral(" #")));
    EXPECT_FALSE(taredUnit(QStringLiteral("#LB")));
    EXPECT_TRUE(taredUnit(QStringLiteral("##")));
    const struct
    {
        const char* line;
        double weight;
    } readings[] = {{"1.25", 1.25}, {"abc", 0}, {"", 0}, {"1,25", 0}, {"-2", -2}, {"3", 3}};
    // Text that is no number gives 0, and so does 1,25, because a comma is not taken as a decimal
    // point. WeighLine reports such a 0 as a reading error, so the two results need no telling
    // apart.
    for (const auto& r : readings) {
        SCOPED_TRACE(r.line);
        EXPECT_DOUBLE_EQ(scaleWeight(QString::fromLatin1(r.line)), r.weight);
    }
}

} // namespace
