// Decimal digit strings for display: the one place numbers become text, so %f,
// %n, %m, FloatToStr and FormatFloat round alike. Part of the run-time library layer.
#include "platform/rtl/decimal_p.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tavro::rtl::detail {

namespace {

void stripTrailingZeros(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) {
        d.exponent = 0;
        d.negative = false; // no "-0.00" on a receipt
    }
}

// Keeps the first n digits, rounding half away from zero on the next one.
void keepDigits(Decimal& d, int n)
{
    if (n >= static_cast<int>(d.digits.size()))
        return;
    if (n < 0) {
        d.digits.clear();
        stripTrailingZeros(d);
        return;
    }
    const bool up = d.digits[n] >= '5';
    d.digits.resize(n);
    if (up) {
        int i = n - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    stripTrailingZeros(d);
}

QString groupDigits(const QString& digits, const tavro::rtl::FormatSettings& fs)
{
    if (fs.grouping.empty() || fs.thousandSeparator.isEmpty())
        return digits;
    int pos = digits.size();
    std::size_t gi = 0;
    QStringList parts;
    while (pos > 0) {
        const int size = fs.grouping[std::min(gi, fs.grouping.size() - 1)];
        if (size <= 0) { // no more grouping
            parts.prepend(digits.left(pos));
            break;
        }
        const int start = std::max(0, pos - size);
        parts.prepend(digits.mid(start, pos - start));
        pos = start;
        ++gi;
    }
    return parts.join(fs.thousandSeparator);
}

QString exponentSuffix(int exp, int expDigits, bool plus)
{
    QString e = QString::number(std::abs(exp));
    while (e.size() < expDigits)
        e.prepend(QLatin1Char('0'));
    if (exp < 0)
        e.prepend(QLatin1Char('-'));
    else if (plus)
        e.prepend(QLatin1Char('+'));
    return QLatin1Char('E') + e;
}

QString scientific(const Decimal& d, int minDigits, int expDigits, bool plus,
                   const tavro::rtl::FormatSettings& fs)
{
    std::string digits = d.digits.empty() ? std::string("0") : d.digits;
    while (static_cast<int>(digits.size()) < minDigits)
        digits.push_back('0');
    QString s = d.negative ? QStringLiteral("-") : QString();
    s += QLatin1Char(digits[0]);
    if (digits.size() > 1)
        s += fs.decimalSeparator + QString::fromLatin1(digits.data() + 1, digits.size() - 1);
    return s + exponentSuffix(d.digits.empty() ? 0 : d.exponent - 1, expDigits, plus);
}

} // namespace

Decimal fromDouble(double value, int significant)
{
    Decimal d;
    if (std::isnan(value)) {
        d.nan = true;
        return d;
    }
    if (std::isinf(value)) {
        d.infinite = true;
        d.negative = value < 0;
        return d;
    }
    if (value == 0)
        return d;
    significant = std::clamp(significant, 1, 17);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   significant - 1);
    const std::string text(buf, res.ptr);
    std::size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    const std::size_t e = text.find('e');
    for (; i < e; ++i)
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    d.exponent = std::atoi(text.c_str() + e + 1) + 1;
    stripTrailingZeros(d);
    return d;
}

Decimal fromScaled(qint64 value, int scale)
{
    Decimal d;
    if (value == 0)
        return d;
    d.negative = value < 0;
    // Through unsigned so the most negative value keeps its digits.
    quint64 magnitude = d.negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    d.digits = std::to_string(magnitude);
    d.exponent = static_cast<int>(d.digits.size()) - scale;
    stripTrailingZeros(d);
    return d;
}

void roundToDecimals(Decimal& d, int decimals)
{
    if (d.nan || d.infinite)
        return;
    keepDigits(d, d.exponent + decimals);
}

void roundToSignificant(Decimal& d, int count)
{
    if (d.nan || d.infinite)
        return;
    keepDigits(d, std::max(count, 1));
}

