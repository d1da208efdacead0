// Tests of the student food-service questions through the real forms on a fresh
// store with the scripted modal host: the invoice questions of a finished sale
// and the line questions of a stored line, with an editor of each type built at
// run time, the answers stored and the header and line flagged once all are
// answered; a whole student sale rung up and paid; the questions program and
// the student questions report.
#include "terminal/dialogs/twcquestions_form.h"
#include "terminal/dialogs/twquestions_form.h"

#include "platform/os/program_error.h"
#include "platform/os/program_starter.h"
#include "platform/vcl/calc_edit.h"
#include "platform/vcl/check_box.h"
#include "platform/vcl/combo_box.h"
#include "platform/vcl/date_edit.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/panel.h"
#include "terminal/sale/sale_finish.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/terminal/sale_fixture.h"

#include <QStringList>

using namespace saletest;
using tavro::test::clickButton;

namespace {

// Shared ground for the tests below: SetUp stores two students, the add helpers write question,
// sale and line rows, and the answer helpers read back what the forms stored. The tests add their
// rows first and then call start(), whose text is the ini the terminal runs with.
class StudentQuestionsTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        // The two students differ in FLAG on purpose: 10001 is a flagged student, 10002 is not,
        // which the line question and report tests rely on.
        fixture.addRow(
            "KRSTMAIN",
            {{"CODE", "10001"}, {"LASTNAME", "Lopez"}, {"FIRSTNAME", "Maria"}, {"FLAG", "Y"}});
        fixture.addRow(
            "KRSTMAIN",
            {{"CODE", "10002"}, {"LASTNAME", "Okafor"}, {"FIRSTNAME", "Ben"}, {"FLAG", "N"}});
    }

    // Six invoice questions with orders 0 to 5. The order gives the editor its name, so order 2 is
    // found as "Q2". Type 9 gets no editor, and OTHER holds the comma-separated choices of the
    // type 5 question.
    void addInvoiceQuestions()
    {
        const struct
        {
            int ord, type;
            const char* question;
            const char* other;
        } questions[] = {
            {0, 1, "Comments", ""},
            {1, 2, "Milk cartons", ""},
            {2, 3, "Served on", ""},
            {3, 4, "Second helping", ""},
            {4, 5, "Meal", "Breakfast,Lunch,Snack"},
            {5, 9, "Thank you", ""},
        };
        for (const auto& q : questions)
            fixture.addRow(
                "KRSTTQUE",
                {{"ORD", q.ord}, {"TYPE", q.type}, {"QUESTION", q.question}, {"OTHER", q.other}});
    }

    // The LUNCH questions are stored with orders 0, 2, 1, so a form that showed them in the order
    // of storing would fail the layout check. The SNACK question has order 0 as well and must stay
    // out of a LUNCH line's form.
    void addLineQuestions()
    {
        fixture.addRow(
            "KRSTQUES",
            {{"CLASS", "LUNCH"}, {"ORDER", 0}, {"TYPE", 4}, {"QUESTION", "Meal requested?"}});
        fixture.addRow("KRSTQUES",
                       {{"CLASS", "LUNCH"}, {"ORDER", 2}, {"TYPE", 1}, {"QUESTION", "Allergies"}});
        fixture.addRow("KRSTQUES", {{"CLASS", "LUNCH"},
                                    {"ORDER", 1},
                                    {"TYPE", 5},
                                    {"QUESTION", "Student grade"},
                                    {"OTHER", "0,K,1,2,3"}});
        fixture.addRow(
            "KRSTQUES",
            {{"CLASS", "SNACK"}, {"ORDER", 0}, {"TYPE", 1}, {"QUESTION", "Which snack"}});
    }

    // HD_SLSP carries the student's code. HD_DINE_IN is not set, which leaves the sale open for
    // the invoice questions.
    void addSale(double tran, const QString& student)
    {
        fixture.addRow(
            "KRCSHEAD",
            {{"HD_TRAN", tran}, {"HD_TYPE", "I"}, {"HD_SLSP", student}, {"HD_SNAME", "CASH SALE"}});
    }
    // Only the class varies; the item is LUNCH throughout. BD_IPR is not set, so the line counts
    // as not yet answered.
    void addLine(double tran, double ref, const QString& student, const QString& cls = "LUNCH")
    {
        fixture.addRow("KRCSBODY", {{"BD_TRAN", tran},
                                    {"BD_REF", ref},
                                    {"BD_TYPE", "I"},
                                    {"BD_ITEM", "LUNCH"},
                                    {"BD_DESC", "School lunch"},
                                    {"BD_CLASS", cls},
                                    {"BD_SLSP", student}});
    }

    // Every answer of a transaction, "ORD=ANSWER", in order.
    QStringList invoiceAnswers(double tran)
    {
        TtbTable t;
        t.setTableName("KRSTTANS");
        t.setIndexName("0 - TRAN+ORD");
        t.Open();
        // The range fixes only TRAN, the leading field of the index, so it takes in each ORD of
        // that transaction, and the index brings the answers back in question order.
        t.SetRange({tran}, {tran});
        QStringList answers;
        for (t.First(); !t.Eof(); t.Next())
            answers << t.FieldByName("ORD").AsString() + "=" + t.FieldByName("ANSWER").AsString();
        return answers;
    }
    // Works like invoiceAnswers, but the range fixes both TRAN and LINE, so the answers of another
    // line in the same sale stay out.
    QStringList lineAnswers(double tran, double ref)
    {
        TtbTable t;
        t.setTableName("KRSTCANS");
        t.setIndexName("0 - TRAN+LINE+ORD");
        t.Open();
        t.SetRange({tran, ref}, {tran, ref});
        QStringList answers;
        for (t.First(); !t.Eof(); t.Next())
            answers << t.FieldByName("ORD").AsString() + "=" + t.FieldByName("ANSWER").AsString();
        return answers;
    }
};

