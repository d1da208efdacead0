// Tests of the sale screen's small functions: the wildcard comparison on its own,
// and the operator change, deleted-sale purge, quantity prompt, about box,
// dine-in question and catalog lookup through the real forms on a fresh store.
#include "terminal/sale/wildcard.h"
#include "terminal/tillbrookunit.h"

#include "platform/db/tbtable.h"
#include "platform/os/program_starter.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/label.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/tillbrookdm.h"
#include "terminal/twabout.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/terminal/terminal_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tavro::test;

namespace {

// Caption that expectMessage requires on each message box it waits for.
const QString kMessage = QStringLiteral("TavroPOS Message");
const QString kSaleStarted
    = QStringLiteral("There is a sale started.  You can not perform this function at this time.");

// --- the wildcard comparison ---

struct WildcardCase
{
    const char* name;
    // The text and the pattern are not interchangeable: a question mark is a wildcard only in the
    // pattern.
    const char* s;
    const char* pattern;
    bool matches;
};

class MatchWildcardTest : public ::testing::TestWithParam<WildcardCase>
{
};

// The text goes in first and the pattern second, and the result must equal the expected flag
// exactly.
TEST_P(MatchWildcardTest, ComparesTheCommonLength)
{
    const WildcardCase& c = GetParam();
    EXPECT_EQ(
        tavro::terminal::matchWildcard(QString::fromLatin1(c.s), QString::fromLatin1(c.pattern)),
        c.matches);
}

// Only the length that both strings share is compared, so ABC against AB looks at A and B and
// matches. An empty string on either side is a mismatch, although no character differs. The last
// row swaps the roles: a question mark in the text is an ordinary character and differs from A.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchWildcardTest,
    ::testing::Values(WildcardCase{"EmptyText", "", "?", false},
                      WildcardCase{"EmptyPattern", "A", "", false},
                      WildcardCase{"BothEmpty", "", "", false},
                      WildcardCase{"QuestionMarkMatchesAny", "A1", "A?", true},
                      WildcardCase{"CaseCounts", "a", "A", false},
                      WildcardCase{"LongerTextIsCutToPattern", "ABC", "AB", true},
                      WildcardCase{"LongerPatternIsCutToText", "AB", "ABC", true},
                      WildcardCase{"DifferenceInsideCommonLength", "ABD", "ABC", false},
                      WildcardCase{"AllWildcards", "XYZ", "???", true},
                      WildcardCase{"QuestionMarkInTextIsPlain", "?", "A", false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- functions of the running terminal ---

class SmallFunctionsTest : public ::testing::Test
{
protected:
    // Each test calls this itself instead of SetUp, so that it can store its rows and choose its
    // ini text first. The ini file must be written before the terminal starts, since the settings
    // are read from it.
    void start(const QString& ini = QString())
    {
        fixture.writeIni(ini);
        fixture.startTerminal();
    }
    // Call it before the function that shows the message: the dialog is modal, so the answer must
    // already be waiting when it opens. Text and caption are both checked.
    void expectMessage(const QString& text)
    {
        fixture.host()
            .expectForm(QStringLiteral("TwMessageOk"), mrOk)
            .withText(text)
            .withCaption(kMessage);
    }
    // Counts through a table object of its own, so a filter left on the data module's table cannot
    // hide rows from the count.
    int rows(const QString& table)
    {
        TtbTable t;
        t.setTableName(table);
        t.Open();
        return t.RecordCount();
    }
    void startSaleOn(double tran) { tavro::test::runSale(tran, "S1"); }
    // Refreshes first, so the value comes from the store and not from an older record buffer.
    QString dineIn()
    {
        dm->tbkrcshead->Refresh();
        return dm->tbkrcshead->FieldByName("HD_DINE_IN").AsString();
    }

    TerminalFixture fixture;
};

// Starts from an operator of level 5 with readable text in the edit, so that each reset can be
// seen: the level drops to 0, the code and the edit are emptied, and the edit hides its input
// again. No dialog may appear.
TEST_F(SmallFunctionsTest, ChangeOperatorAsksForTheNextOperator)
{
    start();
    tavro::test::acceptOperator("OP1", 5);
    Form1->eOper->setPasswordChar(QChar());
    Form1->eOper->setText(QStringLiteral("OP1"));
    Form1->ChangeOperator();
    EXPECT_EQ(Form1->Context().OperatorLevel(), 0);
    EXPECT_TRUE(Form1->Context().Operator().code.isEmpty());
    EXPECT_FALSE(Form1->Context().OperatorValid());
    EXPECT_TRUE(Form1->eOper->Text().isEmpty());
    EXPECT_EQ(Form1->eOper->PasswordChar(), QLatin1Char('*'));
    EXPECT_TRUE(fixture.host().shown().isEmpty());
}

// The running sale is itself of type D, the type the purge removes. A purge that went ahead would
// therefore take the header, and the count of 1 at the end shows that it did not. The operator and
// the text in the edit must survive as well.
TEST_F(SmallFunctionsTest, ChangeOperatorAndPurgeAreRefusedDuringASale)
{
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 7}, {"HD_TYPE", "D"}});
    fixture.addRow("KRMNMENU", {{"FUNC", "CO"}, {"SEC", 0}});
    fixture.addRow("KRMNMENU", {{"FUNC", "CD"}, {"SEC", 0}});
    start();
    tavro::test::acceptOperator("OP1");
    Form1->eOper->setText(QStringLiteral("OP1"));
    startSaleOn(7);
    // One expectation is queued for each function, directly before the call that is to meet it.
    expectMessage(kSaleStarted);
    Form1->RunFunction("CO");
    expectMessage(kSaleStarted);
    Form1->RunFunction("CD");
    fixture.host().verify();
    EXPECT_TRUE(Form1->Context().OperatorValid());
    EXPECT_EQ(Form1->eOper->Text(), QStringLiteral("OP1"));
    EXPECT_EQ(rows("KRCSHEAD"), 1);
}

