// Comment lines and category messages. Terminal layer (the sale's core).
#include "terminal/sale/sale_comments.h"

#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "terminal/sale/sale_constants.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/sale_start.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

using namespace tavro::db;

namespace {

// A comment text becomes numbered type "C" lines of the running sale, and a flagged category shows
// its question. AddComment checks operator and station, splits the text with commentLines, starts
// a cash sale if none runs, then prints and stores line by line. Each line has its own
// transaction, so lines committed before a failure stay.
const QString messageCaption = QStringLiteral("TavroPOS Message");

} // namespace

QStringList commentLines(const QString& text)
{
    QString normal = text;
    // CR LF has to go first: replacing the lone CR first would turn one line ending into two and
    // add an empty line.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normal.split(QLatin1Char('\n'));
    // "a\n" splits into "a" and an empty string, which is dropped; "a\n\n" keeps one empty line.
    // An empty text gives no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

CommentOutcome AddComment(SaleCore& core, const QString& Text)
{
    SaleScreen& screen = core.screen();
    if (!core.context().OperatorValid()) {
        screen.MessageOk(
            QStringLiteral("You can not add an item because there is no operator logged in."),
            messageCaption);
        return CommentOutcome::NoOperator;
    }
    // This is a string comparison, so an empty entry or one of up to three spaces counts as no
    // station.
    if (screen.StationEntry() <= QLatin1String("   ")) {
        screen.MessageOk(
            QStringLiteral("You can not add an item because there is no station logged in."),
            messageCaption);
        return CommentOutcome::NoStation;
    }
    const QStringList lines
        = commentLines(!Text.isEmpty() ? Text
                                       : screen.CommentsPrompt(QStringLiteral("Enter Comments"),
                                                               QStringLiteral("Enter Comments"), 99,
                                                               commentWidth));
    // Tested before StartSale, so an empty answer to the prompt does not start a sale.
    if (lines.isEmpty())
        return CommentOutcome::Nothing;
    if (!core.context().SaleStarted()) {
        const StartOutcome started = StartSale(core, QStringLiteral("CASH"));
        if (started == StartOutcome::StationRefused)
            return CommentOutcome::NoStation;
        if (started != StartOutcome::Started)
            return CommentOutcome::Nothing;
    }

    TtbTable& body = *dm->tbkrcsbody;
    for (const QString& line : lines) {
        screen.AddReceiptLines({line});
        TtbTable& head = locateSaleHeader(core);
        TtbTransaction transaction(head.Session());
        head.Edit();
        try {
            // With HD_REF at 10, two comment lines take 15 and 20, and the header ends at 20.
            const double ref = num(head, "HD_REF") + lineRefStep;
            setNum(head, "HD_REF", ref);
            body.Append();
            setNum(body, "BD_TRAN", num(head, "HD_TRAN"));
            setNum(body, "BD_REF", ref);
            setStr(body, "BD_TYPE", QStringLiteral("C"));
            // A line of 45 characters is stored as its first 30, while the receipt was given all
            // of it.
            setStr(body, "BD_DESC", line.left(commentWidth));
            setStr(body, "BD_STORE", str(head, "HD_STORE"));
            body.Post();
            head.Post();
            transaction.Commit();
        } catch (...) {
            // Only what is still open is cancelled. If the body was posted and the header post
            // failed, the body row depends on the transaction that was never committed.
            if (body.State() == dsInsert)
                body.Cancel();
            if (head.State() == dsEdit)
                head.Cancel();
            throw;
        }
    }
    return CommentOutcome::Added;
}

bool CategoryMessage(SaleCore& core, const QString& Category)
{
    TtbTable& cats = *dm->tbKRINCATS;
    if (!core.settings().CatMessages || !cats.Active())
        return true;
    if (cats.FindKey({Category}) && str(cats, "ID") == QLatin1String("Y"))
        core.screen().MessageOk(str(cats, "QUESTIONA"), messageCaption);
    return true;
}

} // namespace tavro::terminal