// Format("%-5s %-25s") of a student and name, and the request mark.
QString studentLine(const QString& code, const QString& name, const QString& mark)
{
    // leftJustified pads but does not cut. "Lopez,Maria" has 11 characters and gets 14 spaces
    // before the mark. With an empty mark those spaces stay at the end of the line, and the
    // receipt must match them.
    return code.leftJustified(5) + " " + name.leftJustified(25) + mark;
}

// Looks an editor up by type and name together, so a question given the wrong kind of editor shows
// up as a null result in the tests that check for it.
template<class T> T* editor(TForm& form, const char* name)
{
    return form.FindComponent<T>(QString::fromLatin1(name));
}

TEST_F(StudentQuestionsTest, InvoiceQuestionsGetAnEditorOfEachTypeAndFlagTheAnsweredSale)
{
    addInvoiceQuestions();
    addSale(500, "10001");
    // The answer to order 4 is stored before the form opens, so the form has to load it instead of
    // starting that question empty.
    fixture.addRow("KRSTTANS", {{"TRAN", 500}, {"ORD", 4}, {"TYPE", 5}, {"ANSWER", "Lunch"}});
    start("[Options]\nFame=1\n");

    // The handler is registered before InvoiceQuestions is called because the form runs modally
    // inside that call. verify() afterwards makes sure that the expected form really came.
    fixture.host().expectForm("TwQuestions", [](TForm& form) {
        EXPECT_EQ(form.Caption(), "Invoice Questions");
        auto* text = editor<TEdit>(form, "Q0");
        // A failed ASSERT leaves only this handler, not the whole test, so the checks after
        // InvoiceQuestions still run and may fail as well.
        ASSERT_NE(text, nullptr);
        // A lookup as TEdit could also match an editor derived from it, so the cast makes sure the
        // text question did not get the number editor.
        EXPECT_EQ(dynamic_cast<TCalcEdit*>(text), nullptr);
        EXPECT_EQ(text->MaxLength(), 80);
        EXPECT_EQ(text->Width(), 300);
        auto* number = editor<TCalcEdit>(form, "Q1");
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->Text(), "0"); // an empty answer shows 0
        auto* date = editor<TDateEdit>(form, "Q2");
        ASSERT_NE(date, nullptr);
        auto* check = editor<TCheckBox>(form, "Q3");
        ASSERT_NE(check, nullptr);
        EXPECT_FALSE(check->Checked());
        EXPECT_TRUE(check->Caption().isEmpty());
        auto* choice = editor<TComboBox>(form, "Q4");
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->Items()->Count(), 3);
        EXPECT_EQ(choice->Text(), "Lunch");           // the stored answer
        EXPECT_EQ(form.FindComponent("Q5"), nullptr); // a type without an editor
        EXPECT_EQ(form.ActiveControl(), number);      // the editor of order 1
        const QString labels = tavro::test::ScriptedModalHost::formText(form);
        EXPECT_TRUE(labels.contains("Transaction:\n500")) << labels.toStdString();
        EXPECT_TRUE(labels.contains("Thank you"));
        // The editor is placed right of its own label.
        EXPECT_GT(text->Left(), 10);

        // Enter (a scanner's code, say) moves on; it neither closes the form nor
        // adds to a choice list.
        text->setFocus();
        tavro::test::pressKey(text, VK_RETURN);
        EXPECT_EQ(form.ModalResult(), mrNone);
        choice->setFocus();
        // "COLA" is not one of the three choices. Typed and followed by Enter, it must not become
        // a fourth one.
        tavro::test::typeText(choice, "COLA");
        tavro::test::pressKey(choice, VK_RETURN);
        EXPECT_EQ(form.ModalResult(), mrNone);
        EXPECT_EQ(choice->Items()->Count(), 3);
        // Replaces the typed text with a listed choice, since whatever stands in the box when OK
        // is pressed is what gets stored.
        choice->setText("Lunch");

        text->setText("None today");
        date->setDate(QDate(2024, 3, 15));
        check->setChecked(true);
        // Enter on the last editor goes on to OK, where it saves.
        choice->setFocus();
        tavro::test::pressKey(choice, VK_RETURN);
        // The next key goes to whichever widget has the focus, so the test must know that this is
        // the OK button before it presses Enter again.
        ASSERT_EQ(form.focusWidget(), editor<QWidget>(form, "dxButton1"));
        tavro::test::pressKey(form.focusWidget(), VK_RETURN);
        EXPECT_EQ(form.ModalResult(), mrOk);
    });
    Form1->InvoiceQuestions(500);
    fixture.host().verify();

    // Q1 was never touched and is stored as the 0 it showed. Order 5 has a row too, but its empty
    // answer does not hold the sale open, because that type has no editor to answer it in.
    EXPECT_EQ(invoiceAnswers(500),
              QStringList({"0=None today", "1=0", "2=3/15/2024", "3=TRUE", "4=Lunch", "5="}));
    // HD_DINE_IN serves as the header's mark that the invoice questions are answered.
    EXPECT_EQ(header(500).value("HD_DINE_IN").toString(), "Y");
}

