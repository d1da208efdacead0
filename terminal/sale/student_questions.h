// The invoice and line questions of the student food-service options: which
// editor a question type gets, how an editor's value becomes a stored answer, and
// the loading and saving of the answers of one transaction (KRSTTANS) or one sale
// line (KRSTCANS), with the flags that mark them answered (the header's
// HD_DINE_IN, the line's BD_IPR). The question forms own their table views and
// hand them in; the sale screen's steps around the forms are here too. Terminal
// layer (the sale's core).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TtbTable;

namespace tavro::terminal {

class SaleCore;
struct TerminalSettings;

// --- question types and their editors

// The editor of a question TYPE: 1 text, 2 number, 3 date, 4 check box,
// 5 choice list; any other type has none (a label only).
enum class QuestionEditor { Text, Number, Date, Check, Choice, None };
QuestionEditor questionEditor(int type);

// An editor is named "Q" followed by its question's order number, and found
// again by that name when the answers are saved.
QString questionEditorName(int ord);
// The order number of an editor named "Q..." (0 when the rest is not an
// integer); none for a name that does not begin with "Q".
std::optional<int> questionOrdOf(const QString& name);

// A check box is ticked when the answer begins with T, t, Y or y.
bool answerTicks(const QString& answer);
// The items of a choice list: OTHER read as comma-separated text.
QStringList choiceItems(const QString& other);

// One question as its form shows it, with the stored answer.
struct Question
{
    int ord = 0;
    int type = 0;
    QString text;
    QString other;
    QString answer;
};

// What one editor holds when the answers are saved.
struct EditorValue
{
    QString name; // "Q" + order number
    QString text; // the editor's text (empty for a check box)
    bool checked = false;
};

// What an answer row of TYPE `answerType` stores from an editor: the text for
// 1, 2, 3 and 5, "TRUE" or "FALSE" for 4; none (the answer is left) otherwise.
std::optional<QString> storedAnswer(int answerType, const EditorValue& value);

// The student grade of a line counts as not answered when it is "0" and
// FameGrade is on: order 1, a question text containing "student grade".
bool gradeLeftOpen(bool fameGrade, int ord, const QString& question, const QString& answer);

// --- invoice questions (one transaction)

// The views of the invoice-questions form: the questions (KRSTTQUE), the sale
// headers whose questions are open (KRCSHEAD by HD_TRAN, filtered to HD_DINE_IN
// <> 'Y') and the answers (KRSTTANS by TRAN+ORD).
struct InvoiceQuestionViews
{
    TtbTable& questions;
    TtbTable& heads;
    TtbTable& answers;
};

// The questions found for a transaction or line; `found` is false when its
// header or line is not open for questions.
struct LoadedQuestions
{
    bool found = false;
    QList<Question> questions;
};

// The questions of transaction Tran in the question table's order, each with
// its answer; an answer row is added (in one transaction) for each question that
// has none. Leaves the header view on the transaction.
LoadedQuestions loadInvoiceQuestions(const InvoiceQuestionViews& views, double Tran);

enum class SaveOutcome {
    NotFound,    // the header or line is no longer open for questions
    Saved,       // stored; some answer is still empty
    AllAnswered, // stored, and the header or line is flagged answered
};

// Stores the editors' answers of transaction Tran and, when every one holds an
// answer, HD_DINE_IN = "Y", all in one transaction.
SaveOutcome saveInvoiceAnswers(const InvoiceQuestionViews& views, double Tran,
                               const QList<EditorValue>& editors);

// --- line questions (one sale line)

// The views of the line-questions form: the questions of each class (KRSTQUES
// by CLASS;ORDER), the item lines whose questions are open (KRCSBODY by
// BD_TRAN;BD_REF, filtered to BD_IPR <> 'Y' AND BD_TYPE = 'I') and the answers
// (KRSTCANS by TRAN+LINE+ORD).
struct LineQuestionViews
{
    TtbTable& questions;
    TtbTable& lines;
    TtbTable& answers;
};

// The questions of line Line of transaction Tran by its class, in ORDER order,
// each with its answer, answer rows added as for the invoice. Not found: the
// line is not an open item line, or its class has no questions.
LoadedQuestions loadLineQuestions(const LineQuestionViews& views, double Tran, double Line);

// Stores the answers of the line and, when all are answered (a grade "0" is not
// while FameGrade is on), BD_IPR = "Y", in one transaction.
SaveOutcome saveLineAnswers(const LineQuestionViews& views, bool fameGrade, double Tran,
                            double Line, const QList<EditorValue>& editors);

// --- the sale screen's steps around the forms

// Flags the header of Tran as answered (HD_DINE_IN = "Y"): a student sale
// without questions, or a sale for "NONE".
void markInvoiceAnswered(double Tran);
// Flags line Line of Tran as answered (BD_IPR = "Y").
void markLineAnswered(double Tran, double Line);

// The student code BD_SLSP of line Line of Tran; empty when there is no such line.
QString lineStudent(double Tran, double Line);

// The student line the receipt gets after a line's questions: when the line's
// "requested" answer (order 0) and its student are on file, Format("%-5s
// %-25sReq-Y") (or "Req-N") for a student other than the context's
// LastStudentCode, which then becomes this one, or Format("%-5s %-25s") for the
// same student again. None otherwise.
std::optional<QString> lineStudentReceiptLine(SaleCore& core, double Tran, double Line);

// The name a student line shows: the first 25 characters of LASTNAME + ","
// + FIRSTNAME.
QString studentName(const QString& lastName, const QString& firstName);

// --- the kitchen-ticket flag

// The field of a sale line that marks it sent to the kitchen. The line questions
// mark answered lines in BD_IPR, which the grading check, the questions program
// and the student report read; where a student food-service export is on, the
// kitchen tickets therefore keep their own mark in BD_PRINTED, which no item
// line uses otherwise. Without an export the kitchen keeps BD_IPR, as stored
// open orders have it.
const char* kitchenSentField(const TerminalSettings& settings);

} // namespace tavro::terminal
