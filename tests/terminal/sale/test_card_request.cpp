// The card request lines of every record kind in both formats against golden
// lines, the log's masked line, the answer rules and the swipe layouts.
#include "terminal/sale/card_request.h"
#include "terminal/sale/card_swipe.h"
#include "terminal/sale/terminal_settings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <span>

// Builds card requests from one sale header and a keyed or swiped card, and compares each line and
// its log line in full with text written out by hand. The comma-separated and the fixed-width
// format each have a table of cases, run by checkRequests, which names the failing case. The
// remaining tests cover file names, the judging of answers, masking and the reading of swipes.
// PrintTo stands outside the namespaces, beside QString, because googletest finds it by
// argument-dependent lookup.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using namespace tavro::terminal;

CardSaleHeader header()
{
    CardSaleHeader h;
    h.oper = QStringLiteral("OP1");
    h.stat = QStringLiteral("S1");
    h.tran = QStringLiteral("1052");
    h.ordnum = QStringLiteral("PO-77");
    // Negative on purpose: the fixed-width lines must show it as 1.50, without the sign.
    h.tax = -1.5;
    h.bzip = QStringLiteral("62701");
    h.badd1 = QStringLiteral("1 Main Street");
    h.bname = QStringLiteral("Jane Doe");
    return h;
}

// Year and month are kept apart because the formats order them differently: 2512 in
// comma-separated lines, 1225 in fixed-width ones.
CardEntry keyed()
{
    CardEntry c;
    c.number = QStringLiteral("4111111111111111");
    c.expYear = QStringLiteral("25");
    c.expMonth = QStringLiteral("12");
    return c;
}

// Two tracks in one string: the first runs from % to ?, the second from ; to ?. The expiry 2512
// follows the second ^ in one and the = in the other.
const QString swipeChars
    = QStringLiteral("%B4111111111111111^DOE/JANE^2512101?;4111111111111111=2512101?");

CardEntry swiped()
{
    // Number and expiry are those of the keyed card, so the expected lines differ only where the
    // swipe itself goes. Comma-separated lines carry the whole swipe, fixed-width lines only
    // track2, which stops before the closing question mark.
    CardEntry c = keyed();
    c.swiped = true;
    c.swipe = swipeChars;
    c.track2 = QStringLiteral(";4111111111111111=2512101");
    return c;
}

CardRequestSettings comma(bool food = false, const QString& mm = {})
{
    // The last member is the id that opens a fixed-width line, so it stays empty here.
    return {CardFormat::CommaSeparated, food, mm, QString()};
}

// A sale request of `card` for `amount` and the line and log line it must give.
struct RequestCase
{
    const char* name;
    CardRequestSettings settings;
    CardEntry card;
    double amount;
    QString line;
    QString log;
};

// Each case's request against its lines; every line `width` long where given.
void checkRequests(std::span<const RequestCase> cases, qsizetype width = 0)
{
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CardRequestLines lines = cardSaleRequest(c.settings, header(), c.card, c.amount);
        EXPECT_EQ(lines.line, c.line);
        // Comma-separated lines vary in length, so their cases leave the width at 0 and skip this
        // check.
        if (width > 0) {
            EXPECT_EQ(lines.line.size(), width);
        }
        EXPECT_EQ(lines.logLine, c.log);
    }
}

