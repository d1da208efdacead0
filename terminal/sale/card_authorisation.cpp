// Card authorisation: sending a request and recording an approval. Terminal
// layer (the sale's core).
#include "terminal/sale/card_authorisation.h"

#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/numbers.h"
#include "terminal/sale/card_exchange.h"
#include "terminal/sale/card_protection.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");

using tavro::db::num;
using tavro::db::str;

// An answer as a message quotes it: masked, and cut so the message fits its box.
QString quotedAnswer(const QString& line)
{
    return maskCardNumbersIn(line).left(40);
}

// UPS_SHIP of the company record: the merchant id when the ini names none.
QString companyMerchantId()
{
    TtbTable& company = *dm->tbkrmninfo;
    company.First();
    return company.IsEmpty() ? QString() : str(company, "UPS_SHIP");
}

} // namespace

CardSaleHeader cardSaleHeaderOf(SaleCore& core)
{
    const TtbTable& head = locateSaleHeader(core);
    CardSaleHeader h;
    h.oper = str(head, "HD_OPER");
    h.stat = str(head, "HD_STAT");
    h.tran = FloatToStr(num(head, "HD_TRAN"));
    h.ordnum = str(head, "HD_ORDNUM");
    h.tax = num(head, "HD_TAX");
    h.bzip = str(head, "HD_BZIP");
    h.badd1 = str(head, "HD_BADD1");
    h.bname = str(head, "HD_BNAME");
    return h;
}

CardSend sendCardRequest(SaleCore& core, const CardAuthorisation& what, const CardEntry& card)
{
    const TerminalSettings& settings = core.settings();
    SaleScreen& screen = core.screen();
    CardExchange& exchange = cardExchange();
    if (exchange.busy()) {
        screen.MessageOk(QStringLiteral("A card request of this station is waiting for its "
                                        "answer.  Try again when it has been answered."),
                         messageCaption);
        return CardSend::Refused;
    }
    const CardFileNames files = cardFileNames(settings);
    CardRequestSettings request{cardFormatOf(settings.CCType), settings.CCFood, settings.CCMM,
                                QString()};
    CardRequestLines lines;
    try {
        if (request.format == CardFormat::FixedWidth) {
            request.mid = exchange.merchantId(settings, companyMerchantId);
            if (settings.CCDebug)
                screen.MessageOk(QStringLiteral("Path = ") + files.request,
                                 QStringLiteral("Request File"));
        }
        lines = cardSaleRequest(request, what.header, card, what.amount);
        if (const auto stale = exchange.removeStaleAnswer(settings)) {
            // Two boxes: each must fit the message dialog whole.
            screen.MessageOk(staleAnswerText(files.answer), messageCaption);
            screen.MessageOk(staleOutcomeText(*stale, false), messageCaption);
            return CardSend::Held;
        }
        exchange.writeRequest(settings, lines.line);
    } catch (const ECardRequestError& e) {
        screen.MessageOk(e.Message(), QStringLiteral("Invalid Card"));
        return CardSend::Refused;
    } catch (const std::exception& e) {
        screen.HandleException(e);
        return CardSend::Refused;
    }
    try {
        exchange.writeLog(settings, lines.logLine);
    } catch (const std::exception& e) {
        // The request is out; only its log is missing.
        screen.HandleException(e);
    }
    return CardSend::Sent;
}

QStringList approvalReceiptLines(const QString& number, const QString& approval)
{
    return {QStringLiteral("CC# *****") + number.right(4), QStringLiteral("Approval: ") + approval};
}

void keepTipPreauthorisation(SaleCore& core, const CardAuthorisation& what, const CardEntry& card)
{
    if (!core.settings().CCFood || !what.keepForTip)
        return;
    TtbTable& tips = *dm->tbKRCSTIPS;
    try {
        // Without a usable key the card data stays out of the row; tips are
        // then refused with the key's problem.
        const CardProtection protection(core.settings().CCKeyFile);
        const CardProtection::StoredExpiry expiry
            = protection.protectExpiry(card.expYear, card.expMonth, what.tran);
        TtbTransaction transaction(*dm->tbSession1);
        tips.Append();
        tavro::db::setNum(tips, "TRAN", what.tran);
        tavro::db::setStr(tips, "CARD", protection.protectNumber(card.number, what.tran));
        tavro::db::setStr(tips, "EXP_YEAR", expiry.year);
        tavro::db::setStr(tips, "EXP_MONTH", expiry.month);
        tavro::db::setNum(tips, "ORIG_AMT", what.amount);
        tavro::db::setStr(tips, "STAT", what.header.stat);
        tips.Post();
        transaction.Commit();
    } catch (const std::exception& e) {
        if (tips.Active())
            tips.Cancel();
        core.screen().HandleException(e);
    }
}

QString staleAnswerText(const QString& answerFile)
{
    return QStringLiteral("An answer file currently exists on your system. This answer file "
                          "will be deleted. Path=")
           + answerFile;
}

QString staleOutcomeText(const QString& line, bool tip)
{
    return QStringLiteral("Outcome unknown: that answer (") + quotedAnswer(line)
           + (tip ? QStringLiteral(") was for an earlier tip request that this station stopped "
                                   "waiting for.  Check the card program before you add the tip "
                                   "again; this tip has not been sent.")
                  : QStringLiteral(") was for an earlier request that this station stopped "
                                   "waiting for.  Check the card program before you charge the "
                                   "card again; this request has not been sent.  Press OK again "
                                   "to send it."));
}

QString lateAnswerText(const QString& line, bool tip)
{
    return QStringLiteral("Outcome unknown: the card program answered (") + quotedAnswer(line)
           + (tip ? QStringLiteral(") after this station stopped waiting.  Check the card "
                                   "program before you add the tip again.")
                  : QStringLiteral(") after this station stopped waiting.  Check the card "
                                   "program before you charge the card again."));
}

QString unansweredText(bool tip)
{
    return tip ? QStringLiteral("Outcome unknown: the card program took the tip request but has "
                                "not answered.  Check the card program before you add the tip "
                                "again.")
               : QStringLiteral("Outcome unknown: the card program took the request but has not "
                                "answered.  The credit card may have been charged; check the card "
                                "program before you try again.");
}

} // namespace tavro::terminal