TEST_F(SmallFunctionsTest, ClearDeletedSalesRemovesDeletedSalesWithTheirLines)
{
    // Sales 1 and 3 are of type D and sale 2 is of type S. Each has three lines, so of 3 headers
    // and 9 lines the purge must leave 1 and 3.
    for (int tran : {1, 2, 3}) {
        const char* type = tran == 2 ? "S" : "D";
        fixture.addRow("KRCSHEAD", {{"HD_TRAN", tran}, {"HD_TYPE", type}});
        for (int line = 1; line <= 3; ++line)
            fixture.addRow("KRCSBODY", {{"BD_TRAN", tran}, {"BD_REF", line * 5}});
    }
    // This serial belongs to sale 1, which is purged, so the row would be lost if serials were
    // removed along with the lines.
    fixture.addRow("KRCSSERL", {{"SERL_TRAN", 1}});
    start();
    expectMessage(QStringLiteral("Operation is complete."));
    Form1->ClearDeletedSales();
    fixture.host().verify();

    EXPECT_EQ(rows("KRCSHEAD"), 1);
    EXPECT_EQ(rows("KRCSBODY"), 3);
    EXPECT_EQ(rows("KRCSSERL"), 1); // sold serials stay
    // The sale screen shares this table. A filter left on it would hide the other sales from
    // whatever uses it next.
    EXPECT_FALSE(dm->tbkrcshead->Filtered());
    EXPECT_TRUE(dm->tbkrcshead->Filter().isEmpty());
    TtbTable body;
    body.setTableName("KRCSBODY");
    body.Open();
    // The count alone would also be right if the wrong lines had stayed, so each remaining line is
    // checked to belong to sale 2.
    for (body.First(); !body.Eof(); body.Next())
        EXPECT_EQ(body.FieldByName("BD_TRAN").AsInteger(), 2);
}

// With nothing to delete, the purge still ends in its message and must still take its filter off.
// The last check counts through the shared table itself, where a leftover filter would hide sale
// 5.
TEST_F(SmallFunctionsTest, ClearDeletedSalesWithNoneLeavesTheHeadersUnfiltered)
{
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 5}, {"HD_TYPE", "S"}});
    start();
    expectMessage(QStringLiteral("Operation is complete."));
    Form1->ClearDeletedSales();
    fixture.host().verify();
    EXPECT_EQ(rows("KRCSHEAD"), 1);
    EXPECT_FALSE(dm->tbkrcshead->Filtered());
    EXPECT_EQ(dm->tbkrcshead->RecordCount(), 1);
}

