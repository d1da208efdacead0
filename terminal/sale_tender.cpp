// TForm1::Tender over the core (terminal/sale/sale_tender.h): after a closing
// tender the post-sale clearing is due and the main screen's page is the
// default page again. Terminal layer.
#include "terminal/tillbrookunit.h"

#include "platform/vcl/button_edit.h"
#include "platform/vcl/rich_edit.h"
#include "platform/vcl/timer.h"
#include "terminal/sale/sale_tender.h"

void TForm1::Tender(const QString& Code, const QString& AmountText)
{
    const tavro::terminal::TenderResult result = tavro::terminal::Tender(Core(), Code, AmountText);
    if (result == tavro::terminal::TenderResult::Refused) {
        eMain->SetFocus();
        return;
    }
    if (result == tavro::terminal::TenderResult::Closed) {
        Timer2->setEnabled(true);
        if (Settings().ScreenMode != QLatin1String("Y"))
            LoadPanel(QStringLiteral("default.tpp"));
    }
    RichEdit1->ScrollToEnd();
}
