// Tests of the operating-system layer's program starting: lookup with the .exe
// fallback, the calls that go through the starter seam, and the process starter
// running small scripts.
#include "platform/os/process_starter.h"
#include "platform/os/program_error.h"
#include "platform/os/program_lookup.h"
#include "platform/os/program_starter.h"
#include "platform/os/sleeper.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace tavro::os;

namespace {

// Records what the programs ask to start; puts itself in place while it lives.
class RecordingStarter : public ProgramStarter
{
public:
    struct Call
    {
        QString kind, program;
        QStringList arguments;
        QString workingDirectory;
        bool operator==(const Call&) const = default;
    };
    RecordingStarter()
        : m_previous(setProgramStarter(this))
    {}
    ~RecordingStarter() override { setProgramStarter(m_previous); }

    void startDetached(const QString& program, const QStringList& arguments) override
    {
        calls.append({"detached", program, arguments, {}});
    }
    void openWithDesktop(const QString& target) override { calls.append({"open", target, {}, {}}); }
    int runAndWait(const QString& program, const QStringList& arguments,
                   const QString& workingDirectory) override
    {
        calls.append({"wait", program, arguments, workingDirectory});
        return 3;
    }

    QList<Call> calls;

private:
    ProgramStarter* m_previous;
};

// Makes path the current directory while it lives.
class CurrentDirectory
{
public:
    explicit CurrentDirectory(const QString& path)
        : m_previous(QDir::currentPath())
    {
        EXPECT_TRUE(QDir::setCurrent(path));
    }
    ~CurrentDirectory() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

// Sets PATH while it lives.
class SearchPath
{
public:
    explicit SearchPath(const QString& path)
        : m_previous(qgetenv("PATH"))
    {
        qputenv("PATH", path.toLocal8Bit());
    }
    ~SearchPath() { qputenv("PATH", m_previous); }

private:
    QByteArray m_previous;
};

class ScriptDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath("bin")));
        ASSERT_TRUE(QDir().mkpath(dir.filePath("other")));
    }

    // A shell script that writes its arguments, one a line, to outFile.
    QString writeScript(const QString& relativePath, const QString& outFile, int exitCode = 0)
    {
        const QString path = dir.filePath(relativePath);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\npwd > '%1.cwd'\nfor a in \"$@\"; do printf '%s\\n' "
                               "\"$a\"; done > '%1.tmp'\n"
                               "mv '%1.tmp' '%1'\nexit %2\n")
                    .arg(outFile)
                    .arg(exitCode)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // The lines a detached script wrote, waiting at most 20 seconds for them.
    static QStringList waitForLines(const QString& outFile)
    {
        QDeadlineTimer deadline(20000);
        while (!QFile::exists(outFile) && !deadline.hasExpired()) {
            QThread::msleep(20);
        }
        QFile f(outFile);
        if (!f.open(QIODevice::ReadOnly)) {
            return {"<not written>"};
        }
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        lines.removeLast(); // after the last line end
        return lines;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ScriptDirTest, FindProgramTriesTheNameWithoutExeInEachPlace)
{
    const QString binCatlook = writeScript("bin/catlook", dir.filePath("x"));
    const QString otherCatlookExe = writeScript("other/catlook.exe", dir.filePath("x"));
    const QString otherScale = writeScript("other/scale", dir.filePath("x"));
    QFile plain(dir.filePath("bin/notes.exe"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString bin = dir.filePath("bin"), other = dir.filePath("other");

    struct Case
    {
        const char* name;
        QString program;
        QStringList dirs;
        QString found;
    };
    const Case cases[] = {
        {"without .exe in the first folder", "catlook.exe", {bin, other}, binCatlook},
        {"exact name wins within a folder", "catlook.exe", {other, bin}, otherCatlookExe},
        {"upper-case name", "SCALE.EXE", {other}, otherScale},
        {"later folder", "scale.exe", {bin, other}, otherScale},
        {"bare name", "scale", {other}, otherScale},
        {"relative path from the first folder", "other/scale.exe", {dir.path()}, otherScale},
        {"relative path from a later folder", "./scale.exe", {bin, other}, otherScale},
        {"relative path without folders", "other/scale.exe", {}, QString()},
        {"relative folder skipped", "scale.exe", {"other", other}, otherScale},
        {"absolute path", otherScale + ".exe", {}, otherScale},
        {"file that is not executable", "notes.exe", {bin}, QString()},
        {"PATH searched last", "sh", {bin}, QStringLiteral("/bin/sh")},
        {"missing", "nosuchprogram.exe", {bin, other}, QString()},
        {"empty", "", {bin}, QString()},
    };
    // Relative names must not resolve from here.
    const CurrentDirectory inTemp(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString found = findProgram(c.program, c.dirs);
        if (c.found == "/bin/sh") {
            EXPECT_TRUE(found.endsWith("/sh")) << found.toStdString();
        } else {
            EXPECT_EQ(found, c.found);
        }
    }
}

// The terminal runs in the shared store folder: whatever someone puts there under
// a program's name is never what runs.
TEST_F(ScriptDirTest, ProgramsInTheCurrentDirectoryAreNeverFound)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath("store")));
    const QString planted = dir.filePath("planted");
    writeScript("store/questions", planted);
    writeScript("store/questions.exe", planted);
    writeScript("store/report", planted);
    const QString real = writeScript("bin/questions", dir.filePath("x"));
    const CurrentDirectory inStore(dir.filePath("store"));

    struct Case
    {
        const char* name;
        QString path, program;
        QString found;
    };
    const Case cases[] = {
        {"PATH holds the real one", dir.filePath("bin"), "questions.exe", real},
        {"empty PATH entries mean nothing", ":" + dir.filePath("other") + ":", "questions.exe",
         QString()},
        {"a dot in PATH means nothing", ".:" + dir.filePath("other"), "questions.exe", QString()},
        {"relative PATH entries mean nothing", "store:../store", "report", QString()},
        {"explicit relative path", dir.filePath("other"), "./questions.exe", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SearchPath path(c.path);
        EXPECT_EQ(findProgram(c.program, {}), c.found);
    }
}

