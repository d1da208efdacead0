// Tests of the function-code dispatcher: the command split and code table on
// their own, and RunFunction's row lookup, password and security checks driven
// through the real forms on a fresh store.
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/terminal/terminal_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace tavro::test;
using tavro::terminal::functionCallFor;
using tavro::terminal::splitFunctionCommand;

namespace {

const QString kNotFound = QStringLiteral("The function code that you entered was not found.");
const QString kTooLow = QStringLiteral("Your security level is too low for this option.");

TEST(FunctionCommand, SplitsTheCodeFromTheArgument)
{
    struct Case
    {
        const char* command;
        const char* code;
        const char* argument;
    };
    for (const Case& c : {Case{"ANnotes.txt", "AN", "notes.txt"}, Case{"AN", "AN", ""},
                          Case{"A", "A", ""}, Case{"", "", ""}, Case{"DC x", "DC", " x"}}) {
        SCOPED_TRACE(c.command);
        const auto split = splitFunctionCommand(QString::fromLatin1(c.command));
        EXPECT_EQ(split.code, QString::fromLatin1(c.code));
        EXPECT_EQ(split.argument, QString::fromLatin1(c.argument));
    }
}

TEST(FunctionCommand, OnlyAnPassesTheArgumentOn)
{
    struct Case
    {
        const char* name;
        const char* code;
        const char* argument;
        const char* method; // nullptr: no function
        const char* passed;
        int mode;
    };
    const Case cases[] = {
        {"notes with file", "AN", "notes.txt", "AddNotesFile", "notes.txt", 0},
        {"notes alone", "AN", "", "AddNotesFile", "", 0},
        {"dine in ignores text", "DC", "whatever", "DineInCarryOut", "", 1},
        {"comment asks its text", "GC", "hello", "AddComment", "", 0},
        {"customer with empty code", "MC", "C1", "MaintainCustomer", "", 0},
        {"order twin", "CQ", "", "SaveOrder", "", 0},
        {"menu through F5", "FX", "", "bf5Click", "", 0},
        {"catalog", "PL", "", "CatalogLookup", "", 0},
        {"lower case", "ve", "", nullptr, "", 0},
        {"unknown", "ZZ", "", nullptr, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto call
            = functionCallFor(QString::fromLatin1(c.code), QString::fromLatin1(c.argument));
        ASSERT_EQ(call.has_value(), c.method != nullptr);
        if (!call)
            continue;
        EXPECT_EQ(call->method, QString::fromLatin1(c.method));
        EXPECT_EQ(call->argument, QString::fromLatin1(c.passed));
        EXPECT_EQ(call->mode, c.mode);
    }
}

// A terminal with function codes VE (the about box), DC and AN, and one operator.
class FunctionTerminal
{
public:
    // `sec` for VE; `password` for VE; `operatorLevel` < 0: no operator accepted.
    void start(int sec, int operatorLevel, const QString& password = QString())
    {
        fixture.writeIni(QString());
        fixture.addRow("KRMNMENU",
                       {{"FUNC", "VE"}, {"NAME", "Version"}, {"PASS", password}, {"SEC", sec}});
        fixture.addRow("KRMNMENU", {{"FUNC", "DC"}, {"NAME", "Dine in"}, {"SEC", 0}});
        fixture.addRow("KRMNMENU", {{"FUNC", "AN"}, {"NAME", "Notes"}, {"SEC", 0}});
        fixture.addRow(
            "KRCSOPER",
            {{"CODE", "OP1"}, {"PASS", "111"}, {"SECURITY", std::max(operatorLevel, 0)}});
        fixture.startTerminal();
        if (operatorLevel >= 0)
            acceptOperator();
    }
    // Where ValidOperator leaves things for an accepted operator.
    void acceptOperator()
    {
        dm->tbkrcsoper->First();
        Form1->OperatorValid = true;
    }
    void expectAbout() { fixture.host().expectForm(QStringLiteral("TwAbout"), mrOk); }
    void expectMessage(const QString& text, const QString& caption)
    {
        fixture.host()
            .expectForm(QStringLiteral("TwMessageOk"), mrOk)
            .withText(text)
            .withCaption(caption);
    }

    TerminalFixture fixture;
};

class RunFunctionTest : public ::testing::Test, protected FunctionTerminal
{
};

TEST(RunFunctionSecurity, RunsWhenTheOperatorsLevelReachesTheCodes)
{
    struct Case
    {
        const char* name;
        int operatorLevel; // -1: no operator accepted
        int sec;
        bool runs;
    };
    const Case cases[] = {
        {"equal level", 5, 5, true},
        {"one too low", 5, 6, false},
        {"higher level", 9, 6, true},
        {"no operator, level 0", -1, 0, true},
        {"no operator, level 1", -1, 1, false},
        {"no operator, negative", -1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FunctionTerminal t;
        t.start(c.sec, c.operatorLevel);
        if (c.runs)
            t.expectAbout();
        else
            t.expectMessage(kTooLow, QStringLiteral("Security"));
        Form1->RunFunction(QStringLiteral("VE"));
        t.fixture.host().verify();
        EXPECT_EQ(t.fixture.host().shown().size(), 1);
    }
}

TEST_F(RunFunctionTest, ACodeWithoutItsRowRunsNothing)
{
    start(0, 5);
    // Found first, so a code without a row would otherwise borrow VE's checks.
    expectAbout();
    Form1->RunFunction(QStringLiteral("VE"));
    for (const char* command : {"ve", "HI", "", "A", "a1", "Z~"}) {
        SCOPED_TRACE(command);
        expectMessage(kNotFound, QStringLiteral("TavroPOS Message"));
        Form1->RunFunction(QString::fromLatin1(command));
    }
    fixture.host().verify();
}

TEST_F(RunFunctionTest, AFunctionPasswordMustBeGiven)
{
    start(0, 5, QStringLiteral("SECRT"));
    struct Case
    {
        const char* name;
        std::function<void(TForm&)> answer;
        bool runs;
    };
    const Case cases[] = {
        {"wrong then cancelled",
         [](TForm& f) {
             EXPECT_EQ(textOf(f, QStringLiteral("ePass")), QString());
             setText(f, QStringLiteral("ePass"), QStringLiteral("WRONG"));
             clickButton(f, QStringLiteral("bYes"));
             clickButton(f, QStringLiteral("bNo"));
         },
         false},
        {"cancelled", [](TForm& f) { clickButton(f, QStringLiteral("bNo")); }, false},
        {"right",
         [](TForm& f) {
             setText(f, QStringLiteral("ePass"), QStringLiteral("secrt"));
             clickButton(f, QStringLiteral("bYes"));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.host().clearRecord();
        fixture.host()
            .expectForm(QStringLiteral("TwPassword"), c.answer)
            .withText(QStringLiteral("Enter function password."));
        if (QString::fromLatin1(c.name).startsWith(QLatin1String("wrong")))
            expectMessage(QStringLiteral("You have entered an invalid password."),
                          QStringLiteral("TavroPOS Message"));
        if (c.runs)
            expectAbout();
        Form1->RunFunction(QStringLiteral("VE"));
        fixture.host().verify();
        const bool aboutShown = std::any_of(
            fixture.host().shown().cbegin(), fixture.host().shown().cend(),
            [](const ShownDialog& d) { return d.className == QStringLiteral("TwAbout"); });
        EXPECT_EQ(aboutShown, c.runs);
    }
}

TEST_F(RunFunctionTest, ABlankPasswordIsNotAsked)
{
    start(0, 0, QStringLiteral("     "));
    expectAbout();
    Form1->RunFunction(QStringLiteral("VE"));
    fixture.host().verify();
    EXPECT_EQ(fixture.host().shown().size(), 1);
}

TEST_F(RunFunctionTest, NotesRunWithAndWithoutAFileName)
{
    start(0, 0);
    // The notes function itself reports nothing here; neither may the dispatcher.
    Form1->RunFunction(QStringLiteral("AN"));
    Form1->RunFunction(QStringLiteral("ANnotes.txt"));
    EXPECT_TRUE(fixture.host().shown().isEmpty());
}

TEST_F(RunFunctionTest, DineInCodeWithTextAsksAndRecordsTheAnswer)
{
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 41}, {"HD_TYPE", "S"}});
    start(0, 0);
    dm->tbkrcshead->First();
    Form1->SaleStarted = true;
    fixture.host()
        .expectForm(QStringLiteral("TwMessageYesNo"), mrNo)
        .withText(QStringLiteral("Carry Out or Dine In?"))
        .withCaption(QStringLiteral("Carry Out or Dine In"));
    Form1->RunFunction(QStringLiteral("DCignored text"));
    fixture.host().verify();
    dm->tbkrcshead->Refresh();
    EXPECT_EQ(dm->tbkrcshead->FieldByName("HD_DINE_IN").AsString(), QStringLiteral("D"));
    const TStrings& receipt = *Form1->RichEdit1->Lines();
    ASSERT_GE(receipt.Count(), 2);
    EXPECT_EQ(receipt[receipt.Count() - 2].trimmed(), QStringLiteral("Dine In"));
    EXPECT_EQ(receipt[receipt.Count() - 1], QString());
}

} // namespace
