// TwQuestions, "Invoice Questions". Terminal layer (dialogs).
#include "terminal/dialogs/twquestions_form.h"

#include "platform/db/tbtable.h"
#include "platform/rtl/numbers.h"
#include "platform/vcl/button.h"
#include "platform/vcl/db_text.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"
#include "platform/vcl/panel.h"
#include "terminal/dialogs/question_editors.h"
#include "terminal/sale/student_questions.h"
#include "terminal/sale_services.h"

#include <QKeyEvent>

namespace {

void notFound(double Tran)
{
    MessageDlg(QStringLiteral("There was an error finding Tran#") + FloatToStr(Tran), mtInformation,
               mbOK);
}

} // namespace

TwQuestions::TwQuestions(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("wQuestions"));
    setCaption(QStringLiteral("Invoice Questions"));
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(800, 600);
    setWindowState(wsMaximized);

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->setHeight(48);
    Panel1->setAlign(alTop);
    Label1 = new TLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Transaction:"));
    Label1->setBounds(10, 12, 120, 24);
    DBText1 = new TDBText(Panel1, QStringLiteral("DBText1"));
    DBText1->setBounds(Label1->Left() + Label1->Width() + 8, 12, 140, 24);
    Label2 = new TLabel(Panel1, QStringLiteral("Label2"), QStringLiteral("Customer:"));
    Label2->setBounds(DBText1->Left() + DBText1->Width() + 20, 12, 110, 24);
    DBText2 = new TDBText(Panel1, QStringLiteral("DBText2"));
    DBText2->setBounds(Label2->Left() + Label2->Width() + 8, 12, 380, 24);

    Panel2 = new TPanel(this, QStringLiteral("Panel2"));
    Panel2->setHeight(64);
    Panel2->setAlign(alBottom);
    dxButton1 = new TButton(Panel2, QStringLiteral("dxButton1"), QStringLiteral("OK"));
    dxButton1->setBounds(10, 8, 140, 48);
    dxButton1->OnClick = [this] { SaveAnswers(); };
    dxButton2 = new TButton(Panel2, QStringLiteral("dxButton2"), QStringLiteral("Cancel"));
    dxButton2->setBounds(160, 8, 140, 48);
    dxButton2->setCancel(true);
    dxButton2->setModalResult(mrCancel);

    Panel3 = new TPanel(this, QStringLiteral("Panel3"));
    Panel3->setAlign(alClient);

    tbKRSTTQUE = questionFormTable(this, QStringLiteral("tbKRSTTQUE"), QStringLiteral("KRSTTQUE"));
    tbKRCSHEAD = questionFormTable(this, QStringLiteral("tbKRCSHEAD"), QStringLiteral("KRCSHEAD"));
    tbKRCSHEAD->setIndexFieldNames(QStringLiteral("HD_TRAN"));
    tbKRCSHEAD->setFilter(QStringLiteral("HD_DINE_IN <> 'Y'"));
    tbKRCSHEAD->setFiltered(true);
    tbKRSTTANS = questionFormTable(this, QStringLiteral("tbKRSTTANS"), QStringLiteral("KRSTTANS"));
    tbKRSTTANS->setIndexName(QStringLiteral("0 - TRAN+ORD"));
    dsKRSTTQUE = questionFormSource(this, QStringLiteral("dsKRSTTQUE"), tbKRSTTQUE);
    dsKRCSHEAD = questionFormSource(this, QStringLiteral("dsKRCSHEAD"), tbKRCSHEAD);
    dsKRSTTANS = questionFormSource(this, QStringLiteral("dsKRSTTANS"), tbKRSTTANS);
    DBText1->setDataSource(dsKRCSHEAD);
    DBText1->setDataField(QStringLiteral("HD_TRAN"));
    DBText2->setDataSource(dsKRCSHEAD);
    DBText2->setDataField(QStringLiteral("HD_SNAME"));
}

TwQuestions::~TwQuestions() = default;

void TwQuestions::FormCreate()
{
    tbKRSTTQUE->Open();
    tbKRCSHEAD->Open();
    tbKRSTTANS->Open();
}

void TwQuestions::FormClose(TCloseAction& Action)
{
    Q_UNUSED(Action);
    freeQuestionEditors(*Panel3);
}

void TwQuestions::LoadQuestions(double Tran)
{
    const tavro::terminal::LoadedQuestions loaded
        = tavro::terminal::loadInvoiceQuestions({*tbKRSTTQUE, *tbKRCSHEAD, *tbKRSTTANS}, Tran);
    if (!loaded.found) {
        notFound(Tran);
        return;
    }
    QuestionTran = Tran;
    QuestionCount = static_cast<int>(loaded.questions.size());
    for (const QString& problem : buildQuestionEditors(*this, *Panel3, loaded.questions))
        MessageOk(problem, QStringLiteral("TavroPOS Message"));
}

void TwQuestions::SaveAnswers()
{
    const tavro::terminal::SaveOutcome outcome = tavro::terminal::saveInvoiceAnswers(
        {*tbKRSTTQUE, *tbKRCSHEAD, *tbKRSTTANS}, QuestionTran, questionEditorValues(*Panel3));
    if (outcome == tavro::terminal::SaveOutcome::NotFound) {
        notFound(QuestionTran);
        return;
    }
    setModalResult(mrOk);
}

void TwQuestions::keyPressEvent(QKeyEvent* event)
{
    if (questionFormEnter(*this, *event))
        return;
    TForm::keyPressEvent(event);
}
