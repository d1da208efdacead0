// Tests of the student export's plain computations: the file name, the
// 50-character record, the count line, the served units and the report's
// student line; and of the question rules the forms apply.
#include "terminal/sale/student_export.h"
#include "terminal/sale/student_questions.h"

#include "terminal/sale/terminal_settings.h"

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;

// The flag picks the prefix. The reset number is padded to three digits, so 7 becomes 007, but it
// is not cut: 1234 keeps all four.
TEST(StudentExportFileName, HoldsTheDateAndTheResetNumber)
{
    EXPECT_EQ(studentExportFileName(true, QDate(2004, 3, 9), 7), "ToFAME20040309.007");
    EXPECT_EQ(studentExportFileName(false, QDate(2024, 12, 31), 1234), "ToGemCor20241231.1234");
    EXPECT_EQ(studentExportFileName(true, QDate(2024, 1, 2), 0), "ToFAME20240102.000");
}

// The widths are student 5, invoice 7, one letter, class 5, year 4, month 2, day 2, number 5 and
// grade 3, all right-aligned. That makes 34 characters, and blanks fill the record up to 50. Month
// and day are padded with a blank, not a zero, as in "2024 3 9".
TEST(StudentExportRecord, IsFiftyCharactersInItsColumns)
{
    const struct
    {
        const char* name;
        const char* student;
        double invoice;
        const char* cls;
        int number;
        const char* grade;
        const char* expected;
    } cases[] = {
        {"plain", "10001", 5003, "LUNCH", 1, "3",
         "10001   5003ILUNCH2024 3 9    1  3                "},
        {"short codes, no grade", "12", 7, "L", 12, "",
         "   12      7I    L2024 3 9   12                   "},
        {"a wide grade pushes the blanks", "10001", 5003, "LUNCH", 2, "K-12",
         "10001   5003ILUNCH2024 3 9    2K-12               "},
        {"a wide invoice pushes everything", "10001", 12345678, "LUNCH", 3, "1",
         "1000112345678ILUNCH2024 3 9    3  1               "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString record = studentExportRecord(c.student, c.invoice, "I", c.cls,
                                                   QDate(2024, 3, 9), c.number, c.grade);
        EXPECT_EQ(record, QString::fromLatin1(c.expected));
        // A value too wide for its column is not cut but moves what follows. An invoice of 8
        // digits makes the filled part 35 long, so 15 blanks are added instead of 16 and the
        // length holds.
        EXPECT_EQ(record.size(), 50);
    }
}

// Halves go to the even number, 2.5 to 2 and 3.5 to 4. A negative quantity counts as 0 units,
// unlike serialsNeeded, which keeps the sign.
TEST(StudentExport, CountsAndUnits)
{
    EXPECT_EQ(studentExportCountLine(0), "00000");
    EXPECT_EQ(studentExportCountLine(42), "00042");
    const struct
    {
        double quantity;
        int units;
    } units[] = {{3, 3}, {0.4, 0}, {2.5, 2}, {3.5, 4}, {-2, 0}, {0, 0}};
    for (const auto& u : units) {
        SCOPED_TRACE(u.quantity);
        EXPECT_EQ(servedUnits(u.quantity), u.units);
    }
}

// The third argument says whether the student is new and the fourth is the answer. For a student
// already shown the answer is ignored and the line ends after the name, still padded to 25
// characters.
TEST(StudentReportLine, MarksTheRequestOnlyForANewStudent)
{
    EXPECT_EQ(studentReportLine("10001", "Lopez,Maria", true, true),
              "10001 Lopez,Maria              Req-Y");
    EXPECT_EQ(studentReportLine("10001", "Lopez,Maria", true, false),
              "10001 Lopez,Maria              Req-N");
    EXPECT_EQ(studentReportLine("10001", "Lopez,Maria", false, true),
              "10001 Lopez,Maria              ");
    // The joined name is cut at 25 characters: 17 for the surname, the comma, and 7 left for the
    // first name.
    EXPECT_EQ(studentName("Featherstonehaugh", "Bartholomew"), "Featherstonehaugh,Barthol");
}

TEST(QuestionRules, EditorsNamesAndStoredAnswers)
{
    EXPECT_EQ(questionEditor(1), QuestionEditor::Text);
    EXPECT_EQ(questionEditor(5), QuestionEditor::Choice);
    EXPECT_EQ(questionEditor(0), QuestionEditor::None);
    // 0 and 6 lie just outside the types 1 to 5 and have no editor.
    EXPECT_EQ(questionEditor(6), QuestionEditor::None);
    EXPECT_EQ(questionEditorName(3), "Q3");
    EXPECT_EQ(questionOrdOf("Q12"), 12);
    // A name that starts with Q but has no number gives 0, whereas a name of another kind gives no
    // value, so the two can be told apart.
    EXPECT_EQ(questionOrdOf("Qx"), 0);
    EXPECT_EQ(questionOrdOf("Label1"), std::nullopt);
    for (const char* ticked : {"TRUE", "true", "Yes", "y"})
        EXPECT_TRUE(answerTicks(ticked)) << ticked;
    // Case does not matter for a tick, but blanks are not trimmed: " TRUE" stays clear.
    for (const char* clear : {"FALSE", "", "no", " TRUE"})
        EXPECT_FALSE(answerTicks(clear)) << clear;
    EXPECT_EQ(choiceItems("K,1,2"), QStringList({"K", "1", "2"}));
    // A plain split of an empty text would give one empty entry; here the list must have none.
    EXPECT_TRUE(choiceItems("").isEmpty());

    const EditorValue box{"Q1", "", true};
    const EditorValue text{"Q2", "Snack", false};
    // Type 4 stores the tick as TRUE or FALSE and ignores the text, so "Snack" becomes FALSE. Type
    // 5 stores the text itself, and an unknown type stores nothing.
    EXPECT_EQ(storedAnswer(4, box), "TRUE");
    EXPECT_EQ(storedAnswer(4, text), "FALSE");
    EXPECT_EQ(storedAnswer(5, text), "Snack");
    EXPECT_EQ(storedAnswer(7, text), std::nullopt);

    // The grade counts as open only when all the conditions hold together. The next three checks
    // each break one of them, and the last changes the case of the caption and the answer at once.
    EXPECT_TRUE(gradeLeftOpen(true, 1, "Student Grade", "0"));
    EXPECT_FALSE(gradeLeftOpen(false, 1, "Student Grade", "0"));
    EXPECT_FALSE(gradeLeftOpen(true, 2, "Student Grade", "0"));
    EXPECT_FALSE(gradeLeftOpen(true, 1, "Grade", "0"));
    EXPECT_FALSE(gradeLeftOpen(true, 1, "Student grade", "00"));

    TerminalSettings settings;
    EXPECT_STREQ(kitchenSentField(settings), "BD_IPR");
    // The same settings value is switched over, so this one flag accounts for the change of field
    // name.
    settings.GemCorExport = true;
    EXPECT_STREQ(kitchenSentField(settings), "BD_PRINTED");
}

} // namespace
