// The frame both question forms share. Terminal layer (dialogs).
#include "terminal/dialogs/question_form_base.h"

#include "platform/vcl/button.h"
#include "platform/vcl/db_text.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"
#include "platform/vcl/panel.h"
#include "terminal/dialogs/question_editors.h"
#include "terminal/sale_services.h"

#include <QKeyEvent>

TQuestionForm::TQuestionForm(QWidget* parent, const QString& name, const HeadingItem& first,
                             const HeadingItem& second)
    : TForm(parent)
{
    setObjectName(name);
    setCaption(QStringLiteral("Invoice Questions"));
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(800, 600);
    setWindowState(wsMaximized);

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->setHeight(48);
    Panel1->setAlign(alTop);
    Label1 = new TLabel(Panel1, first.labelName, first.labelText);
    Label1->setBounds(10, 12, first.labelWidth, 24);
    DBText1 = new TDBText(Panel1, QStringLiteral("DBText1"));
    DBText1->setBounds(Label1->Left() + Label1->Width() + 8, 12, first.textWidth, 24);
    Label2 = new TLabel(Panel1, second.labelName, second.labelText);
    Label2->setBounds(DBText1->Left() + DBText1->Width() + 20, 12, second.labelWidth, 24);
    DBText2 = new TDBText(Panel1, QStringLiteral("DBText2"));
    DBText2->setBounds(Label2->Left() + Label2->Width() + 8, 12, second.textWidth, 24);

    Panel2 = new TPanel(this, QStringLiteral("Panel2"));
    Panel2->setHeight(64);
    Panel2->setAlign(alBottom);
    dxButton1 = new TButton(Panel2, QStringLiteral("dxButton1"), QStringLiteral("OK"));
    dxButton1->setBounds(10, 8, 140, 48);
    dxButton2 = new TButton(Panel2, QStringLiteral("dxButton2"), QStringLiteral("Cancel"));
    dxButton2->setBounds(160, 8, 140, 48);
    dxButton2->setCancel(true);
    dxButton2->setModalResult(mrCancel);

    Panel3 = new TPanel(this, QStringLiteral("Panel3"));
    Panel3->setAlign(alClient);
}

TQuestionForm::~TQuestionForm() = default;

void TQuestionForm::ShowQuestions(const QList<tavro::terminal::Question>& questions)
{
    for (const QString& problem : buildQuestionEditors(*this, *Panel3, questions))
        MessageOk(problem, QStringLiteral("TavroPOS Message"));
}

void TQuestionForm::FormClose(TCloseAction& Action)
{
    Q_UNUSED(Action);
    freeQuestionEditors(*Panel3);
}

void TQuestionForm::keyPressEvent(QKeyEvent* event)
{
    if (questionFormEnter(*this, *event))
        return;
    TForm::keyPressEvent(event);
}
