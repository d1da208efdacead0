// The sale screen's student food-service questions: the invoice questions of a
// finished student sale, the line questions of a stored item line, the questions
// program (QU) and the student questions report (PS). Terminal layer (TForm1's
// question section).
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/button_edit.h"
#include "terminal/dialogs/twcquestions_form.h"
#include "terminal/dialogs/twquestions_form.h"
#include "terminal/sale/grading.h"
#include "terminal/sale/student_questions.h"
#include "terminal/sale/student_report.h"

#include <memory>

void TForm1::InvoiceQuestions(double Tran)
{
    const std::unique_ptr<TwQuestions> form(tavro::vcl::createForm<TwQuestions>(this));
    form->LoadQuestions(Tran);
    if (form->QuestionCount > 0)
        form->ShowModal();
    else
        tavro::terminal::markInvoiceAnswered(Tran);
}

void TForm1::AskLineQuestions(double Tran, double LineRef)
{
    {
        const std::unique_ptr<TwCQuestions> form(tavro::vcl::createForm<TwCQuestions>(this));
        form->LoadLineQuestions(Tran, LineRef);
        if (form->QuestionCount > 0
            && tavro::terminal::lineStudent(Tran, LineRef) != QLatin1String("NONE"))
            form->ShowModal();
        else
            tavro::terminal::markLineAnswered(Tran, LineRef);
    }
    if (const std::optional<QString> line
        = tavro::terminal::lineStudentReceiptLine(Core(), Tran, LineRef)) {
        const int last = static_cast<int>(ReceiptLines().size()) - 1;
        InsertReceiptLine(last < 0 ? 0 : last, *line);
    }
}

void TForm1::RunQuestions()
{
    try {
        tavro::terminal::startQuestionsProgram(Core());
    } catch (const Exception& e) {
        MessageOk(QStringLiteral("The questions program could not be started: ") + e.Message(),
                  QStringLiteral("TavroPOS Error"));
    }
}

void TForm1::StudentQuestionsReport()
{
    tavro::terminal::StudentQuestionsReport(Core());
    eMain->SetFocus();
}

namespace tavro::terminal {

void addQuestionFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(QStringLiteral("QU"), FunctionNeeds::Anything,
              [&form](const QString&) { form.RunQuestions(); });
    table.add(QStringLiteral("PS"), FunctionNeeds::NoSale,
              [&form](const QString&) { form.StudentQuestionsReport(); });
}

} // namespace tavro::terminal
