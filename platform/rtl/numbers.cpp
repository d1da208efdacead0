// Number conversions of the run-time library layer.
#include "platform/rtl/numbers.h"

#include "platform/rtl/decimal_p.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/formatsettings.h"

#include <cmath>
#include <limits>

namespace {

namespace detail = tavro::rtl::detail;

bool parseInteger(const QString& text, qint64 min, qint64 max, qint64& out)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text[i].unicode() <= ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0')
               && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= n)
        return false;
    // Accumulate the magnitude as unsigned so the most negative value parses.
    const quint64 limit
        = negative ? static_cast<quint64>(-(min + 1)) + 1 : static_cast<quint64>(max);
    quint64 v = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        if (v > (limit - digit) / base)
            return false;
        v = v * base + digit;
    }
    out = negative ? static_cast<qint64>(0 - v) : static_cast<qint64>(v);
    return true;
}

[[noreturn]] void invalidInteger(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace

QString IntToStr(qint64 value)
{
    return QString::number(value);
}

QString IntToHex(qint64 value, int digits)
{
    QString s = QString::number(static_cast<quint64>(value), 16).toUpper();
    while (s.size() < digits)
        s.prepend(QLatin1Char('0'));
    return s;
}

bool TryStrToInt64(const QString& text, qint64& value)
{
    return parseInteger(text, std::numeric_limits<qint64>::min(),
                        std::numeric_limits<qint64>::max(), value);
}

bool TryStrToInt(const QString& text, int& value)
{
    qint64 v = 0;
    if (!parseInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
        return false;
    value = static_cast<int>(v);
    return true;
}

int StrToInt(const QString& text)
{
    int v = 0;
    if (!TryStrToInt(text, v))
        invalidInteger(text);
    return v;
}

qint64 StrToInt64(const QString& text)
{
    qint64 v = 0;
    if (!TryStrToInt64(text, v))
        invalidInteger(text);
    return v;
}

int StrToIntDef(const QString& text, int fallback)
{
    int v = 0;
    return TryStrToInt(text, v) ? v : fallback;
}

qint64 StrToInt64Def(const QString& text, qint64 fallback)
{
    qint64 v = 0;
    return TryStrToInt64(text, v) ? v : fallback;
}

bool TryStrToFloat(const QString& text, double& value)
{
    return detail::parseDouble(text, tavro::rtl::formatSettings(), value);
}

double StrToFloat(const QString& text)
{
    double v = 0;
    if (!TryStrToFloat(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

double StrToFloatDef(const QString& text, double fallback)
{
    double v = 0;
    return TryStrToFloat(text, v) ? v : fallback;
}

QString FloatToStr(double value)
{
    return FloatToStrF(value, ffGeneral, 15, 0);
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    const tavro::rtl::FormatSettings& fs = tavro::rtl::formatSettings();
    precision = std::clamp(precision, 1, 15);
    const detail::Decimal d = detail::fromDouble(value, 15);
    switch (format) {
    case ffExponent:
        return detail::exponentText(d, precision, std::clamp(digits, 0, 4), fs);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        digits = std::clamp(digits, 0, 18);
        // Too many digits before the point for the precision: general form.
        if (!d.isZero() && !d.nan && !d.infinite && d.exponent > precision)
            return detail::generalText(d, precision, 0, fs);
        detail::Decimal r = d;
        detail::roundToSignificant(r, precision);
        if (format == ffCurrency)
            return detail::moneyText(r, digits, fs);
        return detail::fixedSigned(r, digits, fs, format == ffNumber);
    }
    case ffGeneral:
    default:
        return detail::generalText(d, precision, std::clamp(digits, 0, 4), fs);
    }
}

QString FloatToCStr(double value)
{
    detail::Decimal d;
    // Subnormals, zeros, NaN and the infinities, and a possible tie, as Qt writes them.
    if (!std::isnormal(value) || !detail::shortestDigits15(value, d))
        return QString::number(value, 'g', 15);
    const int digits = static_cast<int>(d.digits.size());
    const int exp = d.exponent - 1;
    detail::TextBuffer out;
    if (d.negative)
        out.push_back(u'-');
    if (exp < -4 || exp >= 15) {
        out.push_back(static_cast<char16_t>(d.digits[0]));
        if (digits > 1) {
            out.push_back(u'.');
            detail::appendLatin1(out, d.digits.data() + 1, digits - 1);
        }
        out.push_back(u'e');
        out.push_back(exp < 0 ? u'-' : u'+');
        detail::appendUnsigned(out, static_cast<quint64>(std::abs(exp)), 10, 2);
    } else if (d.exponent <= 0) {
        out.push_back(u'0');
        out.push_back(u'.');
        for (int k = d.exponent; k < 0; ++k)
            out.push_back(u'0');
        detail::appendLatin1(out, d.digits.data(), digits);
    } else {
        for (int k = 0; k < std::max(digits, d.exponent); ++k) {
            if (k == d.exponent)
                out.push_back(u'.');
            out.push_back(k < digits ? static_cast<char16_t>(d.digits[k]) : u'0');
        }
    }
    return detail::toQString(out);
}

qint64 Round(double value)
{
    if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
        throw EOverflow(QStringLiteral("%1 cannot be rounded to an integer").arg(value));
    const double f = std::floor(value);
    const double diff = value - f;
    double r = f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0))
        r = f + 1;
    if (r >= 9223372036854775808.0)
        throw EOverflow(QStringLiteral("%1 cannot be rounded to an integer").arg(value));
    return static_cast<qint64>(r);
}

qint64 Trunc(double value)
{
    if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
        throw EOverflow(QStringLiteral("%1 cannot be truncated to an integer").arg(value));
    return static_cast<qint64>(value);
}

double Frac(double value)
{
    return value - std::trunc(value);
}

double Int(double value)
{
    return std::trunc(value);
}
