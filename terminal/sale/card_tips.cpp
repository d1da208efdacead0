// CardTips: the tip request and its poll. Terminal layer (the sale's core).
#include "terminal/sale/card_tips.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"
#include "terminal/sale/card_authorisation.h"
#include "terminal/sale/card_exchange.h"
#include "terminal/sale/card_protection.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/shared_services.h"
#include "terminal/tillbrookdm.h"

#include <cmath>
#include <memory>

namespace tavro::terminal {

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");

using tavro::db::num;
using tavro::db::str;

// A view of its own on a table of the data module's store, so that finding the
// tipped sale moves none of the views the running sale stands on.
std::unique_ptr<TtbTable> ownView(const TtbTable& like, const QString& table, const QString& index)
{
    // The table and its index are chosen before Open. Callers name the index by the field they
    // search, because FindKey and findOn look rows up through it.
    auto view = std::make_unique<TtbTable>();
    view->setSession(&like.Session());
    view->setDatabaseName(like.DatabaseName());
    view->setTableName(table);
    view->setIndexFieldNames(index);
    view->Open();
    return view;
}

void notFound(SaleCore& core)
{
    core.screen().MessageOk(
        QStringLiteral("You have entered a tran# that doesn't exists. Please try again."),
        QStringLiteral("Transaction not found."));
}

// The reason is set into a sentence that gets its full stop here, so it is passed without one.
void refuse(SaleCore& core, const QString& why)
{
    core.screen().MessageOk(QStringLiteral("Tips can not be added: ") + why + QLatin1Char('.'),
                            messageCaption);
}

} // namespace

// The view must be ordered by BD_TRAN first: the search lands on the sale's first line, and the
// loop stops at the first line of another sale. With approvals A1 on a 20.00 tender and B2 on a
// 50.00 one, the amount 50.00 gives B2 and 45.00 falls back to A1.
QString cardTenderApproval(TtbTable& lines, double tran, double amount)
{
    if (!findOn(lines, QStringLiteral("BD_TRAN"), {tran}))
        return {};
    QString first;
    for (; !lines.Eof() && num(lines, "BD_TRAN") == tran; lines.Next()) {
        const QString approval = Trim(str(lines, "BD_TAPRV"));
        if (str(lines, "BD_TYPE") != QLatin1String("T") || approval.isEmpty())
            continue;
        if (num(lines, "BD_EXT") == amount)
            return approval;
        if (first.isEmpty())
            first = approval;
    }
    return first;
}

// Nothing thrown while sending leaves this method. The result is true only when send has written
// the request, so the caller starts its timer on true alone.
bool CardTips::start(SaleCore& core, const QString& tranText, const QString& tipText)
{
    double tip = 0;
    // A tip that can't be read still goes on as 0, whereas an unreadable transaction number below
    // ends the attempt. The finite test catches text that converts to infinity or to no number.
    if (!TryStrToFloat(Trim(tipText), tip) || !std::isfinite(tip))
        tip = 0;
    double tran = 0;
    if (!TryStrToFloat(Trim(tranText), tran) || !std::isfinite(tran)) {
        notFound(core);
        return false;
    }
    try {
        return send(core, tran, tip);
    } catch (const ECardRequestError& e) {
        // When tipRequest throws this, writeRequest has not run yet, so no request is waiting.
        core.screen().MessageOk(e.Message(), messageCaption);
    } catch (const std::exception& e) {
        core.screen().HandleException(e);
    }
    return false;
}

