// TwCQuestions, the line questions. Terminal layer (dialogs).
#include "terminal/dialogs/twcquestions_form.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/button.h"
#include "platform/vcl/db_text.h"
#include "platform/vcl/panel.h"
#include "terminal/dialogs/question_editors.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/student_questions.h"

TwCQuestions::TwCQuestions(QWidget* parent)
    : TQuestionForm(parent, QStringLiteral("wCQuestions"),
                    {QStringLiteral("ALabel1"), QStringLiteral("Class:"), 80, 90},
                    {QStringLiteral("ALabel2"), QStringLiteral("Item:"), 70, 420})
{
    dxButton1->OnClick = [this] { SaveLineAnswers(); };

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
    ShowQuestions(loaded.questions);
}

void TwCQuestions::SaveLineAnswers()
{
    tavro::terminal::saveLineAnswers({*tbKRSTQUES, *tbKRCSBODY, *tbKRSTCANS},
                                     tavro::terminal::saleCore().settings().FameGrade, QuestionTran,
                                     QuestionLine, questionEditorValues(*Panel3));
    setModalResult(mrOk);
}
