// The frame both question forms share: the heading panel of two labelled data
// texts, the OK and Cancel buttons, the panel the run-time editors go on, and
// the handling of Enter and of the close. Each form adds its tables, what the
// heading shows and what OK stores. Terminal layer (dialogs).
#pragma once

#include "platform/vcl/form.h"
#include "terminal/sale/student_questions.h"

#include <QList>
#include <QString>

class TButton;
class TDBText;
class TLabel;
class TPanel;

class TQuestionForm : public TForm
{
    Q_OBJECT

public:
    // One labelled text of the heading: the label's name, text and width, and
    // the width of the data text after it.
    struct HeadingItem
    {
        QString labelName;
        QString labelText;
        int labelWidth = 0;
        int textWidth = 0;
    };

    TQuestionForm(QWidget* parent, const QString& name, const HeadingItem& first,
                  const HeadingItem& second);
    ~TQuestionForm() override;

    // --- components
    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TDBText* DBText1 = nullptr;
    TLabel* Label2 = nullptr;
    TDBText* DBText2 = nullptr;
    TPanel* Panel2 = nullptr;
    TButton* dxButton1 = nullptr; // OK
    TButton* dxButton2 = nullptr; // Cancel
    TPanel* Panel3 = nullptr;     // the questions

protected:
    // Builds an editor for each of `questions` and tells the operator of every
    // stored answer it could not show.
    void ShowQuestions(const QList<tavro::terminal::Question>& questions);

    void FormClose(TCloseAction& Action) override;
    void keyPressEvent(QKeyEvent* event) override;
};
