// The invoice and line questions of the student food-service options. Terminal
// layer (the sale's core).
#include "terminal/sale/student_questions.h"

#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/format.h"
#include "terminal/sale/own_views.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/terminal_settings.h"

namespace tavro::terminal {

using tavro::db::integer;
using tavro::db::num;
using tavro::db::setNum;
using tavro::db::setStr;
using tavro::db::str;

namespace {

// Loads, stores and checks the answers to invoice and line questions, and formats the student line
// that depends on them. Loading pairs the defined questions with answer rows and creates the rows
// that are missing; saving writes the editors' values back and flags the invoice or line once no
// stored answer is left open. Both paths go through shared helpers that differ only in the key:
// the transaction alone for an invoice, transaction and line for a sale line. Answers and flag are
// written in one transaction, so neither is kept without the other.
const QString yes = QStringLiteral("Y");

// A question row as it is read before its answer is looked up.
struct QuestionRow
{
    int ord = 0;
    int type = 0;
    QString text;
    QString other;
};

// Cancels a pending edit of each view after a failed write: the transaction is
// rolled back and no view may keep the half-made row.
void cancelPending(std::initializer_list<TtbTable*> views)
{
    for (TtbTable* view : views) {
        if (view->State() == dsEdit || view->State() == dsInsert)
            view->Cancel();
    }
}

// The answers of `rows` for one key (TRAN, or TRAN and LINE): an answer row is
// appended for every question that has none, in one transaction when any is.
QList<Question> answered(TtbTable& answers, const QVariantList& key, const QList<QuestionRow>& rows,
                         const std::function<void()>& fillKey)
{
    // Works on a copy of the key, so the order number of one question does not pile up on the
    // next.
    auto keyOf = [&key](int ord) {
        QVariantList full = key;
        full << ord;
        return full;
    };
    // This pass only looks for a gap and stops searching at the first one. When all rows exist,
    // loading opens no transaction and writes nothing.
    bool missing = false;
    for (const QuestionRow& row : rows)
        missing = missing || !answers.FindKey(keyOf(row.ord));
    if (missing) {
        TtbTransaction transaction(answers.Session());
        try {
            for (const QuestionRow& row : rows) {
                // Looked up again inside the loop because the first pass did not note which rows
                // were missing. It also covers two questions with the same order number: the
                // second finds the row just added and is skipped.
                if (answers.FindKey(keyOf(row.ord)))
                    continue;
                answers.Append();
                // The key fields can be set only once Append has opened the new row, and must be
                // there before Post. The caller supplies them because invoice and line answers
                // have different keys.
                fillKey();
                setNum(answers, "ORD", row.ord);
                setStr(answers, "QUESTION", row.text);
                setNum(answers, "TYPE", row.type);
                answers.Post();
            }
            transaction.Commit();
        } catch (...) {
            cancelPending({&answers});
            throw;
        }
    }
    QList<Question> questions;
    for (const QuestionRow& row : rows) {
        Question question{row.ord, row.type, row.text, row.other, QString()};
        // Read back from the table so that existing and newly added rows are treated alike. A row
        // that cannot be found leaves the answer empty.
        if (answers.FindKey(keyOf(row.ord)))
            question.answer = str(answers, "ANSWER");
        questions << question;
    }
    return questions;
}

// Stores every editor's answer under `key` (+ its order number); true when each
// of them holds an answer afterwards. `keepsOpen` may rule an answer out (the
// grade "0").
bool storeAnswers(
    TtbTable& answers, const QVariantList& key, const QList<EditorValue>& editors,
    const std::function<void()>& fillKey,
    const std::function<bool(int ord, const QString& question, const QString& answer)>& keepsOpen)
{
    bool allAnswered = true;
    for (const EditorValue& editor : editors) {
        // Editors whose name does not start with "Q" are passed over and have no say in whether
        // everything is answered.
        const std::optional<int> ord = questionOrdOf(editor.name);
        if (!ord)
            continue;
        QVariantList full = key;
        full << *ord;
        if (answers.FindKey(full)) {
            answers.Edit();
        } else {
            answers.Append();
            fillKey();
            setNum(answers, "ORD", *ord);
            // A row created while saving has no question definition at hand, so it gets type 1 and
            // takes the editor's text as it is.
            setNum(answers, "TYPE", 1);
        }
        // The type stored in the row, not the editor, decides what is written. A type outside 1 to
        // 5 leaves the existing answer alone.
        if (const std::optional<QString> value = storedAnswer(integer(answers, "TYPE"), editor))
            setStr(answers, "ANSWER", *value);
        // The check reads the field after the write, so an older answer that was left alone still
        // counts. An open answer is posted too; it only holds back the flag.
        const QString answer = str(answers, "ANSWER");
        if (answer.isEmpty() || (keepsOpen && keepsOpen(*ord, str(answers, "QUESTION"), answer)))
            allAnswered = false;
        answers.Post();
    }
    return allAnswered;
}

} // namespace

QuestionEditor questionEditor(int type)
{
    switch (type) {
    case 1:
        return QuestionEditor::Text;
    case 2:
        return QuestionEditor::Number;
    case 3:
        return QuestionEditor::Date;
    case 4:
        return QuestionEditor::Check;
    case 5:
        return QuestionEditor::Choice;
    default:
        return QuestionEditor::None;
    }
}

QString questionEditorName(int ord)
{
    return QStringLiteral("Q") + QString::number(ord);
}

std::optional<int> questionOrdOf(const QString& name)
{
    if (!name.startsWith(QLatin1Char('Q')))
        return std::nullopt;
    bool ok = false;
    const int ord = name.mid(1).toInt(&ok);
    // "Q3" gives 3, while a name such as "Qx" gives 0 instead of no value. Only a different first
    // letter gives none.
    return ok ? ord : 0;
}

bool answerTicks(const QString& answer)
{
    if (answer.isEmpty())
        return false;
    // Only the first letter counts: "TRUE", "t" and "Yes" tick the box, "FALSE" and "1" do not.
    const QChar first = answer.at(0);
    return first == QLatin1Char('T') || first == QLatin1Char('t') || first == QLatin1Char('Y')
           || first == QLatin1Char('y');
}

QStringList choiceItems(const QString& other)
{
    // Splitting an empty text would give one empty choice, so it is caught first. Empty parts
    // inside a text are kept: "A,,B" gives three choices.
    if (other.isEmpty())
        return {};
    return other.split(QLatin1Char(','));
}

std::optional<QString> storedAnswer(int answerType, const EditorValue& value)
{
    switch (answerType) {
    case 1:
    case 2:
    case 3:
    case 5:
        return value.text;
    case 4:
        return value.checked ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return std::nullopt;
    }
}

bool gradeLeftOpen(bool fameGrade, int ord, const QString& question, const QString& answer)
{
    // All four conditions must hold: a "0" for question 1 about the student grade is open only
    // with the grade option on, and the same "0" for another question counts as an answer.
    return ord == 1 && fameGrade && question.toLower().contains(QLatin1String("student grade"))
           && answer == QLatin1String("0");
}

LoadedQuestions loadInvoiceQuestions(const InvoiceQuestionViews& views, double Tran)
{
    LoadedQuestions loaded;
    if (!views.heads.FindKey({Tran}))
        return loaded;
    // An invoice counts as found as soon as its header exists, even without any questions. The
    // line version below also needs at least one question.
    loaded.found = true;
    QList<QuestionRow> rows;
    for (views.questions.First(); !views.questions.Eof(); views.questions.Next())
        rows << QuestionRow{integer(views.questions, "ORD"), integer(views.questions, "TYPE"),
                            str(views.questions, "QUESTION"), str(views.questions, "OTHER")};
    TtbTable& answers = views.answers;
    loaded.questions = answered(answers, {Tran}, rows, [&] { setNum(answers, "TRAN", Tran); });
    return loaded;
}

SaveOutcome saveInvoiceAnswers(const InvoiceQuestionViews& views, double Tran,
                               const QList<EditorValue>& editors)
{
    TtbTable& heads = views.heads;
    TtbTable& answers = views.answers;
    if (!heads.FindKey({Tran}))
        return SaveOutcome::NotFound;
    TtbTransaction transaction(answers.Session());
    try {
        // No rule for open answers is passed here, so for an invoice any text that is not empty is
        // an answer, "0" included.
        const bool allAnswered
            = storeAnswers(answers, {Tran}, editors, [&] { setNum(answers, "TRAN", Tran); }, {});
        if (allAnswered) {
            heads.Edit();
            setStr(heads, "HD_DINE_IN", yes);
            heads.Post();
        }
        transaction.Commit();
        return allAnswered ? SaveOutcome::AllAnswered : SaveOutcome::Saved;
    } catch (...) {
        // Both views are covered because the failure may come from either one, and the check of
        // their state leaves the idle one alone.
        cancelPending({&answers, &heads});
        throw;
    }
}

LoadedQuestions loadLineQuestions(const LineQuestionViews& views, double Tran, double Line)
{
    LoadedQuestions loaded;
    // Refreshed before the search so that the lookup does not work on rows the view read earlier.
    views.lines.Refresh();
    if (!views.lines.FindKey({Tran, Line}))
        return loaded;
    const QString itemClass = str(views.lines, "BD_CLASS");
    TtbTable& questions = views.questions;
    // The same class as start and end narrows the view to the questions of that class. The range
    // stays set until the next load replaces it.
    questions.SetRange({itemClass}, {itemClass});
    QList<QuestionRow> rows;
    for (questions.First(); !questions.Eof(); questions.Next())
        rows << QuestionRow{integer(questions, "ORDER"), integer(questions, "TYPE"),
                            str(questions, "QUESTION"), str(questions, "OTHER")};
    // A class without questions reports nothing found, and no answer rows are created for the
    // line.
    if (rows.isEmpty())
        return loaded;
    loaded.found = true;
    TtbTable& answers = views.answers;
    loaded.questions = answered(answers, {Tran, Line}, rows, [&] {
        setNum(answers, "TRAN", Tran);
        setNum(answers, "LINE", Line);
    });
    return loaded;
}

SaveOutcome saveLineAnswers(const LineQuestionViews& views, bool fameGrade, double Tran,
                            double Line, const QList<EditorValue>& editors)
{
    TtbTable& lines = views.lines;
    TtbTable& answers = views.answers;
    TtbTransaction transaction(answers.Session());
    try {
        const bool allAnswered = storeAnswers(
            answers, {Tran, Line}, editors,
            [&] {
                setNum(answers, "TRAN", Tran);
                setNum(answers, "LINE", Line);
            },
            [fameGrade](int ord, const QString& question, const QString& answer) {
                return gradeLeftOpen(fameGrade, ord, question, answer);
            });
        // The line is searched after its answers are stored. When it is missing, the answers are
        // still committed and the caller gets NotFound, which takes precedence over the other
        // outcomes.
        const bool lineOpen = lines.FindKey({Tran, Line});
        if (allAnswered && lineOpen) {
            lines.Edit();
            setStr(lines, "BD_IPR", yes);
            lines.Post();
        }
        transaction.Commit();
        if (!lineOpen)
            return SaveOutcome::NotFound;
        return allAnswered ? SaveOutcome::AllAnswered : SaveOutcome::Saved;
    } catch (...) {
        cancelPending({&answers, &lines});
        throw;
    }
}

namespace {

void flagRow(const QString& table, const QString& index, const QVariantList& key, const char* field)
{
    // Uses a view of its own, so the position and edit state of the caller's views are not
    // disturbed. A row that is not on file is passed over without an error.
    std::unique_ptr<TtbTable> view = openOwnView(table, index);
    if (!view->FindKey(key))
        return;
    view->Edit();
    try {
        setStr(*view, field, yes);
        view->Post();
    } catch (...) {
        view->Cancel();
        throw;
    }
}

} // namespace

void markInvoiceAnswered(double Tran)
{
    flagRow(QStringLiteral("KRCSHEAD"), QStringLiteral("HD_TRAN"), {Tran}, "HD_DINE_IN");
}

void markLineAnswered(double Tran, double Line)
{
    flagRow(QStringLiteral("KRCSBODY"), QStringLiteral("BD_TRAN;BD_REF"), {Tran, Line}, "BD_IPR");
}

QString lineStudent(double Tran, double Line)
{
    std::unique_ptr<TtbTable> lines
        = openOwnView(QStringLiteral("KRCSBODY"), QStringLiteral("BD_TRAN;BD_REF"));
    // An unknown line and a line without a student both give an empty string, so the caller cannot
    // tell them apart.
    return lines->FindKey({Tran, Line}) ? str(*lines, "BD_SLSP") : QString();
}

QString studentName(const QString& lastName, const QString& firstName)
{
    return (lastName + QLatin1Char(',') + firstName).left(25);
}

std::optional<QString> lineStudentReceiptLine(SaleCore& core, double Tran, double Line)
{
    std::unique_ptr<TtbTable> answers
        = openOwnView(QStringLiteral("KRSTCANS"), QStringLiteral("TRAN;LINE;ORD"));
    // Without an answer to question 0 there is no student line at all, and the student file is not
    // opened.
    if (!answers->FindKey({Tran, Line, 0}))
        return std::nullopt;
    const QString student = lineStudent(Tran, Line);
    std::unique_ptr<TtbTable> students = openOwnView(
        QStringLiteral("KRSTMAIN"), QStringLiteral("CODE"), QStringLiteral("FLAG = 'Y'"));
    if (!students->FindKey({student}))
        return std::nullopt;
    const QString name = studentName(str(*students, "LASTNAME"), str(*students, "FIRSTNAME"));
    // Held by reference because the new code must reach the sale context. There it tells the next
    // call whether the student has changed.
    QString& last = core.context().Sale.LastStudentCode;
    // For the same student as last time the line carries the name without the request mark, even
    // if this line's answer differs.
    if (student == last)
        return Format(QStringLiteral("%-5s %-25s"), student, name);
    last = student;
    return Format(str(*answers, "ANSWER") == QLatin1String("TRUE")
                      ? QStringLiteral("%-5s %-25sReq-Y")
                      : QStringLiteral("%-5s %-25sReq-N"),
                  student, name);
}

const char* kitchenSentField(const TerminalSettings& settings)
{
    // With either export on, BD_IPR already records that a line's questions are answered, so the
    // kitchen mark needs a field of its own.
    return settings.FameExport || settings.GemCorExport ? "BD_PRINTED" : "BD_IPR";
}

} // namespace tavro::terminal