TEST(CardRequest, CommaSeparatedLinesOfEveryKind)
{
    // A merchant takes the second field and pushes operator, station and transaction together into
    // the third. A swipe follows the expiry inside the same quotes. The log line masks the number
    // and leaves the swipe out, so no card data beyond the last four digits and the expiry reaches
    // the log.
    const RequestCase cases[] = {
        {"sale keyed", comma(), keyed(), 9.99,
         R"("C1","OP1 S1","Tran#1052","4111111111111111","2512","   9.99")",
         R"("C1","OP1 S1","Tran#1052","*****1111","2512","   9.99")"},
        {"sale swiped", comma(), swiped(), 9.99,
         QStringLiteral(R"("C1","OP1 S1","Tran#1052","4111111111111111","2512)") + swipeChars
             + QStringLiteral(R"(","   9.99")"),
         R"("C1","OP1 S1","Tran#1052","*****1111","2512","   9.99")"},
        {"food sale ignores the merchant", comma(true, "M42"), keyed(), 9.99,
         R"("CA","OP1 S1","Tran#1052","4111111111111111","2512","   9.99")",
         R"("CA","OP1 S1","Tran#1052","*****1111","2512","   9.99")"},
        {"return", comma(), keyed(), -12.5,
         R"("C3","OP1 S1","Tran#1052","4111111111111111","2512","  12.50")",
         R"("C3","OP1 S1","Tran#1052","*****1111","2512","  12.50")"},
        {"food return", comma(true), keyed(), -12.5,
         R"("C3","OP1 S1","Tran#1052","4111111111111111","2512","  12.50")",
         R"("C3","OP1 S1","Tran#1052","*****1111","2512","  12.50")"},
        {"zero is a return", comma(), keyed(), 0,
         R"("C3","OP1 S1","Tran#1052","4111111111111111","2512","   0.00")",
         R"("C3","OP1 S1","Tran#1052","*****1111","2512","   0.00")"},
        {"merchant sale keyed", comma(false, "M42"), keyed(), 9.99,
         R"("C1","M42","OP1 S1Tran#1052","4111111111111111","2512","   9.99")",
         R"("C1","M42","OP1 S1Tran#1052","*****1111","2512","   9.99")"},
        {"merchant sale swiped", comma(false, "M42"), swiped(), 9.99,
         QStringLiteral(R"("C1","M42","OP1 S1Tran#1052","4111111111111111","2512)") + swipeChars
             + QStringLiteral(R"(","   9.99")"),
         R"("C1","M42","OP1 S1Tran#1052","*****1111","2512","   9.99")"},
        {"merchant return keeps the sign", comma(false, "M42"), swiped(), -12.5,
         QStringLiteral(R"("C3","M42","OP1 S1Tran#1052","4111111111111111","2512)") + swipeChars
             + QStringLiteral(R"("," -12.50")"),
         R"("C3","M42","OP1 S1Tran#1052","*****1111","2512"," -12.50")"},
    };
    checkRequests(cases);
}

TEST(CardRequest, CommaSeparatedTipSendsTheStandInTexts)
{
    // The card passed in is empty: this format sends fixed texts where number and expiry would
    // stand, while the header and the amount are filled in as usual. The food setting does not
    // change the kind CT.
    EXPECT_EQ(
        tipRequest(comma(true), header(), {}, 3.5),
        QStringLiteral(
            R"("CT","OP1 S1","Tran#1052","*tip.card*","*tip.exp.year*tip.exp.month*","   3.50")"));
}

TEST(CardRequest, CommaSeparatedFieldsThatWouldBreakTheLineAreRefused)
{
    CardSaleHeader h = header();
    // A quote inside a field would end it early and shift the fields after it. Such a text is
    // refused, not escaped.
    h.oper = QStringLiteral("O\"P");
    EXPECT_THROW(cardSaleRequest(comma(), h, keyed(), 1), ECardRequestError);
    CardEntry c = swiped();
    // A line break would cut the request in two, and the exchange works with a single line.
    c.swipe += QStringLiteral("\r\n");
    EXPECT_THROW(cardSaleRequest(comma(), header(), c, 1), ECardRequestError);
}

// A fixed-width field: `text` padded to `width` on the right (left when `right`).
QString f(const QString& text, int width, bool right = false)
{
    // These calls pad but do not cut, so a text longer than its field would shift everything after
    // it in the expected line.
    return right ? text.rightJustified(width) : text.leftJustified(width);
}

// The widths add up to 256, which puts the zip at 160, the address at 169, the name at 196 and the
// single 0 at 250. type and swipedFlag are not padded, so callers must pass exactly two characters
// and one. The amount arrives seven wide and gets two blanks behind it.
QString fixedLine(const QString& mid, const QString& card, const QString& expiry,
                  const QString& type, const QString& swipedFlag, const QString& amount,
                  const QString& track2, const QString& ordnum, const QString& tax,
                  const QString& zip, const QString& address, const QString& name)
{
    return f(mid, 36) + f(card, 20) + f(expiry, 4, true) + type + swipedFlag + f(amount, 9)
           + f(QString(), 8) + f(track2, 40) + f(ordnum, 25) + f(tax, 9) + QStringLiteral("  1000")
           + f(zip, 9) + f(address, 20) + f(QString(), 7) + f(name, 20) + f(QString(), 34)
           + QStringLiteral("0") + f(QString(), 5);
}

// The type is "1 " for a sale, "14" for a food sale and "2 " for a return, food or not. A swipe
// sets the flag to 1 and fills the track field; its log line keeps the flag but blanks the track
// and masks the number.
TEST(CardRequest, FixedWidthLinesOfEveryKind)
{
    const CardRequestSettings plain{CardFormat::FixedWidth, false, QString(), "88123"};
    const CardRequestSettings food{CardFormat::FixedWidth, true, QString(), "88123"};
    const RequestCase cases[] = {
        {"sale keyed", plain, keyed(), 9.99,
         fixedLine("88123", "4111111111111111", "1225", "1 ", "0", "   9.99", "", "PO-77", "1.50",
                   "62701", "1 Main Street", "Jane Doe"),
         fixedLine("88123", "*****1111", "1225", "1 ", "0", "   9.99", "", "PO-77", "1.50", "62701",
                   "1 Main Street", "Jane Doe")},
        {"sale swiped", plain, swiped(), 9.99,
         fixedLine("88123", "4111111111111111", "1225", "1 ", "1", "   9.99",
                   ";4111111111111111=2512101", "PO-77", "1.50", "62701", "1 Main Street",
                   "Jane Doe"),
         fixedLine("88123", "*****1111", "1225", "1 ", "1", "   9.99", "", "PO-77", "1.50", "62701",
                   "1 Main Street", "Jane Doe")},
        {"food sale", food, keyed(), 9.99,
         fixedLine("88123", "4111111111111111", "1225", "14", "0", "   9.99", "", "PO-77", "1.50",
                   "62701", "1 Main Street", "Jane Doe"),
         fixedLine("88123", "*****1111", "1225", "14", "0", "   9.99", "", "PO-77", "1.50", "62701",
                   "1 Main Street", "Jane Doe")},
        {"food return", food, keyed(), -12.5,
         fixedLine("88123", "4111111111111111", "1225", "2 ", "0", "  12.50", "", "PO-77", "1.50",
                   "62701", "1 Main Street", "Jane Doe"),
         fixedLine("88123", "*****1111", "1225", "2 ", "0", "  12.50", "", "PO-77", "1.50", "62701",
                   "1 Main Street", "Jane Doe")},
    };
    checkRequests(cases, 256);
}

TEST(CardRequest, FixedWidthTipCarriesTheStoredCardAndTheApproval)
{
    const CardRequestSettings settings{CardFormat::FixedWidth, true, QString(), QString()};
    const TipCard card{"4111111111111111", "12", "25", "AB12CD34EF"};
    // A tip has type 13 even with the food setting on, and its amount loses the sign. The track
    // field carries the approval instead, cut to eight characters: AB12CD34EF becomes AB12CD34.
    EXPECT_EQ(tipRequest(settings, header(), card, -3.5),
              fixedLine("", "4111111111111111", "1225", "13", "0", "   3.50", "AB12CD34", "PO-77",
                        "1.50", "62701", "1 Main Street", "Jane Doe"));
}

TEST(CardRequest, FixedWidthTextsAreCutToTheirFieldsAndNumbersMustFit)
{
    CardSaleHeader h = header();
    h.badd1 = QStringLiteral("12345 Long Boulevard of the Long Names");
    // The line break lies beyond the twentieth character, so the cut alone removes it; the case
    // further down has one inside the field.
    h.bname = QStringLiteral("Jane Alexandra Doe-Longname\nX");
    h.bzip = QStringLiteral("62701-1234-99");
    const CardRequestSettings s{CardFormat::FixedWidth, false, QString(), QString(50, 'M')};
    const QString line = cardSaleRequest(s, h, keyed(), 9.99).line;
    // The full length and the 0 still at 250 show that cutting the long texts moved nothing behind
    // them.
    EXPECT_EQ(line.size(), 256);
    EXPECT_EQ(line.left(36), QString(36, 'M'));
    EXPECT_EQ(line.mid(160, 9), QStringLiteral("62701-123"));
    EXPECT_EQ(line.mid(169, 20), QStringLiteral("12345 Long Boulevard"));
    EXPECT_EQ(line.mid(196, 20), QStringLiteral("Jane Alexandra Doe-L"));
    EXPECT_EQ(line.mid(250, 1), QStringLiteral("0"));

    // CR and LF each become one blank, giving two between the names, so the field keeps its width.
    h.bname = QStringLiteral("Jane\r\nDoe");
    EXPECT_EQ(cardSaleRequest(s, h, keyed(), 9.99).line.mid(196, 20),
              f(QStringLiteral("Jane  Doe"), 20));

    // A shortened name is still useful, but a shortened amount or card number would be a different
    // one, so these throw. 1234567.50 needs ten characters where the field has nine, and the card
    // below has 21 digits for a field of 20.
    EXPECT_THROW(cardSaleRequest(s, header(), keyed(), 1234567.5), ECardRequestError);
    CardEntry longCard = keyed();
    longCard.number = QString(21, '4');
    EXPECT_THROW(cardSaleRequest(s, header(), longCard, 1), ECardRequestError);
}

TEST(CardRequest, FileNamesOfBothFormats)
{
    TerminalSettings s;
    s.CCPath = QStringLiteral("/srv/cc/");
    s.CCTerminal = QStringLiteral("3");
    EXPECT_EQ(cardFileNames(s).request, QStringLiteral("/srv/cc/ICVER3.REQ"));
    EXPECT_EQ(cardFileNames(s).answer, QStringLiteral("/srv/cc/ICVER3.ANS"));
    // Outside the PC format the type is the start of the file name, so XX gives XXVER3.REQ.
    s.CCType = QStringLiteral("XX");
    EXPECT_EQ(cardFileNames(s).request, QStringLiteral("/srv/cc/XXVER3.REQ"));
    // PC changes the whole naming scheme: USER in front of the terminal number, and INP and OUT as
    // endings.
    s.CCType = QStringLiteral("PC");
    EXPECT_EQ(cardFileNames(s).request, QStringLiteral("/srv/cc/USER3.INP"));
    EXPECT_EQ(cardFileNames(s).answer, QStringLiteral("/srv/cc/USER3.OUT"));
    // The comparison is case-sensitive, so lower-case pc counts as any other type and gets
    // comma-separated lines.
    s.CCType = QStringLiteral("pc");
    EXPECT_EQ(cardFormatOf(s.CCType), CardFormat::CommaSeparated);
}

TEST(CardAnswer, RulesOfEveryExchange)
{
    struct Case
    {
        const char* name;
        bool tip;
        CardFormat format;
        QString line;
        bool approved;
        QString text;
    };
    // Hides the settings helper of the same name within this test.
    const auto comma = CardFormat::CommaSeparated;
    const auto fixed = CardFormat::FixedWidth;
    // In a comma-separated answer the character after the opening quote decides, and only a
    // capital Y approves; what follows, less the closing quote, is the text. In a fixed-width
    // answer the first word decides, CAPTURED in capitals or PROCESSED in any case, and the next
    // word is the approval code, which may be missing. A refused card shows the whole fixed-width
    // line.
    const Case cases[] = {
        {"card approved", false, comma, R"("Y123456")", true, "123456"},
        {"card refused", false, comma, R"("NDECLINED")", false, "Denial: DECLINED"},
        {"card one character", false, comma, R"(")", false, "Denial: "},
        {"card empty line", false, comma, "", false, "Denial: "},
        {"card verdict is case-sensitive", false, comma, R"("y1")", false, "Denial: 1"},
        {"fixed captured", false, fixed, "CAPTURED 654321 REF 9", true, "654321"},
        {"fixed processed any case", false, fixed, "PROCESSED   A1B2", true, "A1B2"},
        {"fixed processed without code", false, fixed, "processed", true, ""},
        {"fixed captured lower case", false, fixed, "captured 1", false, "Denial: captured 1"},
        {"fixed refused", false, fixed, "DECLINED 05", false, "Denial: DECLINED 05"},
        {"tip approved", true, comma, R"("Y")", true, ""},
        {"tip refused", true, comma, R"("NLIMIT")", false, "Error: LIMIT"},
        {"tip fixed approved", true, fixed, "CAPTURED 1", true, ""},
        {"tip fixed refused", true, fixed, "DECLINED", false, "Error: CLINE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An approved tip gives no text. A refused one gives the line less its first two
        // characters and its last in both formats, so DECLINED yields CLINE just as the quoted
        // NLIMIT yields LIMIT.
        const CardVerdict v
            = c.tip ? judgeTipAnswer(c.format, c.line) : judgeCardAnswer(c.format, c.line);
        EXPECT_EQ(v.approved, c.approved);
        EXPECT_EQ(v.text, c.text);
    }
}

TEST(CardAnswer, MasksTheCardNumberToItsLastFourDigits)
{
    // Five stars stand for the hidden part whatever its length. A number shorter than four digits
    // is shown whole behind them.
    EXPECT_EQ(maskedCardNumber(QStringLiteral("4111111111111234")), QStringLiteral("*****1234"));
    EXPECT_EQ(maskedCardNumber(QStringLiteral("12")), QStringLiteral("*****12"));
}

TEST(CardSwipe, ReadsBothTrackLayouts)
{
    const auto both = parseSwipe(swipeChars);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->number, QStringLiteral("4111111111111111"));
    EXPECT_EQ(both->expYear, QStringLiteral("25"));
    EXPECT_EQ(both->expMonth, QStringLiteral("12"));
    // With both tracks present, track2 is cut out from the semicolon up to the closing question
    // mark, which is left off, and the buffer is the input less its leading percent sign.
    EXPECT_EQ(both->track2, QStringLiteral(";4111111111111111=2512101"));
    EXPECT_EQ(both->buffer, swipeChars.mid(1));

    const QString track2Layout = QStringLiteral("%4111111111111111=2512101?");
    const auto alone = parseSwipe(track2Layout);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->number, QStringLiteral("4111111111111111"));
    EXPECT_EQ(alone->expYear, QStringLiteral("25"));
    EXPECT_EQ(alone->expMonth, QStringLiteral("12"));
    // When the second track's layout comes alone, track2 is the input as it stands, with both end
    // marks.
    EXPECT_EQ(alone->track2, track2Layout);

    // This input has a first track but no second one, and gives no result.
    EXPECT_FALSE(parseSwipe(QStringLiteral("%B4111^DOE^2512")));
}

TEST(CardSwipe, RefusesCharactersThatCouldMoveRequestFields)
{
    // A real swipe must pass with all its own marks, such as ^, = and the semicolon. Refused are
    // the quote, the comma and the two line-break characters, which delimit fields and lines in
    // the comma-separated format.
    EXPECT_TRUE(swipeIsSafe(swipeChars));
    for (const char* bad : {"%B41\"11", "%B41,11", "%B41\n11", "%B41\r11"})
        EXPECT_FALSE(swipeIsSafe(QString::fromLatin1(bad))) << bad;
}

} // namespace