TEST_F(StudentQuestionsTest, AnEmptyAnswerKeepsTheSaleOpenAndTheFormShowsTheAnswersAgain)
{
    addInvoiceQuestions();
    addSale(501, "10001");
    start("[Options]\nFame=1\n");

    fixture.host().expectForm("TwQuestions", [](TForm& form) {
        // Q0, Q1 and Q3 are left alone, yet only Q0 keeps the sale open: a number of 0 and an
        // unchecked box count as answers, as the second round shows by flagging the sale without
        // touching either.
        editor<TDateEdit>(form, "Q2")->setDate(QDate(2024, 3, 14));
        editor<TComboBox>(form, "Q4")->setText("Snack");
        clickButton(form, "dxButton1");
    });
    Form1->InvoiceQuestions(501);
    EXPECT_NE(header(501).value("HD_DINE_IN").toString(), "Y"); // Q0 was left empty

    // A date question left alone is no answer either: only Q0 and Q2 stay open.
    fixture.host().expectForm("TwQuestions", [](TForm& form) {
        // The first round's answers were stored although the sale was not flagged, so only the
        // missing one has to be filled in now.
        EXPECT_EQ(editor<TDateEdit>(form, "Q2")->Date(), QDate(2024, 3, 14));
        EXPECT_EQ(editor<TComboBox>(form, "Q4")->Text(), "Snack");
        editor<TEdit>(form, "Q0")->setText("ok");
        clickButton(form, "dxButton1");
    });
    Form1->InvoiceQuestions(501);
    fixture.host().verify();
    EXPECT_EQ(header(501).value("HD_DINE_IN").toString(), "Y");

    // Answered: the sale is no longer open for questions.
    fixture.host().clearRecord();
    // A flagged sale no longer matches what InvoiceQuestions looks for, so asking again ends in
    // this message instead of the form.
    fixture.host().expectMessage("There was an error finding Tran#501", mrOk);
    Form1->InvoiceQuestions(501);
    fixture.host().verify();
}

