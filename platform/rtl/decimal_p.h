// Private to the run-time library: numbers as decimal digit strings, so that
// rounding for display happens on the digits a user sees, not on binary fractions.
#pragma once

#include "platform/rtl/formatsettings.h"

#include <QString>
#include <QVarLengthArray>
#include <QtGlobal>
#include <string>

namespace tavro::rtl::detail {

// value = (negative ? -1 : 1) * 0.d1d2d3... * 10^exponent; no digits means zero.
struct Decimal
{
    bool negative = false;
    bool nan = false;
    bool infinite = false;
    std::string digits; // significant digits, no leading or trailing zeros
    int exponent = 0;

    bool isZero() const { return !nan && !infinite && digits.empty(); }
};

// The double's text with `significant` significant digits (1 to 17), correctly rounded,
// a tie going to the even digit.
Decimal fromDouble(double value, int significant = 15);
// A normal double's 15 significant digits from its shortest text into `d` (fresh);
// false when the double may lie exactly halfway, which the shortest text cannot tell.
bool shortestDigits15(double value, Decimal& d);
// An exact fixed-point number: value / 10^scale.
Decimal fromScaled(qint64 value, int scale);

// Rounds half away from zero to `decimals` places after the point.
void roundToDecimals(Decimal& d, int decimals);
// Rounds half away from zero to `count` significant digits.
void roundToSignificant(Decimal& d, int count);

// -ddd.ddd / -d,ddd.ddd after rounding.
QString fixedSigned(Decimal d, int decimals, const tavro::rtl::FormatSettings& fs, bool thousands);
// The money form of the settings: symbol, separators, sign placement.
QString moneyText(Decimal d, int decimals, const tavro::rtl::FormatSettings& fs);
// Shortest text with at most `precision` significant digits: fixed when the
// number's magnitude allows, otherwise 1.5E20 with at least `expDigits` exponent digits.
QString generalText(Decimal d, int precision, int expDigits, const tavro::rtl::FormatSettings& fs);
// -d.dddE+ddd with `precision` significant digits.
QString exponentText(Decimal d, int precision, int expDigits, const tavro::rtl::FormatSettings& fs);
// NAN, INF, -INF for the values that have no digits.
QString specialText(const Decimal& d);

// A number's text while it is built: on the stack for all but huge numbers, so
// the texts above cost one string at the end instead of one per piece.
using TextBuffer = QVarLengthArray<char16_t, 128>;

QString toQString(const TextBuffer& text);
void appendLatin1(TextBuffer& out, const char* text, qsizetype size);
void appendText(TextBuffer& out, const QString& text);
// The digits of `value` in `base` (upper-case letters), at least `minDigits` of them.
void appendUnsigned(TextBuffer& out, quint64 value, int base, int minDigits);

// The texts above, appended to `out`; appendFixed: the digits of |d| with exactly
// `decimals` places (d already rounded), optionally grouped.
void appendFixed(TextBuffer& out, const Decimal& d, int decimals,
                 const tavro::rtl::FormatSettings& fs, bool thousands);
void appendFixedSigned(TextBuffer& out, Decimal d, int decimals,
                       const tavro::rtl::FormatSettings& fs, bool thousands);
void appendMoney(TextBuffer& out, Decimal d, int decimals, const tavro::rtl::FormatSettings& fs);
void appendGeneral(TextBuffer& out, Decimal d, int precision, int expDigits,
                   const tavro::rtl::FormatSettings& fs);
void appendExponent(TextBuffer& out, Decimal d, int precision, int expDigits,
                    const tavro::rtl::FormatSettings& fs);
void appendSpecial(TextBuffer& out, const Decimal& d);

} // namespace tavro::rtl::detail

namespace tavro::rtl::detail {

// The integer value * 10^scale, rounded half to even; false when it does not fit.
bool toScaled(const Decimal& d, int scale, qint64& out);
// The nearest double; false when out of range (tiny values give 0).
bool toDouble(const Decimal& d, double& out);
// Parses [blanks][sign]digits[sep digits][E[sign]digits][blanks] with the settings'
// decimal separator; false for anything else (no digits, two separators, "1e").
bool parseNumber(const QString& text, const tavro::rtl::FormatSettings& fs, Decimal& out);
// parseNumber then toDouble in one step, without the digit string.
bool parseDouble(const QString& text, const tavro::rtl::FormatSettings& fs, double& out);

} // namespace tavro::rtl::detail