// The entered number is stored in its shortest form, so 2.50 becomes 2.5, while cancelling leaves
// the 1.00 that was in the box.
TEST_F(SmallFunctionsTest, QuantityPromptTakesANumberOrFallsBack)
{
    start();
    struct Case
    {
        const char* name;
        const char* typed; // nullptr: cancelled
        const char* quantity;
    };
    const Case cases[] = {
        {"number in shortest form", "2.50", "2.5"},
        {"cancelled keeps the box", nullptr, "1.00"},
        {"whole number", "3", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box starts at 9 when a number is typed, so the typed number must really replace it.
        // For the cancelled case it starts at the 1.00 that is expected afterwards.
        Form1->eQuan->setText(c.typed ? QStringLiteral("9") : QStringLiteral("1.00"));
        fixture.host()
            .expectForm(QStringLiteral("TwTouchpad"),
                        [&c](TForm& f) {
                            // Cancel closes the prompt, so this branch must leave before the value
                            // is typed and OK is pressed.
                            if (!c.typed) {
                                clickButton(f, QStringLiteral("bPadCancel"));
                                return;
                            }
                            setText(f, QStringLiteral("eValue"), QString::fromLatin1(c.typed));
                            clickButton(f, QStringLiteral("bOK"));
                        })
            .withCaption(QStringLiteral("Enter the quantity for the item"));
        Form1->QuantityPrompt();
        // Verified within each round, so a prompt that failed to open is reported under its own
        // case.
        fixture.host().verify();
        EXPECT_EQ(Form1->eQuan->Text(), QString::fromLatin1(c.quantity));
    }
}

TEST_F(SmallFunctionsTest, QuantityPromptIsOffWithNoQuantity)
{
    start();
    // Read again from the open ini file, so a change made after start-up counts.
    Form1->IniFile->WriteBool(QStringLiteral("Options"), QStringLiteral("NoQuantity"), true);
    // No form is expected here, so the prompt must return without opening one and leave the
    // quantity as it was at start-up.
    Form1->QuantityPrompt();
    EXPECT_TRUE(fixture.host().shown().isEmpty());
    EXPECT_EQ(Form1->eQuan->Text(), QStringLiteral("1.00"));
}

TEST_F(SmallFunctionsTest, AboutBoxListsTheHardware)
{
    // Only some of the hardware keys are given. The expected lines are built from Settings(), so
    // the other entries are compared with whatever the terminal holds for them.
    start(QStringLiteral("[Hardware]\nPrinterName=Front\nCashDrawerPort=/dev/ttyS0\n"
                         "CashDrawerCMD=27,112\nPoleDisplayPort=NONE\nPrinter2=Kitchen\n"));
    fixture.host().expectForm(
        QStringLiteral("TwAbout"),
        [](TForm& f) {
            // The cast gives access to the label and memo members of the form. It relies on the
            // expectation accepting only a TwAbout.
            auto& about = static_cast<TwAbout&>(f);
            EXPECT_EQ(about.lDataPath->Caption(), Form1->DataPath);
            QStringList lines;
            for (int i = 0; i < about.Memo1->Lines()->Count(); ++i)
                lines << (*about.Memo1->Lines())[i];
            // The printers are numbered from 1 on the screen but from 0 in RemotePrinters, so
            // Printer 1 is entry 0. Four lines and five printers make the 9 lines counted at the
            // end.
            EXPECT_EQ(lines, (QStringList{"Printer Name: " + Form1->Settings().PrinterName,
                                          "Cash Drawer Port: " + Form1->Settings().CashDrawerPort,
                                          "Cash Drawer Command: " + Form1->Settings().CashDrawerCMD,
                                          "Pole Display: " + Form1->Settings().PoleDisplayPort,
                                          "Printer 1: " + Form1->Settings().RemotePrinters[0],
                                          "Printer 2: " + Form1->Settings().RemotePrinters[1],
                                          "Printer 3: " + Form1->Settings().RemotePrinters[2],
                                          "Printer 4: " + Form1->Settings().RemotePrinters[3],
                                          "Printer 5: " + Form1->Settings().RemotePrinters[4]}));
        },
        mrOk);
    Form1->HardwareInfo();
    // The second display goes through the other function. If it appended to the memo, the count
    // would be 18 instead of 9.
    fixture.host().expectForm(QStringLiteral("TwAbout"), mrOk);
    Form1->ShowAbout(); // the memo is cleared first, not appended to
    fixture.host().verify();
    EXPECT_EQ(wAbout->Memo1->Lines()->Count(), 9);
}

// Mode 1 asks, and Yes means carry out while No means dine in. Modes 2 and 3 set carry out and
// dine in directly.
TEST_F(SmallFunctionsTest, DineInCarryOutRecordsTheModeGiven)
{
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 12}, {"HD_TYPE", "S"}});
    start();
    startSaleOn(12);
    struct Case
    {
        const char* name;
        int mode;
        int answer; // 0: not asked
        const char* flag;
        const char* line;
    };
    // The flags alternate between C and D, so every case has to change what the case before it
    // stored.
    const Case cases[] = {
        {"carry out without asking", 2, 0, "C", "* * * Carry Out * * *"},
        {"dine in without asking", 3, 0, "D", "Dine In"},
        {"asked, carry out", 1, mrYes, "C", "* * * Carry Out * * *"},
        {"asked, dine in", 1, mrNo, "D", "Dine In"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The question is expected only where the case has an answer. For modes 2 and 3 nothing is
        // queued to answer it.
        if (c.answer)
            fixture.host().expectForm(QStringLiteral("TwMessageYesNo"), c.answer);
        Form1->DineInCarryOut(c.mode);
        fixture.host().verify();
        EXPECT_EQ(dineIn(), QString::fromLatin1(c.flag));
        // Each call adds to the same receipt, so the lines are looked up from its end: the text
        // centred on 40 columns, then one empty line.
        const TStrings& receipt = *Form1->RichEdit1->Lines();
        ASSERT_GE(receipt.Count(), 2);
        EXPECT_EQ(receipt[receipt.Count() - 2], Form1->CenterText(QString::fromLatin1(c.line), 40));
        EXPECT_TRUE(receipt[receipt.Count() - 1].isEmpty());
    }
}