TEST_F(ScriptDirTest, StartedProgramsComeFromTheirOwnFolderOrPathNotTheCurrentOne)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath("store")));
    const QString planted = dir.filePath("planted");
    writeScript("store/kick", planted);
    writeScript("store/report", planted);
    const QString out = dir.filePath("kicked");
    writeScript("bin/kick", out);
    const CurrentDirectory inStore(dir.filePath("store"));
    // The scripts need mv from the system folders.
    const SearchPath path(dir.filePath("bin") + ":.::/usr/bin:/bin");
    ProcessStarter starter(dir.filePath("bin/no-opener"));

    starter.startDetached("kick.exe", {"1"});
    EXPECT_EQ(waitForLines(out), QStringList{"1"});
    EXPECT_THROW(starter.startDetached("report.exe", {}), EProgramError);
    EXPECT_THROW(starter.startDetached("./report", {}), EProgramError);
    EXPECT_THROW(starter.runAndWait("report", {}, {}), EProgramError);
    try {
        starter.openWithDesktop("report");
        ADD_FAILURE() << "a program in the current folder was opened";
    } catch (const EProgramError& e) {
        EXPECT_TRUE(e.Message().contains("current folder")) << e.what();
    }
    QThread::msleep(100); // what a wrongly started script would need to write
    EXPECT_FALSE(QFile::exists(planted));
}

TEST_F(ScriptDirTest, RunAndWaitTakesARelativeConfiguredFolderFromTheCurrentDirectory)
{
    const QString out = dir.filePath("catlook.out");
    writeScript("other/catlook", out, 4);
    const CurrentDirectory inTemp(dir.path());
    ProcessStarter starter;
    // The catalog lookup names the program inside its configured folder.
    EXPECT_EQ(starter.runAndWait("other/catlook.exe", {"ST1.ans"}, "other"), 4);
    EXPECT_EQ(waitForLines(out), QStringList{"ST1.ans"});
    EXPECT_EQ(starter.runAndWait("catlook.exe", {"ST2.ans"}, "other/"), 4);
    EXPECT_EQ(waitForLines(out), QStringList{"ST2.ans"});
}