TEST_F(StudentQuestionsTest, CancelStoresNothing)
{
    addInvoiceQuestions();
    addSale(502, "10001");
    start("[Options]\nFame=1\n");
    fixture.host().expectForm("TwQuestions", [](TForm& form) {
        // The text must be typed before Cancel, or an empty stored answer would prove nothing.
        editor<TEdit>(form, "Q0")->setText("not kept");
        clickButton(form, "dxButton2");
        EXPECT_EQ(form.ModalResult(), mrCancel);
    });
    Form1->InvoiceQuestions(502);
    fixture.host().verify();
    // The answer rows the form made are there, empty.
    EXPECT_EQ(invoiceAnswers(502).first(), "0=");
    EXPECT_NE(header(502).value("HD_DINE_IN").toString(), "Y");
}

TEST_F(StudentQuestionsTest, ASaleWithoutQuestionsIsFlaggedWithoutTheForm)
{
    addSale(503, "10001");
    start("[Options]\nFame=1\n");
    Form1->InvoiceQuestions(503);
    EXPECT_EQ(header(503).value("HD_DINE_IN").toString(), "Y");
    // With no invoice questions in the store there is nothing left to answer, so the sale gets its
    // flag at once. The empty record shows that no form came up on the way.
    EXPECT_TRUE(fixture.host().shown().isEmpty());
}

TEST_F(StudentQuestionsTest, AStoredAnswerThatIsNotANumberOrDateIsToldAndShownEmpty)
{
    addInvoiceQuestions();
    addSale(504, "10001");
    // Both answers are stored as text that their type cannot read: "lots" for the number of order
    // 1 and "someday" for the date of order 2. Each must bring its own message, naming the answer
    // and the question.
    fixture.addRow("KRSTTANS", {{"TRAN", 504}, {"ORD", 1}, {"TYPE", 2}, {"ANSWER", "lots"}});
    fixture.addRow("KRSTTANS", {{"TRAN", 504}, {"ORD", 2}, {"TYPE", 3}, {"ANSWER", "someday"}});
    start("[Options]\nFame=1\n");
    fixture.host().expectForm("TwQuestions", [](TForm& form) {
        // An unreadable number looks the same in the editor as an empty one, so the message is
        // what tells the user that something was stored there.
        EXPECT_EQ(editor<TCalcEdit>(form, "Q1")->Text(), "0");
        clickButton(form, "dxButton2");
    });
    Form1->InvoiceQuestions(504);
    fixture.host().verify();
    const QStringList shown = messages();
    EXPECT_TRUE(shown.contains("TavroPOS Message: The stored answer \"lots\" to \"Milk cartons\" "
                               "is not a number; answer it again."))
        << shown.join('\n').toStdString();
    EXPECT_TRUE(shown.contains("TavroPOS Message: The stored answer \"someday\" to \"Served on\" "
                               "is not a date; answer it again."));
}

// One run of the line question test: the ini to start with, the grade chosen in the form, and
// whether the line should end up flagged as answered.
struct GradeCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    const char* ini;
    const char* grade;
    bool flagged;
};

// Adds the parameter to the fixture above, so the parameterised test keeps the same students and
// helpers.
class LineQuestionsTest : public StudentQuestionsTest,
                          public ::testing::WithParamInterface<GradeCase>
{
};

