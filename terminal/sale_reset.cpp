// The sale screen's "RS" function: checks that no sale is open and that the
// grading questions are answered, then shows the reset form. Terminal layer.
#include "terminal/tillbrookunit.h"

#include "platform/db/tbtable.h"
#include "platform/os/program_starter.h"
#include "platform/rtl/clock.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/date_edit.h"
#include "terminal/dialogs/krcsrset_form.h"
#include "terminal/tillbrookdm.h"

void TForm1::ResetStations()
{
    if (SaleStarted) {
        MessageOk(QStringLiteral("There is a sale started.  You can not perform this function at "
                                 "this time."),
                  QStringLiteral("TavroPOS Message"));
        eMain->SetFocus();
        return;
    }
    wKRCSRSET->eDate->setDate(::Date());
    if ((FameExport || GemCorExport) && !wKRCSRSET->GradingAnswered()) {
        if (FameGrade || GemCorGrade) {
            MessageOk(QStringLiteral("Not all grading questions have been answered.  Click OK and "
                                     "answer all questions."),
                      QStringLiteral("Complete Questions"));
            tavro::os::WinExec(QStringLiteral("questions.exe ")
                               + dm->tbkrcsoper->FieldByName(QStringLiteral("SLSP")).AsString());
            return;
        }
        if (MessageYesNo(QStringLiteral("Not all Grading questions have been answered.  Would you "
                                        "like to continue?"),
                         QStringLiteral("Continue"), QStringLiteral("&OK"), QStringLiteral("&Cancel"))
            != mrYes)
            return;
    }
    wKRCSRSET->ShowModal();
}
