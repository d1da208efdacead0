// The run-time part of the two question forms. Terminal layer (dialogs).
#include "terminal/dialogs/question_editors.h"

#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/vcl/calc_edit.h"
#include "platform/vcl/check_box.h"
#include "platform/vcl/combo_box.h"
#include "platform/vcl/date_edit.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/form.h"
#include "platform/vcl/label.h"
#include "terminal/tillbrookdm.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

using tavro::terminal::EditorValue;
using tavro::terminal::Question;
using tavro::terminal::QuestionEditor;

namespace {

constexpr int labelLeft = 10;
constexpr int firstTop = 10;
constexpr int rowStep = 30;
constexpr int textEditWidth = 300;
constexpr int answerLength = 80; // ANSWER of KRSTTANS and KRSTCANS

// The date editor of a question: empty until the operator picks a date (a date
// question left alone is not answered), its text the short date.
class QuestionDateEdit : public TDateEdit
{
public:
    QuestionDateEdit(QWidget* parent, const QString& name)
        : TDateEdit(parent, name)
    {
        setDisplayFormat(QStringLiteral("M/d/yyyy"));
        setMinimumDate(emptyDate());
        setSpecialValueText(QStringLiteral(" "));
        clearDate();
    }
    bool isEmpty() const { return date() == emptyDate(); }
    void clearDate() { setDate(emptyDate()); }
    QString answerText() const { return isEmpty() ? QString() : DateToStr(date()); }

protected:
    // The first touch or key of an empty editor starts from today, so the
    // calendar opens on this month; Delete empties it again.
    void mousePressEvent(QMouseEvent* event) override
    {
        startFromToday();
        TDateEdit::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Delete) {
            clearDate();
            event->accept();
            return;
        }
        if (!event->text().isEmpty() || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
            startFromToday();
        TDateEdit::keyPressEvent(event);
    }

private:
    static QDate emptyDate() { return QDate(1752, 9, 14); }
    void startFromToday()
    {
        if (isEmpty())
            setDate(::Date());
    }
};

// The editor of one question, showing its stored answer; nullptr for a type that
// has none. `problem` tells of an answer the editor cannot show.
QWidget* makeEditor(QWidget& panel, const Question& question, QString& problem)
{
    const QString name = tavro::terminal::questionEditorName(question.ord);
    switch (tavro::terminal::questionEditor(question.type)) {
    case QuestionEditor::Text: {
        auto* edit = new TcxTextEdit(&panel, name);
        edit->setMaxLength(answerLength);
        edit->setWidth(textEditWidth);
        edit->setText(question.answer);
        return edit;
    }
    case QuestionEditor::Number: {
        auto* edit = new TcxCalcEdit(&panel, name);
        edit->setMaxLength(answerLength);
        double value = 0;
        if (!question.answer.isEmpty() && !TryStrToFloat(question.answer, value))
            problem = QStringLiteral("is not a number");
        edit->setValue(value);
        return edit;
    }
    case QuestionEditor::Date: {
        auto* edit = new QuestionDateEdit(&panel, name);
        QDate date;
        if (!question.answer.isEmpty()) {
            if (TryStrToDate(question.answer, date))
                edit->setDate(date);
            else
                problem = QStringLiteral("is not a date");
        }
        return edit;
    }
    case QuestionEditor::Check: {
        auto* box = new TcxCheckBox(&panel, name);
        // Big enough to tick with a finger.
        box->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 24px; height: 24px; }"));
        box->setChecked(tavro::terminal::answerTicks(question.answer));
        return box;
    }
    case QuestionEditor::Choice: {
        auto* box = new TcxComboBox(&panel, name);
        box->setStyle(csDropDown);
        // Enter keeps the text typed as the answer; it does not grow the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        for (const QString& item : tavro::terminal::choiceItems(question.other))
            box->Items()->Add(item);
        box->setText(question.answer);
        return box;
    }
    case QuestionEditor::None:
        break;
    }
    return nullptr;
}

} // namespace

QStringList buildQuestionEditors(TForm& form, QWidget& panel, const QList<Question>& questions)
{
    QStringList problems;
    int top = firstTop;
    for (const Question& question : questions) {
        auto* label = new TLabel(&panel, QString(), question.text);
        label->setLeft(labelLeft);
        label->setTop(top);
        label->show();
        QString problem;
        if (QWidget* editor = makeEditor(panel, question, problem)) {
            editor->move(label->Left() + label->Width() + 10, top);
            editor->show();
            if (question.ord == 1)
                form.setActiveControl(editor);
        }
        if (!problem.isEmpty())
            problems << QStringLiteral("The stored answer \"%1\" to \"%2\" %3; answer it again.")
                            .arg(question.answer, question.text, problem);
        top += rowStep;
    }
    return problems;
}

QList<EditorValue> questionEditorValues(const QWidget& panel)
{
    QList<EditorValue> values;
    for (QObject* child : panel.children()) {
        const QString name = child->objectName();
        if (!name.startsWith(QLatin1Char('Q')))
            continue;
        EditorValue value{name, QString(), false};
        if (auto* date = dynamic_cast<QuestionDateEdit*>(child))
            value.text = date->answerText();
        else if (auto* box = dynamic_cast<TCheckBox*>(child))
            value.checked = box->Checked();
        else if (auto* combo = dynamic_cast<TComboBox*>(child))
            value.text = combo->Text();
        else if (auto* edit = dynamic_cast<TEdit*>(child))
            value.text = edit->Text();
        else
            continue;
        values << value;
    }
    return values;
}

bool questionFormEnter(TForm& form, QKeyEvent& event)
{
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    event.accept();
    // On OK or Cancel, Enter presses it: the operator has gone past every answer.
    if (auto* button = qobject_cast<QPushButton*>(form.focusWidget())) {
        button->click();
        return true;
    }
    form.SelectNext();
    return true;
}

void freeQuestionEditors(QWidget& panel)
{
    const QObjectList children = panel.children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if ((*it)->isWidgetType())
            delete *it;
    }
}

TtbTable* questionFormTable(QObject* owner, const QString& name, const QString& table)
{
    auto* view = new TtbTable(owner);
    view->setObjectName(name);
    if (dm)
        view->setSession(dm->tbSession1);
    view->setTableName(table);
    return view;
}

TDataSource* questionFormSource(QObject* owner, const QString& name, TtbTable* table)
{
    auto* source = new TDataSource(owner);
    source->setObjectName(name);
    source->setDataSet(table);
    return source;
}