TEST_P(LineQuestionsTest, TheItemsClassGivesTheQuestionsAndTheGradeDecidesTheFlag)
{
    const GradeCase& c = GetParam();
    addLineQuestions();
    addSale(600, "10001");
    addLine(600, 5, "10001");
    start(c.ini);
    // Two receipt lines are needed to see where the student line goes: with "School lunch" last,
    // it must land between them and not at the top or the end.
    Form1->RichEdit1->Lines()->Add("LUNCH                      3.25");
    Form1->RichEdit1->Lines()->Add("School lunch");

    const QString grade = c.grade;
    fixture.host().expectForm("TwCQuestions", [grade](TForm& form) {
        auto* requested = editor<TCheckBox>(form, "Q0");
        auto* gradeBox = editor<TComboBox>(form, "Q1");
        auto* allergies = editor<TEdit>(form, "Q2");
        ASSERT_TRUE(requested && gradeBox && allergies);
        EXPECT_EQ(form.ActiveControl(), gradeBox);
        // Laid out in ORDER order, 30 pixels apart.
        EXPECT_EQ(gradeBox->Top() - requested->Top(), 30);
        EXPECT_EQ(allergies->Top() - gradeBox->Top(), 30);
        const QString labels = tavro::test::ScriptedModalHost::formText(form);
        EXPECT_TRUE(labels.contains("Class:\nLUNCH")) << labels.toStdString();
        requested->setChecked(true);
        gradeBox->setText(grade);
        allergies->setText("none");
        clickButton(form, "dxButton1");
    });
    Form1->AskLineQuestions(600, 5);
    fixture.host().verify();
    // The answers are stored whatever the grade. Grade 0 under FameGrade=1 gives "0=TRUE", "1=0",
    // "2=none" like any full set, and only the flag on the line is held back.
    EXPECT_EQ(lineAnswers(600, 5), QStringList({"0=TRUE", "1=" + grade, "2=none"}));
    EXPECT_EQ(line(600, 5).value("BD_IPR").toString() == "Y", c.flagged);
    // The student line goes in before the receipt's last line.
    EXPECT_EQ(receipt(),
              QStringList({"LUNCH                      3.25",
                           studentLine("10001", "Lopez,Maria", "Req-Y"), "School lunch"}));
}

// The first two cases differ only in FameGrade, so that setting alone makes grade 0 leave the line
// open. The third shows that with FameGrade=1 another grade, here 3, still gets the flag.
INSTANTIATE_TEST_SUITE_P(
    Grades, LineQuestionsTest,
    ::testing::Values(
        GradeCase{"Grade0WithFameGrade", "[Options]\nFame=1\nFameGrade=1\n", "0", false},
        GradeCase{"Grade0WithoutFameGrade", "[Options]\nFame=1\n", "0", true},
        GradeCase{"GradeWithFameGrade", "[Options]\nFame=1\nFameGrade=1\n", "3", true}),
    [](const ::testing::TestParamInfo<GradeCase>& info) { return std::string(info.param.name); });

TEST_F(StudentQuestionsTest, TheSameStudentAgainGetsNoRequestMark)
{
    addLineQuestions();
    addSale(601, "10001");
    addLine(601, 5, "10001");
    addLine(601, 10, "10001");
    start("[Options]\nFame=1\n");
    // A standing answer, because the form comes up once for each of the two lines. Q0 stays
    // unchecked, which is why the first student line reads "Req-N".
    fixture.host().answerAlways("TwCQuestions", [](TForm& form) {
        editor<TComboBox>(form, "Q1")->setText("K");
        editor<TEdit>(form, "Q2")->setText("none");
        clickButton(form, "dxButton1");
    });
    Form1->RichEdit1->Lines()->Add("School lunch");
    Form1->AskLineQuestions(601, 5);
    // The item's receipt line must be there before the questions are asked, since the student line
    // is inserted in front of the last line.
    Form1->RichEdit1->Lines()->Add("School lunch");
    Form1->AskLineQuestions(601, 10);
    // Only the first line of the student carries a request mark. The second has just code and
    // name, padded as before, although its line is answered and flagged in the same way.
    EXPECT_EQ(receipt(), QStringList({studentLine("10001", "Lopez,Maria", "Req-N"), "School lunch",
                                      studentLine("10001", "Lopez,Maria", ""), "School lunch"}));
    EXPECT_EQ(line(601, 5).value("BD_IPR").toString(), "Y");
    EXPECT_EQ(line(601, 10).value("BD_IPR").toString(), "Y");
}

