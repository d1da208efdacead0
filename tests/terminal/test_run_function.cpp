// Tests of the function-code dispatcher through the real forms on a fresh store:
// the sale screen's table holds every code of the menu, and RunFunction's row
// lookup, password, security and precondition checks.
#include "terminal/sale/function_table.h"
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

namespace {

const QString kNotFound = QStringLiteral("The function code that you entered was not found.");
const QString kTooLow = QStringLiteral("Your security level is too low for this option.");

// Every code of the function-code table of the sale screen, each once.
const char* const kMenuCodes[] = {
    "AN", "AT", "CO", "CD", "LI", "LO", "NS", "PA", "PO", "RP", "TI", "TO", "XT",
    "ZT", "IL", "FC", "GC", "SO", "CQ", "FU", "FO", "VO", "MC", "HI", "RS", "DS",
    "DI", "FX", "HL", "DL", "VE", "DC", "LP", "PE", "CC", "QU", "PS", "PL", "TA",
};

// The comparison runs both ways. Each listed code must resolve to an entry with a callable
// handler, and the table must register nothing beyond the list, so a code added to the program
// fails here until kMenuCodes has it too.
TEST(FunctionTable, EveryCodeOfTheMenuResolvesToOneHandler)
{
    // The table is reached through Form1, so the sale screen has to exist before the reference is
    // taken.
    TerminalFixture fixture;
    fixture.createSaleScreen();
    const tavro::terminal::FunctionTable& table = Form1->Core().functions();
    QStringList expected;
    for (const char* code : kMenuCodes) {
        SCOPED_TRACE(code);
        const tavro::terminal::FunctionEntry* entry = table.find(QString::fromLatin1(code));
        // A missing code ends the test here, because the next line reads through the pointer.
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(static_cast<bool>(entry->run));
        expected << QString::fromLatin1(code);
    }
    QStringList registered = table.codes();
    // Both lists are sorted so that the order of registration does not matter. Duplicates are
    // kept, so a code registered twice would make the lists differ in length.
    registered.sort();
    expected.sort();
    EXPECT_EQ(registered, expected);
    // Codes compare exactly.
    EXPECT_EQ(table.find(QStringLiteral("ve")), nullptr);
    // The first letter alone must not match VE or VO: a code is found whole or not at all.
    EXPECT_EQ(table.find(QStringLiteral("V")), nullptr);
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
        // The operator's row is written even when operatorLevel is -1, with SECURITY raised to 0.
        // Only the acceptance below is left out, so "no operator" means nobody accepted, not an
        // empty operator table.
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
        // The level is read from the current row, so the table is first put on its only operator.
        dm->tbkrcsoper->First();
        // The qualified name is needed: inside the class the plain name finds this member, which
        // takes no arguments and hides the helper of the same name.
        tavro::test::acceptOperator(QStringLiteral("OP1"),
                                    dm->tbkrcsoper->FieldByName("SECURITY").AsInteger());
    }
    // The expect helpers queue the answer to a dialog that has not been shown yet, so they must be
    // called before RunFunction.
    void expectAbout() { fixture.host().expectForm(QStringLiteral("TwAbout"), mrOk); }
    void expectMessage(const QString& text, const QString& caption)
    {
        fixture.host()
            .expectForm(QStringLiteral("TwMessageOk"), mrOk)
            .withText(text)
            .withCaption(caption);
    }

    // Public because the plain TEST cases below hold a FunctionTerminal as a local object and
    // reach its dialog host from outside.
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
    // A code runs when the level is at least its SEC: 5 against 5 runs, 5 against 6 does not.
    // Without an accepted operator the check behaves as level 0, so SEC 0 and -1 run and SEC 1 is
    // refused.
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
        // Each case gets its own terminal, so neither the VE row nor the accepted operator carries
        // over to the next one.
        FunctionTerminal t;
        t.start(c.sec, c.operatorLevel);
        if (c.runs)
            t.expectAbout();
        else
            t.expectMessage(kTooLow, QStringLiteral("Security"));
        Form1->RunFunction(QStringLiteral("VE"));
        t.fixture.host().verify();
        // One dialog in either outcome: a refusal must not be followed by the about box, and a
        // permitted run shows no message.
        EXPECT_EQ(t.fixture.host().shown().size(), 1);
    }
}

TEST_F(RunFunctionTest, ACodeWithoutItsRowRunsNothing)
{
    start(0, 5);
    // Found first, so a code without a row would otherwise borrow VE's checks.
    expectAbout();
    Form1->RunFunction(QStringLiteral("VE"));
    // Each of these misses the menu rows in its own way. "ve" differs from VE only in case, "HI"
    // has a handler in the function table but no KRMNMENU row here, and "A" is just the beginning
    // of the stored AN.
    for (const char* command : {"ve", "HI", "", "A", "a1", "Z~"}) {
        SCOPED_TRACE(command);
        expectMessage(kNotFound, QStringLiteral("TavroPOS Message"));
        Form1->RunFunction(QString::fromLatin1(command));
    }
    fixture.host().verify();
}

