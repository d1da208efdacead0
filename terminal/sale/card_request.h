// The card request and answer files as plain functions: the two request formats
// (comma-separated and fixed-width) for card sales and tips, the line the
// request log keeps, and the rules that judge an answer line. The files
// themselves are read and written by CardExchange (card_exchange.h). Terminal
// layer (the sale's core).
#pragma once

#include "platform/rtl/exceptions.h"

#include <QString>

namespace tavro::terminal {

struct TerminalSettings;

// CCType "PC" selects the fixed-width format; every other type the
// comma-separated one, whose file names carry the type.
enum class CardFormat { CommaSeparated, FixedWidth };
CardFormat cardFormatOf(const QString& CCType);

// The request and answer files of this terminal: CCPath + CCType + "VER" +
// CCTerminal + ".REQ"/".ANS", or CCPath + "USER" + CCTerminal + ".INP"/".OUT".
struct CardFileNames
{
    QString request;
    QString answer;
};
CardFileNames cardFileNames(const TerminalSettings& settings);

// The fields of the sale header a request describes.
struct CardSaleHeader
{
    QString oper;   // HD_OPER
    QString stat;   // HD_STAT
    QString tran;   // HD_TRAN as text
    QString ordnum; // HD_ORDNUM
    double tax = 0; // HD_TAX
    QString bzip;   // HD_BZIP
    QString badd1;  // HD_BADD1
    QString bname;  // HD_BNAME
};

// A card as the card dialog took it.
struct CardEntry
{
    QString number;   // digits as keyed or read from the swipe
    QString expYear;  // two digits
    QString expMonth; // two digits
    bool swiped = false;
    QString swipe;  // the swipe's raw characters (empty when keyed)
    QString track2; // the track-2 text of the swipe (empty when keyed)
};

// What the settings give a card request; CCMID as the run has it (filled from
// the company record when the ini leaves it empty).
struct CardRequestSettings
{
    CardFormat format = CardFormat::CommaSeparated;
    bool food = false; // CCFood
    QString mm;        // CCMM
    QString mid;       // CCMID
};

// A request line and the line its log keeps: the card number masked, the swipe
// and the track-2 text left out.
struct CardRequestLines
{
    QString line;
    QString logLine;
};

// A value that cannot be written into its fixed-width field without changing
// what it says (an amount, card number or expiry too long for its field).
class ECardRequestError : public Exception
{
public:
    using Exception::Exception;
};

// The request of a card sale of `amount` (negative: a refund). Throws
// ECardRequestError for a fixed-width value that does not fit its field.
CardRequestLines cardSaleRequest(const CardRequestSettings& settings, const CardSaleHeader& header,
                                 const CardEntry& card, double amount);

// The card of a tip request in the fixed-width format: the stored card of the
// sale's pre-authorisation and the first characters of its approval.
struct TipCard
{
    QString number;
    QString expMonth;
    QString expYear;
    QString approval; // BD_TAPRV of the card's tender line
};

// The request of a tip of `tip` on the sale `header` (in the comma-separated
// format the card is not sent; `card` is then unused).
QString tipRequest(const CardRequestSettings& settings, const CardSaleHeader& header,
                   const TipCard& card, double tip);

// "*****" followed by the last four characters of the number.
QString maskedCardNumber(const QString& number);

// An answer line as it may be shown or logged: every run of 12 or more digits
// (a card number that a card program might echo) is masked to its last four.
QString maskCardNumbersIn(const QString& line);

// The verdict of an answer line.
struct CardVerdict
{
    bool approved = false;
    // Card: the approval text when approved, the refusal ("Denial: ...") when
    // not. Tip: empty when approved, the refusal ("Error: ...") when not.
    QString text;
};
CardVerdict judgeCardAnswer(CardFormat format, const QString& line);
CardVerdict judgeTipAnswer(CardFormat format, const QString& line);

// The approval text of an approving fixed-width answer: the word that follows
// "CAPTURED" or "processed", at most 20 characters (the width of BD_TAPRV).
QString fixedWidthApproval(const QString& line);

} // namespace tavro::terminal
