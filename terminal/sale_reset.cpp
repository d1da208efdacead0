// The sale screen's "RS" function: checks that the grading questions are
// answered, then shows the reset form; the function code refuses it while a
// sale is open. Terminal layer.
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "platform/rtl/clock.h"
#include "platform/vcl/date_edit.h"
#include "terminal/dialogs/krcsrset_form.h"

void TForm1::ResetStations()
{
    wKRCSRSET->eDate->setDate(::Date());
    if (!GradingLetsGoOn(QStringLiteral("Not all Grading questions have been answered.  Would "
                                        "you like to continue?")))
        return;
    wKRCSRSET->ShowModal();
}

bool TForm1::GradingLetsGoOn(const QString& ContinueText)
{
    const tavro::terminal::TerminalSettings& settings = Settings();
    if (!(settings.FameExport || settings.GemCorExport) || !wKRCSRSET
        || wKRCSRSET->GradingAnswered())
        return true;
    if (settings.FameGrade || settings.GemCorGrade) {
        MessageOk(QStringLiteral("Not all grading questions have been answered.  Click OK and "
                                 "answer all questions."),
                  QStringLiteral("Complete Questions"));
        RunQuestions();
        return false;
    }
    return MessageYesNo(ContinueText, QStringLiteral("Continue"), QStringLiteral("&OK"),
                        QStringLiteral("&Cancel"))
           == mrYes;
}

namespace tavro::terminal {

void addResetFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(QStringLiteral("RS"), FunctionNeeds::NoSale,
              [&form](const QString&) { form.ResetStations(); });
}

} // namespace tavro::terminal
