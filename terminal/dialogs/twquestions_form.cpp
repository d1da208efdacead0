// TwQuestions, "Invoice Questions". Terminal layer (dialogs).
#include "terminal/dialogs/twquestions_form.h"

#include "platform/db/tbtable.h"
#include "platform/rtl/numbers.h"
#include "platform/vcl/button.h"
#include "platform/vcl/db_text.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/dialogs.h"
#include "terminal/dialogs/question_editors.h"
#include "terminal/sale/student_questions.h"

namespace {

void notFound(double Tran)
{
    MessageDlg(QStringLiteral("There was an error finding Tran#") + FloatToStr(Tran), mtInformation,
               mbOK);
}

} // namespace

TwQuestions::TwQuestions(QWidget* parent)
    : TQuestionForm(parent, QStringLiteral("wQuestions"),
                    {QStringLiteral("Label1"), QStringLiteral("Transaction:"), 120, 140},
                    {QStringLiteral("Label2"), QStringLiteral("Customer:"), 110, 380})
{
    dxButton1->OnClick = [this] { SaveAnswers(); };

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
    ShowQuestions(loaded.questions);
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