// All checks come before the request is written, so each refusal leaves CardTips idle with nothing
// sent.
bool CardTips::send(SaleCore& core, double tran, double tip)
{
    const TerminalSettings& settings = core.settings();
    SaleScreen& screen = core.screen();
    const auto head
        = ownView(*dm->tbkrcshead, QStringLiteral("KRCSHEAD"), QStringLiteral("HD_TRAN"));
    if (!head->FindKey({tran})) {
        notFound(core);
        return false;
    }
    // This is the data module's shared table, unlike the view of the header. It has to stay on the
    // row found here, because the tip, card, expiry and original amount are read from it further
    // down.
    TtbTable& tips = *dm->tbKRCSTIPS;
    if (!findOn(tips, QStringLiteral("TRAN"), {tran})) {
        notFound(core);
        return false;
    }
    // A usable key is required in both formats, though only the fixed-width branch below reads the
    // card.
    const CardProtection protection(settings.CCKeyFile);
    if (!protection.available()) {
        refuse(core, protection.problem());
        return false;
    }
    CardExchange& exchange = cardExchange();
    // The exchange is shared with other card requests, so a tip waits until the one under way is
    // finished.
    if (exchange.busy()) {
        screen.MessageOk(QStringLiteral("A card request of this station is waiting for its "
                                        "answer.  Try again when it has been answered."),
                         messageCaption);
        return false;
    }
    // The question comes up only for a sale that already has a tip, and any result but 6 ends the
    // attempt.
    if (str(tips, "PROCESSED") == QLatin1String("Y")
        && screen.MessageYesNo(Format(QStringLiteral("A tip of %s has already been added to "
                                                     "transaction %s.  Add another tip?"),
                                      FormatDecimals(num(tips, "TIP_AMT"), 2), FloatToStr(tran)),
                               QStringLiteral("TavroPOS Question"), QStringLiteral("&Yes"),
                               QStringLiteral("&No"))
               != 6)
        return false;

    CardSaleHeader header;
    header.oper = str(*head, "HD_OPER");
    header.stat = str(*head, "HD_STAT");
    header.tran = FloatToStr(tran);
    header.ordnum = str(*head, "HD_ORDNUM");
    header.tax = num(*head, "HD_TAX");
    header.bzip = str(*head, "HD_BZIP");
    header.badd1 = str(*head, "HD_BADD1");
    header.bname = str(*head, "HD_BNAME");
    const CardRequestSettings request{cardFormatOf(settings.CCType), settings.CCFood, settings.CCMM,
                                      exchange.currentMerchantId(settings)};
    const CardFileNames files = cardFileNames(settings);
    TipCard card;
    // The comma-separated request ignores the card, so the stored card and the sale's lines are
    // read for the fixed-width format alone.
    if (request.format == CardFormat::FixedWidth) {
        // The transaction number has to be the one the card was stored under, since it is part of
        // the tweak. A number stored in clear passes through unchanged.
        card.number = protection.unprotectNumber(str(tips, "CARD"), tran);
        if (Trim(card.number).isEmpty()) {
            refuse(core, QStringLiteral("the card of transaction ") + FloatToStr(tran)
                             + QStringLiteral(" is not on file"));
            return false;
        }
        const CardProtection::StoredExpiry expiry
            = protection.unprotectExpiry({str(tips, "EXP_YEAR"), str(tips, "EXP_MONTH")}, tran);
        card.expYear = expiry.year;
        card.expMonth = expiry.month;
        const auto lines = ownView(*dm->tbkrcsbody, QStringLiteral("KRCSBODY"),
                                   QStringLiteral("BD_TRAN;BD_REF"));
        // The original amount picks the tender line when the sale was paid with more than one
        // card.
        card.approval = cardTenderApproval(*lines, tran, num(tips, "ORIG_AMT"));
        if (settings.CCDebug)
            screen.MessageOk(QStringLiteral("Path = ") + files.request,
                             QStringLiteral("Request File"));
    }
    // Built before the answer file is touched, so a value that does not fit its field stops the
    // tip with the files as they were.
    const QString line = tipRequest(request, header, card, tip);
    // An answer left from an earlier request could be taken for the answer to this tip. The
    // operator is told of it and this tip is not sent; it has to be started again.
    if (const auto stale = exchange.removeStaleAnswer(settings)) {
        screen.MessageOk(staleAnswerText(files.answer), messageCaption);
        screen.MessageOk(staleOutcomeText(*stale, true), messageCaption);
        return false;
    }
    exchange.writeRequest(settings, line);
    // Set only after writeRequest has returned, so if that throws, no poll is left waiting for an
    // answer.
    m_pending = Pending{tran, tip};
    return true;
}

bool CardTips::tick(SaleCore& core, int position)
{
    // A tick with nothing pending just tells the caller to stop.
    if (!m_pending)
        return false;
    try {
        const CardExchange::Answer answer = cardExchange().poll(core.settings());
        // The answer is looked for before the limit is tested, so one that arrives by the
        // hundredth tick still counts. Ticks up to 99 go on waiting.
        if (answer.state == CardExchange::AnswerState::Ready) {
            finish(core, answer.line);
            return false;
        }
        if (position < tickLimit)
            return true;
        abandon(core);
    } catch (const std::exception& e) {
        // An error while polling ends the wait, so later ticks do not repeat it.
        m_pending.reset();
        core.screen().HandleException(e);
    }
    return false;
}

void CardTips::finish(SaleCore& core, const QString& line)
{
    // Copied first, because the reset destroys the stored values. The reset comes before any
    // message, so a tick that arrives while one is open finds nothing pending.
    const Pending pending = *m_pending;
    m_pending.reset();
    const CardVerdict verdict = judgeTipAnswer(cardFormatOf(core.settings().CCType), line);
    if (!verdict.approved) {
        core.screen().MessageOk(verdict.text, messageCaption);
        return;
    }
    // The approved tip is kept on the sale's pre-authorisation.
    TtbTable& tips = *dm->tbKRCSTIPS;
    try {
        TtbTransaction transaction(*dm->tbSession1);
        // The row is looked up again, since the shared table may have moved to another sale while
        // the answer was awaited.
        if (!findOn(tips, QStringLiteral("TRAN"), {pending.tran}))
            throw EDatabaseError(Format(QStringLiteral("The tip row of transaction %.0f is not on "
                                                       "file."),
                                        pending.tran));
        tips.Edit();
        tavro::db::addNum(tips, "TIP_AMT", pending.tip);
        tavro::db::setStr(tips, "PROCESSED", QStringLiteral("Y"));
        tips.Post();
        transaction.Commit();
    } catch (const std::exception& e) {
        // Takes the table out of edit mode, so the half-made change is not left on the shared
        // table.
        tips.Cancel();
        core.screen().HandleException(e);
        // The card program has the tip; only this store's note of it is missing,
        // so a second tip on the sale is not asked about.
        core.screen().MessageOk(
            Format(QStringLiteral("Tip amount has been added, but it could not be recorded with "
                                  "transaction %.0f."),
                   pending.tran),
            messageCaption);
        return;
    }
    core.screen().MessageOk(QStringLiteral("Tip amount has been added."), messageCaption);
}

void CardTips::abandon(SaleCore& core)
{
    m_pending.reset();
    // Three outcomes are told apart: an answer that came at the last moment, a request taken back
    // before it was processed, and one whose fate is unknown. Only the second lets the operator be
    // told that the tip was not added. The pre-authorisation row is not written here in any of
    // them; finish alone does that.
    const CardExchange::Abandoned left = cardExchange().abandon(core.settings());
    if (left.lateAnswer)
        core.screen().MessageOk(lateAnswerText(*left.lateAnswer, true), messageCaption);
    else if (left.withdrawn)
        core.screen().MessageOk(
            QStringLiteral("Error - The credit card tip request file was never processed.  The tip "
                           "has NOT been added to the transaction."),
            messageCaption);
    else
        core.screen().MessageOk(unansweredText(true), messageCaption);
}

} // namespace tavro::terminal