TEST_F(StudentQuestionsTest, ALineWithoutQuestionsToAskIsFlaggedAnswered)
{
    addLineQuestions();
    addSale(602, "NONE");
    addLine(602, 5, "NONE");          // questions, but no student
    addLine(602, 10, "10001", "HOT"); // a class without questions
    addLine(602, 15, "10002");        // a student whose FLAG is not "Y"
    start("[Options]\nFame=1\n");
    // If one of the first two lines wrongly opened the form, this would cancel it and the form
    // would be on record, so the test fails on the empty check below.
    fixture.host().answerAlways("TwCQuestions",
                                [](TForm& form) { clickButton(form, "dxButton2"); });
    Form1->AskLineQuestions(602, 5);
    Form1->AskLineQuestions(602, 10);
    EXPECT_EQ(line(602, 5).value("BD_IPR").toString(), "Y");
    EXPECT_EQ(line(602, 10).value("BD_IPR").toString(), "Y");
    EXPECT_TRUE(fixture.host().shown().isEmpty());
    // Flagged lines are not asked again.
    Form1->AskLineQuestions(602, 5);
    EXPECT_TRUE(fixture.host().shown().isEmpty());
    // The unknown student's line is asked, but gets no student line.
    Form1->AskLineQuestions(602, 15);
    EXPECT_EQ(fixture.host().shown().size(), 1);
    EXPECT_TRUE(receipt().isEmpty());
}

TEST_F(StudentQuestionsTest, AStudentSaleRungUpAndPaidAsksBothKindsOfQuestions)
{
    addLineQuestions();
    addInvoiceQuestions();
    fixture.addRow("KRINMAIN", {{"CODE", "LUNCH"},
                                {"DESC", "School lunch"},
                                {"PRICE_LVLS1", 3.25},
                                {"TXBL", "N"},
                                {"TYPE", "N"},
                                {"CLASS", "LUNCH"},
                                {"PRICE_HOW", "F"}});
    fixture.addRow("KRINSTOR", {{"CODE", "LUNCH"}, {"NUM", "     "}});
    // The test passes no student to AddItem. The code comes from SLSP of the operator who signs
    // on, so student 10001 owns the new sale and its line.
    fixture.addRow("KRCSOPER", {{"CODE", "OP2"}, {"PASS", "22"}, {"SLSP", "10001"}});
    start("[Options]\nFame=1\nFameStudent=0\n");
    Form1->ClearOperator();
    ASSERT_TRUE(Form1->ValidOperator("22"));

    // AddItem opens the line questions itself, so the answers must be set up before the item is
    // rung up.
    fixture.host().expectForm("TwCQuestions", [](TForm& form) {
        editor<TCheckBox>(form, "Q0")->setChecked(true);
        editor<TComboBox>(form, "Q1")->setText("2");
        editor<TEdit>(form, "Q2")->setText("nuts");
        clickButton(form, "dxButton1");
    });
    Form1->AddItem("LUNCH", "1", "", "Y", "Y", 0);
    fixture.host().verify();
    // The checks count on the first sale of a fresh store getting number 1000 and its first line
    // reference 5.
    const double tran = 1000;
    EXPECT_EQ(line(tran, 5).value("BD_IPR").toString(), "Y");
    EXPECT_TRUE(receipt().contains(studentLine("10001", "Lopez,Maria", "Req-Y")));

    // The invoice questions come up from within Tender, once 5.00 covers the 3.25 item. Q1 and Q3
    // keep their defaults, which count as answers.
    fixture.host().expectForm("TwQuestions", [](TForm& form) {
        editor<TEdit>(form, "Q0")->setText("fine");
        editor<TDateEdit>(form, "Q2")->setDate(QDate(2024, 3, 15));
        editor<TComboBox>(form, "Q4")->setText("Lunch");
        clickButton(form, "dxButton1");
    });
    Form1->Tender("CS", "5.00");
    fixture.host().verify();
    EXPECT_EQ(header(tran).value("HD_TYPE").toString(), "I");
    EXPECT_EQ(header(tran).value("HD_DINE_IN").toString(), "Y");
}