// The stored flag Y is neither of the two values the function writes, so any write would show. The
// first call has a current record but no running sale, and the second has a running sale but mode
// 0.
TEST_F(SmallFunctionsTest, DineInCarryOutDoesNothingWithoutARunningSaleOrMode)
{
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 12}, {"HD_TYPE", "S"}, {"HD_DINE_IN", "Y"}});
    start();
    dm->tbkrcshead->First();
    // Taken before both calls, so a receipt line added by either of them is noticed.
    const int lines = Form1->RichEdit1->Lines()->Count();
    Form1->DineInCarryOut(2); // the last sale shown must not change
    startSaleOn(12);
    Form1->DineInCarryOut(0);
    EXPECT_TRUE(fixture.host().shown().isEmpty());
    EXPECT_EQ(dineIn(), QStringLiteral("Y"));
    EXPECT_EQ(Form1->RichEdit1->Lines()->Count(), lines);
}

// Records the programs it is asked to start, and finishes them at once.
class RecordingStarter : public tavro::os::ProgramStarter
{
public:
    struct Run
    {
        QString program;
        QStringList arguments;
        QString workingDirectory;
        // Noted at the moment of the run, because a check after the lookup could not tell when the
        // file was deleted.
        bool answerFileExisted = false;
    };
    // The lookup must wait for the program, so a detached start or one through the desktop fails
    // the test.
    void startDetached(const QString&, const QStringList&) override { ADD_FAILURE(); }
    void openWithDesktop(const QString&) override { ADD_FAILURE(); }
    int runAndWait(const QString& program, const QStringList& arguments,
                   const QString& workingDirectory) override
    {
        // The first argument is taken as the path of the answer file. The check for an empty list
        // comes first, since first() needs at least one entry.
        runs.append({program, arguments, workingDirectory,
                     !arguments.isEmpty() && QFile::exists(arguments.first())});
        // Reports success at once without writing an answer file.
        return 0;
    }
    QList<Run> runs;
};

class CatalogLookupTest : public SmallFunctionsTest
{
protected:
    // Puts the recorder in place of the program starter before the test body runs, so that no real
    // program is started.
    void SetUp() override { m_previous = tavro::os::setProgramStarter(&starter); }
    // The recorder is a member and is destroyed with the test, so the earlier starter must be back
    // in place before that.
    void TearDown() override { tavro::os::setProgramStarter(m_previous); }