QString fixedText(const Decimal& d, int decimals, const tavro::rtl::FormatSettings& fs,
                  bool thousands)
{
    QString whole;
    if (d.exponent <= 0 || d.digits.empty()) {
        whole = QStringLiteral("0");
    } else {
        whole.reserve(d.exponent);
        for (int i = 0; i < d.exponent; ++i)
            whole += QLatin1Char(i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
    }
    if (thousands)
        whole = groupDigits(whole, fs);
    if (decimals <= 0)
        return whole;
    QString frac;
    frac.reserve(decimals);
    for (int i = 0; i < decimals; ++i) {
        const int idx = d.exponent + i;
        frac += QLatin1Char(idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[idx]
                                                                                : '0');
    }
    return whole + fs.decimalSeparator + frac;
}

QString specialText(const Decimal& d)
{
    if (d.nan)
        return QStringLiteral("NAN");
    return d.negative ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString fixedSigned(Decimal d, int decimals, const tavro::rtl::FormatSettings& fs, bool thousands)
{
    if (d.nan || d.infinite)
        return specialText(d);
    roundToDecimals(d, decimals);
    const QString body = fixedText(d, decimals, fs, thousands);
    return d.negative ? QLatin1Char('-') + body : body;
}

QString moneyText(Decimal d, int decimals, const tavro::rtl::FormatSettings& fs)
{
    if (d.nan || d.infinite)
        return specialText(d);
    roundToDecimals(d, decimals);
    const QString value = fixedText(d, decimals, fs, true);
    const tavro::rtl::MoneyForm& form = d.negative ? fs.negativeMoney : fs.positiveMoney;
    const QString& symbol = fs.currencyString;

    if (form.signPosition == tavro::rtl::SignPosition::Parentheses) {
        const QString gap
            = form.separatedBySpace && !symbol.isEmpty() ? QStringLiteral(" ") : QString();
        const QString inner = form.symbolPrecedes ? symbol + gap + value : value + gap + symbol;
        return d.negative ? QLatin1Char('(') + inner + QLatin1Char(')') : inner;
    }

    // Tokens in order: 'V' value, 'S' symbol, 'G' sign; then the C library's
    // sep_by_space rules decide where one blank goes.
    QString order;
    const bool hasSign = !form.sign.isEmpty();
    const bool hasSymbol = !symbol.isEmpty();
    switch (form.signPosition) {
    case tavro::rtl::SignPosition::BeforeAll:
        order = form.symbolPrecedes ? QStringLiteral("GSV") : QStringLiteral("GVS");
        break;
    case tavro::rtl::SignPosition::AfterAll:
        order = form.symbolPrecedes ? QStringLiteral("SVG") : QStringLiteral("VSG");
        break;
    case tavro::rtl::SignPosition::BeforeSymbol:
        order = form.symbolPrecedes ? QStringLiteral("GSV") : QStringLiteral("VGS");
        break;
    case tavro::rtl::SignPosition::AfterSymbol:
    default:
        order = form.symbolPrecedes ? QStringLiteral("SGV") : QStringLiteral("VSG");
        break;
    }
    if (!hasSign)
        order.remove(QLatin1Char('G'));
    if (!hasSymbol)
        order.remove(QLatin1Char('S'));

    // Where the blank goes: between which two adjacent tokens (by index).
    int blankAfter = -1;
    auto adjacent = [&](QChar a, QChar b) {
        const int ia = order.indexOf(a), ib = order.indexOf(b);
        return ia >= 0 && ib >= 0 && std::abs(ia - ib) == 1;
    };
    auto between = [&](QChar a, QChar b) { return std::min(order.indexOf(a), order.indexOf(b)); };
    if (form.separatedBySpace == 1 && hasSymbol) {
        if (hasSign && adjacent(QLatin1Char('S'), QLatin1Char('G'))) {
            // The sign-and-symbol pair is set off from the value.
            const int iv = order.indexOf(QLatin1Char('V'));
            blankAfter = iv == 0 ? 0 : iv - 1;
        } else if (adjacent(QLatin1Char('S'), QLatin1Char('V'))) {
            blankAfter = between(QLatin1Char('S'), QLatin1Char('V'));
        }
    } else if (form.separatedBySpace == 2 && hasSign) {
        if (hasSymbol && adjacent(QLatin1Char('S'), QLatin1Char('G')))
            blankAfter = between(QLatin1Char('S'), QLatin1Char('G'));
        else if (adjacent(QLatin1Char('G'), QLatin1Char('V')))
            blankAfter = between(QLatin1Char('G'), QLatin1Char('V'));
    }

    QString out;
    for (int i = 0; i < order.size(); ++i) {
        switch (order[i].unicode()) {
        case 'V':
            out += value;
            break;
        case 'S':
            out += symbol;
            break;
        case 'G':
            out += form.sign;
            break;
        }
        if (i == blankAfter)
            out += QLatin1Char(' ');
    }
    return out;
}

QString generalText(Decimal d, int precision, int expDigits, const tavro::rtl::FormatSettings& fs)
{
    if (d.nan || d.infinite)
        return specialText(d);
    roundToSignificant(d, precision);
    if (d.isZero())
        return QStringLiteral("0");
    if (d.exponent > precision || d.exponent < -3)
        return scientific(d, 0, expDigits, false, fs);
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
    const QString body = fixedText(d, decimals, fs, false);
    return d.negative ? QLatin1Char('-') + body : body;
}

QString exponentText(Decimal d, int precision, int expDigits, const tavro::rtl::FormatSettings& fs)
{
    if (d.nan || d.infinite)
        return specialText(d);
    roundToSignificant(d, precision);
    return scientific(d, precision, expDigits, true, fs);
}

} // namespace tavro::rtl::detail

namespace tavro::rtl::detail {

bool toScaled(const Decimal& d, int scale, qint64& out)
{
    if (d.nan || d.infinite)
        return false;
    out = 0;
    if (d.digits.empty())
        return true;
    const int keep = d.exponent + scale; // digits that fall before the cut
    if (keep > 19)
        return false;
    __int128 v = 0;
    for (int i = 0; i < keep; ++i)
        v = v * 10 + (i < static_cast<int>(d.digits.size()) ? d.digits[i] - '0' : 0);
    if (keep >= 0 && keep < static_cast<int>(d.digits.size())) {
        const char next = d.digits[keep];
        const bool restNonZero
            = keep + 1 < static_cast<int>(d.digits.size()); // digits hold no trailing zeros
        if (next > '5' || (next == '5' && (restNonZero || (v & 1))))
            ++v;
    }
    if (keep < 0)
        v = 0;
    if (d.negative)
        v = -v;
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        return false;
    out = static_cast<qint64>(v);
    return true;
}

bool toDouble(const Decimal& d, double& out)
{
    if (d.nan || d.infinite)
        return false;
    if (d.digits.empty()) {
        out = 0;
        return true;
    }
    const std::string text = "0." + d.digits + "e" + std::to_string(d.exponent);
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        if (d.exponent < 0) { // underflow
            out = 0;
            return true;
        }
        return false;
    }
    if (res.ec != std::errc())
        return false;
    out = d.negative ? -v : v;
    return true;
}

bool parseNumber(const QString& text, const tavro::rtl::FormatSettings& fs, Decimal& out)
{
    out = Decimal{};
    int i = 0;
    const int n = text.size();
    auto blank = [&](int k) { return text[k].unicode() <= ' '; };
    while (i < n && blank(i))
        ++i;
    int end = n;
    while (end > i && blank(end - 1))
        --end;
    if (i < end && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        out.negative = text[i] == QLatin1Char('-');
        ++i;
    }
    std::string digits;
    int pointAt = -1; // digits before the separator
    bool anyDigit = false;
    while (i < end) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.push_back(static_cast<char>(c.unicode()));
            anyDigit = true;
            ++i;
        } else if (pointAt < 0 && !fs.decimalSeparator.isEmpty()
                   && QStringView(text).mid(i, end - i).startsWith(fs.decimalSeparator)) {
            pointAt = static_cast<int>(digits.size());
            i += fs.decimalSeparator.size();
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;
    long long exp10 = 0;
    if (i < end && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        bool negExp = false;
        if (i < end && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
            negExp = text[i] == QLatin1Char('-');
            ++i;
        }
        bool expDigit = false;
        while (i < end && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
            if (exp10 < 100000)
                exp10 = exp10 * 10 + (text[i].unicode() - '0');
            expDigit = true;
            ++i;
        }
        if (!expDigit)
            return false;
        if (negExp)
            exp10 = -exp10;
    }
    if (i != end)
        return false;
    if (pointAt < 0)
        pointAt = static_cast<int>(digits.size());
    // Normalise to 0.ddd * 10^e.
    std::size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0')
        ++lead;
    out.digits = digits.substr(lead);
    out.exponent = static_cast<int>(pointAt - static_cast<long long>(lead) + exp10);
    stripTrailingZeros(out);
    return true;
}

} // namespace tavro::rtl::detail
