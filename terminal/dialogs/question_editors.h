// The run-time part of the two question forms (invoice and line questions): one
// label and one editor per question on the form's question panel, the editor
// named "Q" + the question's order number, and the editors' values read back by
// those names when the answers are saved. Terminal layer (dialogs).
#pragma once

#include "terminal/sale/student_questions.h"

#include <QList>
#include <QString>
#include <QStringList>

class QKeyEvent;
class QObject;
class QWidget;
class TDataSource;
class TForm;
class TtbTable;

// Builds the label and the editor of each question on `panel`, from the top
// down, 30 pixels apart; the editor of order 1 becomes `form`'s active control.
// An answer the editor cannot show (a number or date that is not one) is left
// out of the editor; the problems are returned, one text per question, for the
// form to tell the operator.
QStringList buildQuestionEditors(TForm& form, QWidget& panel,
                                 const QList<tavro::terminal::Question>& questions);

// The value of every control on `panel` whose name begins with "Q", first to last.
QList<tavro::terminal::EditorValue> questionEditorValues(const QWidget& panel);

// Enter on a question form's editor moves on to the next control and never
// closes the form: a code scanned while the questions are shown must not be
// stored as an answer behind the operator's back. On the OK or Cancel button,
// which Enter reaches after the last editor, it presses the button. True when
// the key was Enter.
bool questionFormEnter(TForm& form, QKeyEvent& event);

// Frees every control on `panel`, from the last to the first.
void freeQuestionEditors(QWidget& panel);

// A question form's own view of `table`, owned by `owner` and named `name`: on
// the store alias "Tavro" whatever the ini's Alias says, in the data module's
// session so that its writes join that session's transactions.
TtbTable* questionFormTable(QObject* owner, const QString& name, const QString& table);
// A data source named `name` on `table`.
TDataSource* questionFormSource(QObject* owner, const QString& name, TtbTable* table);