// Where a student export is on, the kitchen keeps its own mark: a line whose
// questions are answered still goes to the kitchen, and a line sent there still
// counts as open for the grading check until its questions are answered.
TEST_F(StudentQuestionsTest, KitchenTicketsAndLineQuestionsKeepTheirOwnFlags)
{
    // With Fame=1, BD_IPR means answered and BD_PRINTED means sent to the kitchen, so both lines
    // print and only BD_PRINTED changes. With Fame=0, BD_IPR itself is the kitchen's mark: the
    // line that has "Y" is skipped, the other prints and gets "Y", and BD_PRINTED stays empty.
    const struct
    {
        const char* name;
        const char* options;
        QStringList tickets;
        QStringList flags; // BD_IPR/BD_PRINTED after the tickets
    } cases[] = {
        {"student export on", "Fame=1", {"Answered lunch", "Open lunch"}, {"Y/Y", "/Y"}},
        {"no student export", "Fame=0", {"Open lunch"}, {"Y/", "Y/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a store and ini of its own, because the first run changes the flags on
        // the same transaction 42 that the second run starts from.
        TerminalFixture fx;
        fx.writeIni(QStringLiteral("[Hardware]\nPrinter1=Kitchen\n[Options]\n%1\n")
                        .arg(QString::fromLatin1(c.options)));
        // Both lines below carry the category HOT named here, so their BD_IPR value decides
        // whether they print, not their category.
        fx.addRow("KRCSSTAT", {{"CODE", "S1"}, {"IPR", "Y"}, {"IPR_CAT1", "HOT"}});
        fx.addRow("KRCSHEAD", {{"HD_TRAN", 42.0}, {"HD_TYPE", "O"}, {"HD_STAT", "S1"}});
        fx.addRow("KRCSBODY", {{"BD_TRAN", 42.0},
                               {"BD_REF", 5.0},
                               {"BD_TYPE", "I"},
                               {"BD_CAT", "HOT"},
                               {"BD_DESC", "Answered lunch"},
                               {"BD_QUAN", 1.0},
                               {"BD_IPR", "Y"}});
        fx.addRow("KRCSBODY", {{"BD_TRAN", 42.0},
                               {"BD_REF", 10.0},
                               {"BD_TYPE", "I"},
                               {"BD_CAT", "HOT"},
                               {"BD_DESC", "Open lunch"},
                               {"BD_QUAN", 1.0}});
        fx.startTerminal();
        tavro::test::runSale(42, "S1");
        tavro::terminal::KitchenTickets(Form1->Core());
        ASSERT_EQ(fx.spooler().jobs().size(), 1);
        const QString ticket = QString::fromLatin1(fx.spooler().jobs()[0].data);
        // Checks both ways: an expected item must be on the ticket, and the other must be absent.
        for (const char* item : {"Answered lunch", "Open lunch"})
            EXPECT_EQ(ticket.contains(item), c.tickets.contains(item)) << item;
        QStringList flags;
        for (double ref : {5.0, 10.0}) {
            const QVariantMap row = storedRow("KRCSBODY", "BD_TRAN;BD_REF", {42.0, ref});
            flags << row.value("BD_IPR").toString() + "/" + row.value("BD_PRINTED").toString();
        }
        EXPECT_EQ(flags, c.flags);
        tavro::test::endSale();
    }
}

// ---- the questions program and the report

class RecordingStarter : public tavro::os::ProgramStarter
{
public:
    void startDetached(const QString& program, const QStringList& arguments) override
    {
        // Recorded before the failure is thrown, so a failed attempt is on the list too. The bar
        // between arguments shows how they were split: two arguments would read
        // "questions.exe|A|B;C".
        started << program + "|" + arguments.join("|");
        if (fail)
            throw tavro::os::EProgramError(
                QStringLiteral("The program \"%1\" was not found.").arg(program));
    }
    void openWithDesktop(const QString&) override { ADD_FAILURE(); }
    int runAndWait(const QString&, const QStringList&, const QString&) override
    {
        ADD_FAILURE();
        return 0;
    }
    QStringList started;
    bool fail = false;
};

TEST_F(StudentQuestionsTest, TheQuestionsProgramGetsTheSalespersonAsOneArgument)
{
    RecordingStarter starter;
    tavro::os::ProgramStarter* previous = tavro::os::setProgramStarter(&starter);
    // The space and the semicolon would break the value apart if it were pasted into a command
    // line or split as a list.
    fixture.addRow("KRCSOPER", {{"CODE", "OP3"}, {"PASS", "33"}, {"SLSP", "A B;C"}});
    fixture.addRow("KRMNMENU", {{"FUNC", "QU"}, {"SEC", 0}});
    start("[Options]\nFame=1\n");
    Form1->ClearOperator();
    ASSERT_TRUE(Form1->ValidOperator("33"));
    Form1->RunFunction("QU");
    EXPECT_EQ(starter.started, QStringList({"questions.exe|A B;C"}));

    starter.fail = true;
    // Clears out earlier messages, so that the comparison below sees only those of the failed
    // start.
    messages();
    // The starter's exception must not get out of this call. It is turned into an error message
    // with the starter's own text at the end.
    Form1->RunQuestions();
    EXPECT_EQ(messages(),
              QStringList({"TavroPOS Error: The questions program could not be started: "
                           "The program \"questions.exe\" was not found."}));
    // The recording starter is a local object, so the earlier one must be put back before the test
    // ends, or the installed pointer would dangle.
    tavro::os::setProgramStarter(previous);
}

TEST_F(StudentQuestionsTest, TheReportListsTheStudentsWithOpenQuestions)
{
    fixture.addRow("KRSTMAIN",
                   {{"CODE", "10003"}, {"LASTNAME", "Quinn"}, {"FIRSTNAME", "Ada"}, {"FLAG", "Y"}});
    // The apostrophe would end a quoted filter value too early if it went in as it stands, so this
    // student tests how the report builds its filters.
    fixture.addRow("KRSTMAIN",
                   {{"CODE", "X'1"}, {"LASTNAME", "Quote"}, {"FIRSTNAME", "Odd"}, {"FLAG", "Y"}});
    addSale(700, "10001"); // open
    addSale(701, "10001");
    // HD_DINE_IN is already "Y", so this sale adds nothing to the transaction count of 10003,
    // while its open line still counts.
    fixture.addRow("KRCSHEAD",
                   {{"HD_TRAN", 702}, {"HD_TYPE", "I"}, {"HD_SLSP", "10003"}, {"HD_DINE_IN", "Y"}});
    fixture.addRow("KRCSHEAD", {{"HD_TRAN", 703}, {"HD_TYPE", "I"}, {"HD_SLSP", "X'1"}});
    addLine(700, 5, "10001");
    addLine(702, 5, "10003");
    fixture.addRow("KRCSBODY", {{"BD_TRAN", 702},
                                {"BD_REF", 10},
                                {"BD_TYPE", "I"},
                                {"BD_SLSP", "10003"},
                                {"BD_IPR", "Y"}});
    fixture.addRow("KRCSBODY",
                   {{"BD_TRAN", 702}, {"BD_REF", 15}, {"BD_TYPE", "T"}, {"BD_SLSP", "10003"}});
    addLine(701, 5, "10002"); // not a flagged student
    fixture.addRow("KRMNMENU", {{"FUNC", "PS"}, {"SEC", 0}});
    start("[Options]\nFame=1\n");

    Form1->RunFunction("PS");
    ASSERT_EQ(fixture.spooler().jobs().size(), 1);
    const QStringList printed = QString::fromLatin1(fixture.spooler().jobs()[0].data).split("\r\n");
    // The time line can be compared exactly only because the tests run with a fixed clock.
    EXPECT_EQ(printed.mid(0, 4),
              QStringList({"Student Questions", "", "3/15/2024 2:05:00 PM", ""}));
    // Four printed lines for each student, sorted as Lopez, Quinn, Quote. Lopez has sales 700 and
    // 701 open and one open line; Quote has sale 703 and no lines. Okafor is left out despite the
    // open line on sale 701.
    EXPECT_EQ(
        printed.mid(4, 12),
        QStringList({"Lopez, Maria", "Transaction Questions: 2", "    Service Questions: 1", "",
                     "Quinn, Ada", "Transaction Questions: 0", "    Service Questions: 1", "",
                     "Quote, Odd", "Transaction Questions: 1", "    Service Questions: 0", ""}));
    EXPECT_EQ(printed.mid(16, 5), QStringList(5, QString()));
    EXPECT_TRUE(receipt().isEmpty());
    // The report must leave both lookup tables unfiltered, or code that uses them afterwards would
    // not find the rows hidden by its last filter.
    EXPECT_FALSE(dm->tbKRCSHEADLOOK->Filtered());
    EXPECT_FALSE(dm->tbKRCSBODYLOOK->Filtered());

    // Refused while a sale runs.
    tavro::test::runSale(700, "S1");
    messages();
    Form1->RunFunction("PS");
    EXPECT_EQ(messages(), QStringList({"TavroPOS Message: There is a sale started.  You can not "
                                       "perform this function at this time."}));
    // The count is still the one job from before, so the refused call printed nothing.
    EXPECT_EQ(fixture.spooler().jobs().size(), 1);
    tavro::test::endSale();
}

} // namespace