TEST_F(RunFunctionTest, AFunctionPasswordMustBeGiven)
{
    // VE has SEC 0 and the operator level 5, so the security check passes and the password alone
    // decides.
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
             // The prompt opens with an empty field. After the wrong entry the message appears
             // while the password form stays open, so this answer still has to press bNo to leave
             // it.
             EXPECT_EQ(textOf(f, QStringLiteral("ePass")), QString());
             setText(f, QStringLiteral("ePass"), QStringLiteral("WRONG"));
             clickButton(f, QStringLiteral("bYes"));
             clickButton(f, QStringLiteral("bNo"));
         },
         false},
        {"cancelled", [](TForm& f) { clickButton(f, QStringLiteral("bNo")); }, false},
        {"right",
         [](TForm& f) {
             // The stored password is SECRT, so the lower-case entry shows that case does not
             // matter.
             setText(f, QStringLiteral("ePass"), QStringLiteral("secrt"));
             clickButton(f, QStringLiteral("bYes"));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One terminal serves all the cases, so the record is cleared to let the search for
        // TwAbout below see this case's dialogs only.
        fixture.host().clearRecord();
        fixture.host()
            .expectForm(QStringLiteral("TwPassword"), c.answer)
            .withText(QStringLiteral("Enter function password."));
        // The extra message is chosen by the case's name: a case that enters a wrong password must
        // have a name starting with "wrong".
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
    // A password of nothing but blanks counts as none. The about box is then the only dialog,
    // which the count at the end confirms.
    start(0, 0, QStringLiteral("     "));
    expectAbout();
    Form1->RunFunction(QStringLiteral("VE"));
    fixture.host().verify();
    EXPECT_EQ(fixture.host().shown().size(), 1);
}

TEST_F(RunFunctionTest, NotesRunWithAndWithoutAFileName)
{
    start(0, 0);
    fixture.host().answerAlways(QStringLiteral("TwMessageOk"), mrOk);
    // Both reach the notes function, whose code refuses while no sale runs.
    Form1->RunFunction(QStringLiteral("AN"));
    // Only the first two characters choose the row; what follows is passed along as text and must
    // not turn the lookup into "not found".
    Form1->RunFunction(QStringLiteral("ANnotes.txt"));
    const QString refusal
        = QStringLiteral("There is no sale started notes can not be added at this time.");
    // The count also guards the loop, which would check nothing if no dialog had been shown.
    ASSERT_EQ(fixture.host().shown().size(), 2);
    for (const ShownDialog& d : fixture.host().shown())
        EXPECT_EQ(d.text, refusal);
}

TEST_F(RunFunctionTest, DineInCodeWithTextAsksAndRecordsTheAnswer)
{
    // The header row must be in the store before the sale with number 41 is made the running one.
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 41}, {"HD_TYPE", "S"}});
    start(0, 0);
    tavro::test::runSale(41, "S1");
    fixture.host()
        .expectForm(QStringLiteral("TwMessageYesNo"), mrNo)
        .withText(QStringLiteral("Carry Out or Dine In?"))
        .withCaption(QStringLiteral("Carry Out or Dine In"));
    // Text after DC does not suppress the question. The answer No stands for dine in, recorded as
    // D in HD_DINE_IN.
    Form1->RunFunction(QStringLiteral("DCignored text"));
    fixture.host().verify();
    // The row is read again so that the check sees the stored value.
    dm->tbkrcshead->Refresh();
    EXPECT_EQ(dm->tbkrcshead->FieldByName("HD_DINE_IN").AsString(), QStringLiteral("D"));
    const TStrings& receipt = *Form1->RichEdit1->Lines();
    // The receipt ends with the note and then an empty line, so the note is at Count - 2. The
    // guard keeps that index from going below zero.
    ASSERT_GE(receipt.Count(), 2);
    EXPECT_EQ(receipt[receipt.Count() - 2].trimmed(), QStringLiteral("Dine In"));
    EXPECT_EQ(receipt[receipt.Count() - 1], QString());
}

} // namespace

namespace {

TEST(RunFunctionSecurity, TheAcceptedOperatorsLevelHoldsWhereverTheOperatorTableStands)
{
    TerminalFixture fixture;
    fixture.writeIni(QString());
    fixture.addRow("KRMNMENU", {{"FUNC", "VE"}, {"NAME", "Version"}, {"SEC", 5}});
    fixture.addRow("KRCSOPER", {{"CODE", "CASH"}, {"PASS", "111"}, {"SECURITY", 0}});
    fixture.addRow("KRCSOPER", {{"CODE", "MGR"}, {"PASS", "999"}, {"SECURITY", 9}});
    fixture.startTerminal();
    // Password 111 belongs to CASH, so the accepted level is 0 from here on.
    ASSERT_TRUE(Form1->ValidOperator(QStringLiteral("111")));
    // A lookup (clock-in, the function menu) leaves the manager's row current.
    dm->tbkrcsoper->setIndexFieldNames(QStringLiteral("CODE"));
    // The operator table now stands on MGR with level 9. A check that read the current row would
    // let VE through (9 against 5), while the accepted level 0 must refuse it.
    ASSERT_TRUE(dm->tbkrcsoper->FindKey({QStringLiteral("MGR")}));

    fixture.host()
        .expectForm(QStringLiteral("TwMessageOk"), mrOk)
        .withText(kTooLow)
        .withCaption(QStringLiteral("Security"));
    Form1->RunFunction(QStringLiteral("VE"));
    fixture.host().verify();
    fixture.host()
        .expectForm(QStringLiteral("TwMessageOk"), mrOk)
        .withText(kTooLow)
        .withCaption(QStringLiteral("Security"));
    // The page buttons follow the same rule and show the same message: level 5 is asked for and
    // the accepted operator still has 0.
    EXPECT_FALSE(Form1->PageButtonAllowed(QString(), 5));
    fixture.host().verify();
}

} // namespace
