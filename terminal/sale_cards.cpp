// The sale screen's card step of a tender: the card dialog authorises the
// amount on the running sale before the tender line is written. Terminal layer.
#include "terminal/tillbrookunit.h"

#include "terminal/dialogs/creditcard.h"
#include "terminal/sale/card_authorisation.h"

bool TForm1::AuthoriseCard(double Amount, QString& Approval)
{
    Approval.clear();
    if (!wCreditCard) {
        // Start-up could not make the card dialog.
        MessageOk(QStringLiteral("Card authorization is not available at this station.  Please "
                                 "chose another tendering."),
                  QStringLiteral("TavroPOS Message"));
        return false;
    }
    tavro::terminal::CardAuthorisation what;
    try {
        what.header = tavro::terminal::cardSaleHeaderOf(Core());
    } catch (const std::exception& e) {
        HandleException(e);
        return false;
    }
    what.tran = Context().Tran();
    what.amount = Amount;
    // A food-service sale keeps a pre-authorisation for a later tip.
    what.keepForTip = Settings().CCFood;
    wCreditCard->Prepare(what);
    wCreditCard->ShowModal();
    if (!wCreditCard->Approved)
        return false;
    Approval = wCreditCard->ApprovalText;
    return true;
}
