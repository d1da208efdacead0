// The sale screen's card tips: AddTip (function code AT) asks for the sale and
// the tip, the core sends the request, and ccTimer polls for the answer while
// the screen stays usable. Terminal layer.
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "platform/vcl/button_edit.h"
#include "platform/vcl/progress_bar.h"
#include "platform/vcl/timer.h"
#include "terminal/dialogs/gettran.h"
#include "terminal/sale/function_table.h"

void TForm1::AddTip()
{
    if (!wGetTran)
        return;
    wGetTran->txtTran->setText(QStringLiteral("0"));
    wGetTran->txtTip->setText(QStringLiteral("0"));
    if (wGetTran->ShowModal() != mrOk)
        return;
    if (!Tips.start(Core(), wGetTran->txtTran->Text(), wGetTran->txtTip->Text()))
        return;
    ProgressBar1->setMin(0);
    ProgressBar1->setMax(tavro::terminal::CardTips::tickLimit);
    ProgressBar1->setPosition(0);
    ProgressBar1->Show();
    ccTimer->setEnabled(true);
}

void TForm1::ccTimerTimer()
{
    ccTimer->setEnabled(false);
    ProgressBar1->setPosition(ProgressBar1->Position() + 1);
    if (Tips.tick(Core(), ProgressBar1->Position()))
        ccTimer->setEnabled(true);
    else
        ProgressBar1->Hide();
}

namespace tavro::terminal {

void addTipFunctionCodes(FunctionTable& table, TForm1& form)
{
    form.ccTimer->OnTimer = [&form] { form.ccTimerTimer(); };
    // A tip is added to an earlier sale, during a sale or between sales.
    table.add(QStringLiteral("AT"), FunctionNeeds::Anything,
              [&form](const QString&) { form.AddTip(); });
}

} // namespace tavro::terminal