    RecordingStarter starter;

private:
    tavro::os::ProgramStarter* m_previous = nullptr;
};

TEST_F(CatalogLookupTest, RunsTheCatalogProgramWithTheStationsAnswerFile)
{
    // The blank in the folder name shows whether the path reaches the program as one argument or
    // is split in two.
    const QString folder = fixture.store().tempPath(QStringLiteral("catalog folder"));
    QDir().mkpath(folder);
    const QString answer = folder + QStringLiteral("/ST1.ans");
    // An answer file left from an earlier run. It must exist beforehand, or the check that it was
    // deleted would prove nothing.
    QFile stale(answer);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    fixture.addRow("KRCSSTAT", {{"CODE", "ST1"}});
    start(QStringLiteral("[Options]\nCatalogPath=%1/\n").arg(folder));
    // The station code gives the answer file its name, so ST1 leads to ST1.ans in the catalog
    // folder.
    Form1->Context().acceptStation("ST1", 1);
    fixture.host().expectMessage(QStringLiteral("ok"));
    Form1->CatalogLookup();
    fixture.host().verify();
    ASSERT_EQ(starter.runs.size(), 1);
    const RecordingStarter::Run& run = starter.runs.first();
    // Both sides are cleaned because the configured path ends in a slash, and a doubled separator
    // should not count as a difference.
    EXPECT_EQ(QDir::cleanPath(run.program), QDir::cleanPath(folder + "/catlook.exe"));
    EXPECT_EQ(run.arguments.size(), 1); // one argument, blanks in the path included
    EXPECT_EQ(QDir::cleanPath(run.arguments.value(0)), QDir::cleanPath(answer));
    EXPECT_EQ(QDir::cleanPath(run.workingDirectory), QDir::cleanPath(folder));
    EXPECT_FALSE(run.answerFileExisted); // deleted before the program starts
}

// With no CatalogPath in the ini file, the program, its working directory and the answer file all
// lie in the folder of the terminal's own program file.
TEST_F(CatalogLookupTest, WithoutACatalogPathTheProgramsFolderIsUsed)
{
    fixture.addRow("KRCSSTAT", {{"CODE", "ST2"}});
    start();
    Form1->Context().acceptStation("ST2", 1);
    fixture.host().expectMessage(QStringLiteral("ok"));
    Form1->CatalogLookup();
    ASSERT_EQ(starter.runs.size(), 1);
    const QString programFolder = QFileInfo(fixture.programFile()).absolutePath();
    EXPECT_EQ(QDir::cleanPath(starter.runs.first().workingDirectory), programFolder);
    EXPECT_EQ(QDir::cleanPath(starter.runs.first().program), programFolder + "/catlook.exe");
    EXPECT_EQ(QDir::cleanPath(starter.runs.first().arguments.value(0)), programFolder + "/ST2.ans");
}

} // namespace

namespace {

// A lookup deletes the old answer file first, so a station code used unchecked as a file name
// could delete a file elsewhere. Each code here must end in a message, with no program started.
TEST_F(CatalogLookupTest, AStationCodeThatIsAPathNamesNoFile)
{
    const QString folder = fixture.store().tempPath(QStringLiteral("catalog"));
    QDir().mkpath(folder);
    // The code ../keep with .ans added, taken from the catalog folder, is aimed at this file. It
    // must still exist at the end.
    const QString outside = fixture.store().tempPath(QStringLiteral("keep.ans"));
    QFile keep(outside);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    start(QStringLiteral("[Options]\nCatalogPath=%1/\n").arg(folder));
    // Covers a step to the parent folder, the parent folder alone, and both kinds of separator.
    for (const char* code : {"../keep", "..", "a/b", "a\\b"}) {
        SCOPED_TRACE(code);
        Form1->Context().acceptStation(QString::fromLatin1(code), 1);
        fixture.host().expectForm(QStringLiteral("TwMessageOk"), mrOk);
        Form1->CatalogLookup();
        fixture.host().verify();
    }
    EXPECT_TRUE(starter.runs.isEmpty());
    EXPECT_TRUE(QFile::exists(outside));
}

} // namespace
