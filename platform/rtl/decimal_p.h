// Private to the run-time library: numbers as decimal digit strings, so that
// rounding for display happens on the digits a user sees, not on binary fractions.
#pragma once

#include "platform/rtl/formatsettings.h"

#include <QString>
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

// The double's text with `significant` significant digits (1 to 17), correctly rounded.
Decimal fromDouble(double value, int significant = 15);
// An exact fixed-point number: value / 10^scale.
Decimal fromScaled(qint64 value, int scale);

// Rounds half away from zero to `decimals` places after the point.
void roundToDecimals(Decimal& d, int decimals);
// Rounds half away from zero to `count` significant digits.
void roundToSignificant(Decimal& d, int count);

// Digits of |d| with exactly `decimals` places (d already rounded), optionally grouped.
QString fixedText(const Decimal& d, int decimals, const tavro::rtl::FormatSettings& fs,
                  bool thousands);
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

} // namespace tavro::rtl::detail

namespace tavro::rtl::detail {

// The integer value * 10^scale, rounded half to even; false when it does not fit.
bool toScaled(const Decimal& d, int scale, qint64& out);
// The nearest double; false when out of range (tiny values give 0).
bool toDouble(const Decimal& d, double& out);
// Parses [blanks][sign]digits[sep digits][E[sign]digits][blanks] with the settings'
// decimal separator; false for anything else (no digits, two separators, "1e").
bool parseNumber(const QString& text, const tavro::rtl::FormatSettings& fs, Decimal& out);

} // namespace tavro::rtl::detail