TEST(ProgramStarterSeam, CallsReachTheCurrentStarterSplitAndUnchanged)
{
    RecordingStarter starter;
    WinExec(R"(questions.exe "S 01")");
    WinExec("  scale.exe OP1.SCL ");
    // A value from the store is one argument, whatever it holds.
    startProgram("questions.exe", {R"(S 01" ; rm -rf / $(x))"});
    ShellExecuteOpen("menu.pdf");
    EXPECT_EQ(runAndWait("catlook.exe", {"ST1.ans"}, "/srv/catalog"), 3);

    const QList<RecordingStarter::Call> expected = {
        {"detached", "questions.exe", {"S 01"}, {}},
        {"detached", "scale.exe", {"OP1.SCL"}, {}},
        {"detached", "questions.exe", {R"(S 01" ; rm -rf / $(x))"}, {}},
        {"open", "menu.pdf", {}, {}},
        {"wait", "catlook.exe", {"ST1.ans"}, "/srv/catalog"},
    };
    EXPECT_EQ(starter.calls, expected);
}

TEST(ProgramStarterSeam, EmptyCommandOrTargetIsAnError)
{
    RecordingStarter starter;
    EXPECT_THROW(WinExec("   "), EProgramError);
    EXPECT_THROW(WinExec(""), EProgramError);
    EXPECT_THROW(startProgram("", {"x"}), EProgramError);
    EXPECT_THROW(ShellExecuteOpen(" "), EProgramError);
    EXPECT_TRUE(starter.calls.isEmpty());
}

TEST_F(ScriptDirTest, StartDetachedPassesArgumentsWithoutAShell)
{
    const QString out = dir.filePath("args");
    writeScript("bin/kick", out);
    ProcessStarter starter;
    const QStringList args = {"a b", "$HOME", "x;rm -rf y", "'q'", ""};
    starter.startDetached(dir.filePath("bin/kick.exe"), args);
    EXPECT_EQ(waitForLines(out), args);
}

TEST_F(ScriptDirTest, RunAndWaitLooksInTheWorkingFolderRunsThereAndReturnsTheExitCode)
{
    const QString out = dir.filePath("catlook.out");
    writeScript("other/catlook", out, 7);
    ProcessStarter starter;
    EXPECT_EQ(starter.runAndWait("catlook.exe", {"ST1.ans"}, dir.filePath("other")), 7);
    // Finished means written: no waiting here.
    EXPECT_EQ(waitForLines(out), QStringList{"ST1.ans"});
    EXPECT_EQ(waitForLines(out + ".cwd"), QStringList{QDir(dir.filePath("other")).canonicalPath()});
}

TEST_F(ScriptDirTest, ProgramsThatCannotStartRaiseProgramErrors)
{
    ProcessStarter starter;
    struct Case
    {
        const char* name;
        std::function<void()> call;
        QString inMessage;
    };
    const Case cases[] = {
        {"detached, not found", [&] { starter.startDetached("nosuchprogram.exe", {}); },
         "nosuchprogram.exe"},
        {"waiting, not found", [&] { starter.runAndWait("nosuch.exe", {}, dir.path()); },
         "nosuch.exe"},
        {"waiting, missing folder", [&] { starter.runAndWait("sh", {}, dir.filePath("gone")); },
         "gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const EProgramError& e) {
            EXPECT_TRUE(e.Message().contains(c.inMessage)) << e.what();
        }
    }
}

TEST_F(ScriptDirTest, OpenHandsDocumentsAndUrlsToTheOpenerAsOneArgument)
{
    const QString out = dir.filePath("opened");
    const QString opener = writeScript("bin/opener", out);
    const QString document = dir.filePath("Lunch Menu.pdf");
    QFile f(document);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    ProcessStarter starter(opener);
    starter.openWithDesktop(document);
    EXPECT_EQ(waitForLines(out), QStringList{document});

    QFile::remove(out);
    starter.openWithDesktop("https://example.com/a b");
    EXPECT_EQ(waitForLines(out), QStringList{"https://example.com/a b"});
}

TEST_F(ScriptDirTest, OpenStartsARunnableProgramItself)
{
    const QString out = dir.filePath("ran");
    writeScript("bin/report", out);
    ProcessStarter starter(dir.filePath("bin/no-opener"));
    starter.openWithDesktop(dir.filePath("bin/report.exe"));
    EXPECT_EQ(waitForLines(out), QStringList{});
    EXPECT_TRUE(QFile::exists(out));
}

TEST_F(ScriptDirTest, OpenReportsMissingTargetsAndAMissingOpener)
{
    const QString document = dir.filePath("menu.pdf");
    QFile f(document);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ProcessStarter starter(dir.filePath("bin/no-opener"));
    try {
        starter.openWithDesktop(dir.filePath("missing.pdf"));
        ADD_FAILURE() << "no error for a missing document";
    } catch (const EProgramError& e) {
        EXPECT_TRUE(e.Message().contains("missing.pdf")) << e.what();
    }
    try {
        starter.openWithDesktop(document);
        ADD_FAILURE() << "no error without an opener";
    } catch (const EProgramError& e) {
        EXPECT_TRUE(e.Message().contains("no-opener")) << e.what();
    }
}

TEST(Sleep, GoesThroughTheCurrentSleeper)
{
    struct CountingSleeper : Sleeper
    {
        QList<int> waits;
        void sleep(int ms) override { waits.append(ms); }
    } counting;
    Sleeper* previous = setSleeper(&counting);
    Sleep(500);
    Sleep(0);
    Sleep(-5);
    Sleep(10);
    setSleeper(previous);
    EXPECT_EQ(counting.waits, (QList<int>{500, 10}));
}
