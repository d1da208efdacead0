// TwCQuestions, the line questions. Terminal layer (dialogs).
#include "terminal/dialogs/twcquestions_form.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/button.h"
#include "platform/vcl/db_text.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"
#include "platform/vcl/panel.h"
#include "terminal/dialogs/question_editors.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/student_questions.h"
#include "terminal/sale_services.h"

#include <QKeyEvent>

TwCQuestions::TwCQuestions(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("wCQuestions"));
    setCaption(QStringLiteral("Invoice Questions"));
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(800, 600);
    setWindowState(wsMaximized);

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->setHeight(48);
    Panel1->setAlign(alTop);
    ALabel1 = new TLabel(Panel1, QStringLiteral("ALabel1"), QStringLiteral("Class:"));
    ALabel1->setBounds(10, 12, 80, 24);
    DBText1 = new TDBText(Panel1, QStringLiteral("DBText1"));
    DBText1->setBounds(ALabel1->Left() + ALabel1->Width() + 8, 12, 90, 24);
    ALabel2 = new TLabel(Panel1, QStringLiteral("ALabel2"), QStringLiteral("Item:"));
    ALabel2->setBounds(DBText1->Left() + DBText1->Width() + 20, 12, 70, 24);
    DBText2 = new TDBText(Panel1, QStringLiteral("DBText2"));
    DBText2->setBounds(ALabel2->Left() + ALabel2->Width() + 8, 12, 420, 24);

    Panel2 = new TPanel(this, QStringLiteral("Panel2"));
    Panel2->setHeight(64);
    Panel2->setAlign(alBottom);
    dxButton1 = new TButton(Panel2, QStringLiteral("dxButton1"), QStringLiteral("OK"));
    dxButton1->setBounds(10, 8, 140, 48);
    dxButton1->OnClick = [this] { SaveLineAnswers(); };
    dxButton2 = new TButton(Panel2, QStringLiteral("dxButton2"), QStringLiteral("Cancel"));
    dxButton2->setBounds(160, 8, 140, 48);
    dxButton2->setCancel(true);
    dxButton2->setModalResult(mrCancel);

    Panel3 = new TPanel(this, QStringLiteral("Panel3"));
    Panel3->setAlign(alClient);

    tbKRSTQUES = questionFormTable(this, QStringLiteral("tbKRSTQUES"), QStringLiteral("KRSTQUES"));
    tbKRSTQUES->setIndexFieldNames(QStringLiteral("CLASS;ORDER"));
    tbKRCSBODY = questionFormTable(this, QStringLiteral("tbKRCSBODY"), QStringLiteral("KRCSBODY"));
    tbKRCSBODY->setIndexFieldNames(QStringLiteral("BD_TRAN;BD_REF"));
    tbKRCSBODY->setFilter(QStringLiteral("BD_IPR <> 'Y' AND BD_TYPE = 'I'"));
    tbKRCSBODY->setFiltered(true);
    tbKRSTCANS = questionFormTable(this, QStringLiteral("tbKRSTCANS"), QStringLiteral("KRSTCANS"));
    tbKRSTCANS->setIndexName(QStringLiteral("0 - TRAN+LINE+ORD"));
    dsKRSTQUES = questionFormSource(this, QStringLiteral("dsKRSTQUES"), tbKRSTQUES);
    dsKRCSBODY = questionFormSource(this, QStringLiteral("dsKRCSBODY"), tbKRCSBODY);
    dsKRSTCANS = questionFormSource(this, QStringLiteral("dsKRSTCANS"), tbKRSTCANS);
    DBText1->setDataSource(dsKRCSBODY);
    DBText1->setDataField(QStringLiteral("BD_CLASS"));
    DBText2->setDataSource(dsKRCSBODY);
    DBText2->setDataField(QStringLiteral("BD_DESC"));
}

TwCQuestions::~TwCQuestions() = default;

void TwCQuestions::FormCreate()
{
    tbKRSTQUES->Open();
    tbKRCSBODY->Open();
    tbKRSTCANS->Open();
}

void TwCQuestions::FormClose(TCloseAction& Action)
{
    Q_UNUSED(Action);
    freeQuestionEditors(*Panel3);
}

void TwCQuestions::LoadLineQuestions(double Tran, double Line)
{
    QuestionCount = 0;
    QuestionTran = Tran;
    QuestionLine = Line;
    const tavro::terminal::LoadedQuestions loaded
        = tavro::terminal::loadLineQuestions({*tbKRSTQUES, *tbKRCSBODY, *tbKRSTCANS}, Tran, Line);
    if (!loaded.found)
        return;
    QuestionCount = 1;
    for (const QString& problem : buildQuestionEditors(*this, *Panel3, loaded.questions))
        MessageOk(problem, QStringLiteral("TavroPOS Message"));
}

void TwCQuestions::SaveLineAnswers()
{
    tavro::terminal::saveLineAnswers({*tbKRSTQUES, *tbKRCSBODY, *tbKRSTCANS},
                                     tavro::terminal::saleCore().settings().FameGrade, QuestionTran,
                                     QuestionLine, questionEditorValues(*Panel3));
    setModalResult(mrOk);
}

void TwCQuestions::keyPressEvent(QKeyEvent* event)
{
    if (questionFormEnter(*this, *event))
        return;
    TForm::keyPressEvent(event);
}
