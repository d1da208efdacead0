// Card authorisation, the core's side of the card dialog: what a caller (a card
// tender, a payment on account) hands the dialog, sending one request through
// the terminal's CardExchange, the texts of outcomes the terminal cannot know,
// and what an approval records: the masked card and approval lines on the
// receipt and, for food service, the pre-authorisation row that a later tip
// needs, its card data encrypted (card_protection.h). Terminal layer (the sale's
// core).
#pragma once

#include "terminal/sale/card_request.h"

#include <QString>
#include <QStringList>

namespace tavro::terminal {

class SaleCore;

// What the caller of the card dialog describes: the sale (or payment) and the
// amount to authorise (negative for a refund).
struct CardAuthorisation
{
    CardSaleHeader header;
    double tran = 0;         // HD_TRAN of the sale; the tip row's TRAN
    double amount = 0;       // negative: a refund
    bool keepForTip = false; // a food-service sale keeps a pre-authorisation row
};

// The header fields of the running sale's header (located by key).
CardSaleHeader cardSaleHeaderOf(SaleCore& core);

// The outcome of sending one request.
enum class CardSend {
    Sent,    // the request is out; poll for its answer
    Held,    // an answer of an earlier request was found: reported, nothing sent
    Refused, // the request could not be built or written: reported, nothing sent
};

// Writes the request of `card` for `what`, in the order the exchange asks: the
// request log, the merchant id and the debug message of the fixed-width
// format, the stale-answer check, the request. Messages go to the core's screen.
CardSend sendCardRequest(SaleCore& core, const CardAuthorisation& what, const CardEntry& card);

// The receipt lines of an approval: "CC# *****1234" and "Approval: <text>".
QStringList approvalReceiptLines(const QString& number, const QString& approval);

// After an approval, when CCFood is set and the caller keeps one: the
// KRCSTIPS row of a later tip, its card data protected, in one transaction. A
// failure of the row is reported; the approval stands.
void keepTipPreauthorisation(SaleCore& core, const CardAuthorisation& what, const CardEntry& card);

// --- texts of outcomes the terminal cannot know (caption "TavroPOS Message")
// An answer file found before a request, and what its answer means (two
// messages, so that each fits its box).
QString staleAnswerText(const QString& answerFile);
QString staleOutcomeText(const QString& line, bool tip);
// An answer that turned up as the terminal stopped waiting.
QString lateAnswerText(const QString& line, bool tip);
// The program took the request but never answered.
QString unansweredText(bool tip);

} // namespace tavro::terminal
