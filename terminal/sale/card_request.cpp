// The card request lines, the request log's line and the answer rules. Terminal
// layer (the sale's core).
#include "terminal/sale/card_request.h"

#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "terminal/sale/shared_services.h"
#include "terminal/sale/terminal_settings.h"

#include <QStringList>

#include <cmath>

namespace tavro::terminal {

namespace {

// The fixed-width line; each %-field is cut to its width before it is written.
const QString fixedWidthLayout = QStringLiteral(
    "%-36s%-20s%4s%-2s%1s%-9s%8s%-40s%-25s%-9s  1000%-9s%-20s       %-20s%-34s0%5s");
// The tip's: its type is right-aligned.
const QString fixedWidthTipLayout = QStringLiteral(
    "%-36s%-20s%4s%2s%1s%-9s%8s%-40s%-25s%-9s  1000%-9s%-20s       %-20s%-34s0%5s");

// A text field of the fixed-width line: line breaks and other control
// characters become blanks and the text is cut to the field, so no value can
// move the fields behind it.
QString textField(const QString& value, int width)
{
    QString text = value.left(width);
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text;
}

// A field whose value must arrive whole (an amount, the card number, the
// expiry): a value too long for it stops the request.
QString wholeField(const QString& value, int width, const char* what)
{
    if (value.size() > width)
        throw ECardRequestError(
            QStringLiteral("The %1 does not fit the card request.").arg(QString::fromLatin1(what)));
    return value;
}

// Short amounts are padded on the left, so 12.5 becomes two blanks and 12.50. Longer ones grow
// past seven characters instead of being cut, and the fixed-width line then stops those over nine.
QString money(double amount)
{
    return Format(QStringLiteral("%7.2f"), amount);
}

// One line of quoted fields. A double quote or a line break in a field would
// change the fields the card program reads, so such a field stops the request.
QString quotedLine(const QStringList& fields)
{
    // A comma may stay in a field, because the quotes around the field hold it together.
    QStringList quoted;
    for (const QString& field : fields) {
        if (field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\r'))
            || field.contains(QLatin1Char('\n')))
            throw ECardRequestError(QStringLiteral(
                "A card request field holds a character the request can not carry."));
        quoted << QLatin1Char('"') + field + QLatin1Char('"');
    }
    return quoted.join(QLatin1Char(','));
}

// Called once for the request and once for its log. Both lines take the same path and differ only
// in the card number and the swipe, so the log shows the layout that was really sent. The expiry
// is year before month here, the reverse of the fixed-width line.
QString commaSale(const CardRequestSettings& settings, const CardSaleHeader& header,
                  const CardEntry& card, double amount, bool forLog)
{
    const QString number = forLog ? maskedCardNumber(card.number) : card.number;
    const QString swipe = forLog ? QString() : card.swipe;
    const QString expiry = card.expYear + card.expMonth;
    // The sign of the amount picks the kind: 20.00 gives CA with food set and C1 without, while
    // -20.00 and also 0 give C3.
    const QString kind = amount > 0 ? (settings.food ? QStringLiteral("CA") : QStringLiteral("C1"))
                                    : QStringLiteral("C3");
    // CA never carries mm, even when it is set. This layout sends a C3 amount without its sign, so
    // -12.50 goes out as 12.50.
    if (kind == QLatin1String("CA") || settings.mm.isEmpty()) {
        return quotedLine({kind, header.oper + QLatin1Char(' ') + header.stat,
                           QStringLiteral("Tran#") + header.tran, number,
                           expiry + (card.swiped ? swipe : QString()),
                           money(kind == QLatin1String("C3") ? std::fabs(amount) : amount)});
    }
    // Still six fields: mm takes the second place, and the transaction number moves in behind the
    // operator and station. A C3 amount keeps its minus sign here, unlike in the layout above.
    const bool sendSwipe = kind == QLatin1String("C3") || card.swiped;
    return quotedLine(
        {kind, settings.mm,
         header.oper + QLatin1Char(' ') + header.stat + QStringLiteral("Tran#") + header.tran,
         number, expiry + (sendSwipe ? swipe : QString()), money(amount)});
}

// The values that a sale and a tip fill differently; fixedLine takes the rest from the sale
// header.
struct FixedFields
{
    QString mid, card, expiry, type, swiped, amount, track2;
};

// The arguments must stay in the order of the layout's fields, since position alone tells them
// apart: mid fills columns 1 to 36, the card starts at 37 and the expiry at 57. Descriptive texts
// are cut to fit, but a card, expiry, type, flag, amount or tax that is too long throws before a
// line exists. The empty strings keep unused columns blank.
QString fixedLine(const QString& layout, const FixedFields& f, const CardSaleHeader& header)
{
    return Format(layout, textField(f.mid, 36), wholeField(f.card, 20, "card number"),
                  wholeField(f.expiry, 4, "expiry"), wholeField(f.type, 2, "type"),
                  wholeField(f.swiped, 1, "swipe flag"), wholeField(f.amount, 9, "amount"),
                  QString(), textField(f.track2, 40), textField(header.ordnum, 25),
                  wholeField(FormatDecimals(std::fabs(header.tax), 2), 9, "tax"),
                  textField(header.bzip, 9), textField(header.badd1, 20),
                  textField(header.bname, 20), QString(), QString());
}

QString fixedSale(const CardRequestSettings& settings, const CardSaleHeader& header,
                  const CardEntry& card, double amount, bool forLog)
{
    FixedFields f;
    f.mid = settings.mid;
    f.card = forLog ? maskedCardNumber(card.number) : card.number;
    // Month before year: May 2027 is 0527 here and 2705 in the comma-separated line.
    f.expiry = card.expMonth + card.expYear;
    // Zero or less gives type 2 whether or not food is set. The amount below is written without
    // its sign, so for a refund the type alone tells the direction.
    f.type = amount <= 0     ? QStringLiteral("2")
             : settings.food ? QStringLiteral("14")
                             : QStringLiteral("1");
    f.swiped = card.swiped ? QStringLiteral("1") : QStringLiteral("0");
    f.amount = money(std::fabs(amount));
    f.track2 = forLog ? QString() : card.track2;
    return fixedLine(fixedWidthLayout, f, header);
}

// Characters 3 to the next-to-last: the text between the verdict and the
// closing quote of a comma-separated answer.
QString innerText(const QString& line)
{
    // Copy counts from 1. For the nine characters "Y123456" with both quotes, it takes six from
    // the third on: 123456.
    return Copy(line, 3, line.size() - 3);
}

bool fixedWidthApproves(const QString& line)
{
    // CAPTURED must be in capitals, while processed matches in any case. Everything else, an empty
    // line included, counts as not approved.
    return line.left(8) == QLatin1String("CAPTURED")
           || line.left(9).toLower() == QLatin1String("processed");
}

} // namespace

CardFormat cardFormatOf(const QString& CCType)
{
    return CCType == QLatin1String("PC") ? CardFormat::FixedWidth : CardFormat::CommaSeparated;
}

CardFileNames cardFileNames(const TerminalSettings& settings)
{
    // CCPath is joined to the file name as it stands, so it must bring its own closing separator.
    if (cardFormatOf(settings.CCType) == CardFormat::FixedWidth)
        return {settings.CCPath + QStringLiteral("USER") + settings.CCTerminal
                    + QStringLiteral(".INP"),
                settings.CCPath + QStringLiteral("USER") + settings.CCTerminal
                    + QStringLiteral(".OUT")};
    const QString stem
        = settings.CCPath + settings.CCType + QStringLiteral("VER") + settings.CCTerminal;
    return {stem + QStringLiteral(".REQ"), stem + QStringLiteral(".ANS")};
}

CardRequestLines cardSaleRequest(const CardRequestSettings& settings, const CardSaleHeader& header,
                                 const CardEntry& card, double amount)
{
    // A masked number is at most nine characters and is padded to the card field's 20, so the log
    // line keeps the columns of the request.
    if (settings.format == CardFormat::FixedWidth)
        return {fixedSale(settings, header, card, amount, false),
                fixedSale(settings, header, card, amount, true)};
    return {commaSale(settings, header, card, amount, false),
            commaSale(settings, header, card, amount, true)};
}

QString tipRequest(const CardRequestSettings& settings, const CardSaleHeader& header,
                   const TipCard& card, double tip)
{
    // Fixed texts go where the card number and expiry would be, so no card data enters this line.
    // The tip keeps its sign here; the fixed-width line drops it.
    if (settings.format == CardFormat::CommaSeparated)
        return quotedLine({QStringLiteral("CT"), header.oper + QLatin1Char(' ') + header.stat,
                           QStringLiteral("Tran#") + header.tran, QStringLiteral("*tip.card*"),
                           QStringLiteral("*tip.exp.year*tip.exp.month*"), money(tip)});
    FixedFields f;
    f.mid = settings.mid;
    f.card = card.number;
    f.expiry = card.expMonth + card.expYear;
    f.type = QStringLiteral("13");
    f.swiped = QStringLiteral("0");
    f.amount = money(std::fabs(tip));
    // A tip has no track 2, so that field carries the start of the sale's approval instead.
    f.track2 = card.approval.left(8);
    return fixedLine(fixedWidthTipLayout, f, header);
}

QString maskedCardNumber(const QString& number)
{
    return QStringLiteral("*****") + number.right(4);
}

QString maskCardNumbersIn(const QString& line)
{
    QString out;
    qsizetype at = 0;
    while (at < line.size()) {
        qsizetype end = at;
        while (end < line.size() && line.at(end).isDigit())
            ++end;
        // A run of 12 or more digits is masked as a whole and shorter ones are copied: "Ref
        // 123456789012 OK 55" becomes "Ref *****9012 OK 55".
        if (end - at >= 12)
            out += maskedCardNumber(line.mid(at, end - at));
        else
            out += line.mid(at, qMax<qsizetype>(end - at, 1));
        // A character that is no digit leaves end equal to at, so the step of at least one keeps
        // the loop moving.
        at = qMax(end, at + 1);
    }
    return out;
}

CardVerdict judgeCardAnswer(CardFormat format, const QString& line)
{
    if (format == CardFormat::FixedWidth) {
        if (fixedWidthApproves(line))
            return {true, fixedWidthApproval(line)};
        return {false, QStringLiteral("Denial: ") + line};
    }
    // The verdict is the second character, behind the opening quote. The length test keeps at(1)
    // within a line that is empty or a single character.
    if (line.size() >= 2 && line.at(1) == QLatin1Char('Y'))
        return {true, innerText(line)};
    return {false, QStringLiteral("Denial: ") + innerText(line)};
}

CardVerdict judgeTipAnswer(CardFormat format, const QString& line)
{
    const bool approved = format == CardFormat::FixedWidth
                              ? fixedWidthApproves(line)
                              : line.size() >= 2 && line.at(1) == QLatin1Char('Y');
    if (approved)
        return {true, QString()};
    return {false, QStringLiteral("Error: ") + innerText(line)};
}

QString fixedWidthApproval(const QString& line)
{
    // Meant for lines that fixedWidthApproves accepts: whatever does not start with CAPTURED is
    // taken to start with the nine letters of processed.
    const int verdictLength = line.left(8) == QLatin1String("CAPTURED") ? 8 : 9;
    const QString rest = TrimLeft(line.mid(verdictLength));
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    // "CAPTURED 012345 X" gives 012345. With no blank after it, the rest of the line is the
    // approval.
    return (blank < 0 ? rest : rest.left(blank)).left(20);
}

} // namespace tavro::terminal
