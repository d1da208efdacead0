// Decimal digit strings for display: the one place numbers become text, so %f,
// %n, %m, FloatToStr and FormatFloat round alike. Part of the run-time library layer.
#include "platform/rtl/decimal_p.h"

#include <algorithm>
#include <bit>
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

// Where the thousands separators go in a whole part of `count` digits: the digit
// indexes they stand before, from the right as the settings group them.
using Cuts = QVarLengthArray<int, 16>;
void groupCuts(int count, const tavro::rtl::FormatSettings& fs, Cuts& cuts)
{
    if (fs.grouping.empty() || fs.thousandSeparator.isEmpty())
        return;
    int pos = count;
    std::size_t gi = 0;
    while (pos > 0) {
        const int size = fs.grouping[std::min(gi, fs.grouping.size() - 1)];
        if (size <= 0) // no more grouping
            break;
        pos = std::max(0, pos - size);
        if (pos > 0)
            cuts.push_back(pos);
        ++gi;
    }
}

char16_t digitAt(const Decimal& d, int i)
{
    return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[i] : u'0';
}

void appendExponentSuffix(TextBuffer& out, int exp, int expDigits, bool plus)
{
    out.push_back(u'E');
    if (exp < 0)
        out.push_back(u'-');
    else if (plus)
        out.push_back(u'+');
    appendUnsigned(out, static_cast<quint64>(std::abs(exp)), 10, expDigits);
}

void appendScientific(TextBuffer& out, const Decimal& d, int minDigits, int expDigits, bool plus,
                      const tavro::rtl::FormatSettings& fs)
{
    const int count = std::max(static_cast<int>(d.digits.size()), std::max(minDigits, 1));
    if (d.negative)
        out.push_back(u'-');
    out.push_back(digitAt(d, 0));
    if (count > 1) {
        appendText(out, fs.decimalSeparator);
        for (int i = 1; i < count; ++i)
            out.push_back(digitAt(d, i));
    }
    appendExponentSuffix(out, d.digits.empty() ? 0 : d.exponent - 1, expDigits, plus);
}

// The 15 significant digits of |value| * 10^k, rounded from the product in
// doubles. Below 2^52 every n + 1/2 is a double and rounding never crosses a
// double, so the product lands on the same side of each midpoint as the exact
// value; only a product of exactly n + 1/2 leaves the question open (false).
// Powers of ten up to 10^22 are exact doubles.
bool scaledDigits15(double value, Decimal& d)
{
    static constexpr double powers[]
        = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double magnitude = std::fabs(value);
    const int exp2 = static_cast<int>((std::bit_cast<quint64>(magnitude) >> 52) & 0x7ff) - 1023;
    // floor(exp2 * log10(2)): 10^e10 <= magnitude < 10^(e10 + 1), give or take one.
    const int e10 = (exp2 * 78913) >> 18;
    auto scaled = [&](int k) { return k >= 0 ? magnitude * powers[k] : magnitude / powers[-k]; };
    int k = 14 - e10;
    if (k < -21 || k > 21)
        return false;
    double t = scaled(k);
    if (t >= 1e15)
        t = scaled(--k);
    else if (t < 1e14)
        t = scaled(++k);
    if (!(t >= 1e14 && t <= 1e15))
        return false;
    quint64 n = static_cast<quint64>(t); // exact below 2^53
    const double fraction = t - static_cast<double>(n);
    if (fraction == 0.5)
        return false;
    if (fraction >= 0.5)
        ++n;
    int length = n >= 1000000000000000ULL ? 16 : 15;
    d.negative = value < 0;
    d.exponent = length - k;
    while (n % 10000 == 0) {
        n /= 10000;
        length -= 4;
    }
    while (n % 10 == 0) {
        n /= 10;
        --length;
    }
    char buf[16];
    for (int i = length - 1; i >= 0; --i) {
        buf[i] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    d.digits.assign(buf, static_cast<std::size_t>(length));
    return true;
}

// The digits of a normal double's shortest text, rounded to 15 significant
// digits. That rounding is the exact value's whenever it cannot hang on digits
// past the shortest text: a shortest text of up to 15 digits is the only one
// of that length between the double's neighbours (doubles are closer than 15
// digits resolve), and one of 16 or 17 digits lies on the same side of every
// rounding midpoint as the exact value. Only 16 digits ending in 5 may be such
// a midpoint; that case returns false.
bool shortestTextDigits15(double value, Decimal& d)
{
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    char digits[24];
    int n = 0;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits[n++] = *p;
    ++p; // the 'e'
    const bool negExp = p < res.ptr && *p == '-';
    if (p < res.ptr && (*p == '-' || *p == '+'))
        ++p;
    int exp = 0;
    for (; p < res.ptr; ++p)
        exp = exp * 10 + (*p - '0');
    d.exponent = (negExp ? -exp : exp) + 1;
    if (n > 15) {
        if (n == 16 && digits[15] == '5')
            return false;
        const bool up = digits[15] >= '5';
        n = 15;
        if (up) {
            int i = 14;
            while (i >= 0 && digits[i] == '9') {
                digits[i] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[i];
            } else {
                digits[0] = '1';
                ++d.exponent;
            }
        }
    }
    while (n > 0 && digits[n - 1] == '0')
        --n;
    d.digits.assign(digits, n);
    return true;
}

} // namespace

bool shortestDigits15(double value, Decimal& d)
{
    return scaledDigits15(value, d) || shortestTextDigits15(value, d);
}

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
    if (significant == 15 && std::isnormal(value)) {
        if (shortestDigits15(value, d))
            return d;
        d = Decimal{};
    }
    // Exact: the double's text with that many digits, ties to even.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   significant - 1);
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            d.digits.push_back(*p);
    d.exponent = std::atoi(std::string(p + 1, static_cast<const char*>(res.ptr)).c_str()) + 1;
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
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    const char* end = res.ptr;
    d.exponent = static_cast<int>(end - buf) - scale;
    while (end > buf && end[-1] == '0')
        --end;
    d.digits.assign(static_cast<const char*>(buf), end);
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

QString toQString(const TextBuffer& text)
{
    return QString(reinterpret_cast<const QChar*>(text.constData()), text.size());
}

void appendLatin1(TextBuffer& out, const char* text, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i)
        out.push_back(static_cast<unsigned char>(text[i]));
}

void appendUnsigned(TextBuffer& out, quint64 value, int base, int minDigits)
{
    char buf[72];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, base);
    for (auto k = res.ptr - buf; k < minDigits; ++k)
        out.push_back(u'0');
    for (const char* p = buf; p < res.ptr; ++p)
        out.push_back(static_cast<char16_t>(*p >= 'a' ? *p - 'a' + 'A' : *p));
}

void appendText(TextBuffer& out, const QString& text)
{
    out.append(reinterpret_cast<const char16_t*>(text.constData()), text.size());
}

void appendFixed(TextBuffer& out, const Decimal& d, int decimals,
                 const tavro::rtl::FormatSettings& fs, bool thousands)
{
    const int whole = d.exponent <= 0 || d.digits.empty() ? 0 : d.exponent;
    if (whole == 0) {
        out.push_back(u'0');
    } else {
        Cuts cuts;
        if (thousands)
            groupCuts(whole, fs, cuts);
        qsizetype next = cuts.size() - 1; // cuts run from the right
        for (int i = 0; i < whole; ++i) {
            if (next >= 0 && cuts[next] == i) {
                appendText(out, fs.thousandSeparator);
                --next;
            }
            out.push_back(digitAt(d, i));
        }
    }
    if (decimals <= 0)
        return;
    appendText(out, fs.decimalSeparator);
    for (int i = 0; i < decimals; ++i)
        out.push_back(digitAt(d, d.exponent + i));
}

void appendSpecial(TextBuffer& out, const Decimal& d)
{
    if (d.nan)
        appendLatin1(out, "NAN", 3);
    else if (d.negative)
        appendLatin1(out, "-INF", 4);
    else
        appendLatin1(out, "INF", 3);
}

QString specialText(const Decimal& d)
{
    TextBuffer out;
    appendSpecial(out, d);
    return toQString(out);
}

void appendFixedSigned(TextBuffer& out, Decimal d, int decimals,
                       const tavro::rtl::FormatSettings& fs, bool thousands)
{
    if (d.nan || d.infinite)
        return appendSpecial(out, d);
    roundToDecimals(d, decimals);
    if (d.negative)
        out.push_back(u'-');
    appendFixed(out, d, decimals, fs, thousands);
}

QString fixedSigned(Decimal d, int decimals, const tavro::rtl::FormatSettings& fs, bool thousands)
{
    TextBuffer out;
    appendFixedSigned(out, std::move(d), decimals, fs, thousands);
    return toQString(out);
}

void appendMoney(TextBuffer& out, Decimal d, int decimals, const tavro::rtl::FormatSettings& fs)
{
    if (d.nan || d.infinite)
        return appendSpecial(out, d);
    roundToDecimals(d, decimals);
    const tavro::rtl::MoneyForm& form = d.negative ? fs.negativeMoney : fs.positiveMoney;
    const QString& symbol = fs.currencyString;

    if (form.signPosition == tavro::rtl::SignPosition::Parentheses) {
        const bool gap = form.separatedBySpace && !symbol.isEmpty();
        if (d.negative)
            out.push_back(u'(');
        if (form.symbolPrecedes) {
            appendText(out, symbol);
            if (gap)
                out.push_back(u' ');
        }
        appendFixed(out, d, decimals, fs, true);
        if (!form.symbolPrecedes) {
            if (gap)
                out.push_back(u' ');
            appendText(out, symbol);
        }
        if (d.negative)
            out.push_back(u')');
        return;
    }

    // Tokens in order: 'V' value, 'S' symbol, 'G' sign; then the C library's
    // sep_by_space rules decide where one blank goes.
    const char* all;
    switch (form.signPosition) {
    case tavro::rtl::SignPosition::BeforeAll:
        all = form.symbolPrecedes ? "GSV" : "GVS";
        break;
    case tavro::rtl::SignPosition::AfterAll:
        all = form.symbolPrecedes ? "SVG" : "VSG";
        break;
    case tavro::rtl::SignPosition::BeforeSymbol:
        all = form.symbolPrecedes ? "GSV" : "VGS";
        break;
    case tavro::rtl::SignPosition::AfterSymbol:
    default:
        all = form.symbolPrecedes ? "SGV" : "VSG";
        break;
    }
    const bool hasSign = !form.sign.isEmpty();
    const bool hasSymbol = !symbol.isEmpty();
    char order[3];
    int count = 0;
    for (const char* t = all; *t; ++t)
        if ((*t != 'G' || hasSign) && (*t != 'S' || hasSymbol))
            order[count++] = *t;
    auto indexOf = [&](char token) {
        for (int k = 0; k < count; ++k)
            if (order[k] == token)
                return k;
        return -1;
    };

    // Where the blank goes: between which two adjacent tokens (by index).
    int blankAfter = -1;
    auto adjacent = [&](char a, char b) {
        const int ia = indexOf(a), ib = indexOf(b);
        return ia >= 0 && ib >= 0 && std::abs(ia - ib) == 1;
    };
    auto between = [&](char a, char b) { return std::min(indexOf(a), indexOf(b)); };
    if (form.separatedBySpace == 1 && hasSymbol) {
        if (hasSign && adjacent('S', 'G')) {
            // The sign-and-symbol pair is set off from the value.
            const int iv = indexOf('V');
            blankAfter = iv == 0 ? 0 : iv - 1;
        } else if (adjacent('S', 'V')) {
            blankAfter = between('S', 'V');
        }
    } else if (form.separatedBySpace == 2 && hasSign) {
        if (hasSymbol && adjacent('S', 'G'))
            blankAfter = between('S', 'G');
        else if (adjacent('G', 'V'))
            blankAfter = between('G', 'V');
    }

    for (int i = 0; i < count; ++i) {
        switch (order[i]) {
        case 'V':
            appendFixed(out, d, decimals, fs, true);
            break;
        case 'S':
            appendText(out, symbol);
            break;
        case 'G':
            appendText(out, form.sign);
            break;
        }
        if (i == blankAfter)
            out.push_back(u' ');
    }
}

QString moneyText(Decimal d, int decimals, const tavro::rtl::FormatSettings& fs)
{
    TextBuffer out;
    appendMoney(out, std::move(d), decimals, fs);
    return toQString(out);
}

void appendGeneral(TextBuffer& out, Decimal d, int precision, int expDigits,
                   const tavro::rtl::FormatSettings& fs)
{
    if (d.nan || d.infinite)
        return appendSpecial(out, d);
    roundToSignificant(d, precision);
    if (d.isZero()) {
        out.push_back(u'0');
        return;
    }
    if (d.exponent > precision || d.exponent < -3)
        return appendScientific(out, d, 0, expDigits, false, fs);
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
    if (d.negative)
        out.push_back(u'-');
    appendFixed(out, d, decimals, fs, false);
}

QString generalText(Decimal d, int precision, int expDigits, const tavro::rtl::FormatSettings& fs)
{
    TextBuffer out;
    appendGeneral(out, std::move(d), precision, expDigits, fs);
    return toQString(out);
}

void appendExponent(TextBuffer& out, Decimal d, int precision, int expDigits,
                    const tavro::rtl::FormatSettings& fs)
{
    if (d.nan || d.infinite)
        return appendSpecial(out, d);
    roundToSignificant(d, precision);
    appendScientific(out, d, precision, expDigits, true, fs);
}

QString exponentText(Decimal d, int precision, int expDigits, const tavro::rtl::FormatSettings& fs)
{
    TextBuffer out;
    appendExponent(out, std::move(d), precision, expDigits, fs);
    return toQString(out);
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

namespace {

// The parts of a number text; false when it is not one.
template<typename Digits>
bool scanNumber(const QString& text, const tavro::rtl::FormatSettings& fs, bool& negative,
                Digits& digits, int& pointAt, long long& exp10)
{
    int i = 0;
    const int n = text.size();
    const QChar* c = text.constData();
    auto blank = [&](int k) { return c[k].unicode() <= ' '; };
    while (i < n && blank(i))
        ++i;
    int end = n;
    while (end > i && blank(end - 1))
        --end;
    if (i < end && (c[i] == QLatin1Char('-') || c[i] == QLatin1Char('+'))) {
        negative = c[i] == QLatin1Char('-');
        ++i;
    }
    pointAt = -1; // digits before the separator
    bool anyDigit = false;
    const qsizetype sepSize = fs.decimalSeparator.size();
    while (i < end) {
        const char16_t u = c[i].unicode();
        if (u >= '0' && u <= '9') {
            digits.push_back(static_cast<char>(u));
            anyDigit = true;
            ++i;
        } else if (pointAt < 0 && sepSize > 0 && end - i >= sepSize
                   && QStringView(c + i, sepSize) == fs.decimalSeparator) {
            pointAt = static_cast<int>(digits.size());
            i += sepSize;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;
    exp10 = 0;
    if (i < end && (c[i] == QLatin1Char('e') || c[i] == QLatin1Char('E'))) {
        ++i;
        bool negExp = false;
        if (i < end && (c[i] == QLatin1Char('-') || c[i] == QLatin1Char('+'))) {
            negExp = c[i] == QLatin1Char('-');
            ++i;
        }
        bool expDigit = false;
        while (i < end && c[i] >= QLatin1Char('0') && c[i] <= QLatin1Char('9')) {
            if (exp10 < 100000)
                exp10 = exp10 * 10 + (c[i].unicode() - '0');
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
    return true;
}

} // namespace

bool parseNumber(const QString& text, const tavro::rtl::FormatSettings& fs, Decimal& out)
{
    out = Decimal{};
    std::string digits;
    int pointAt = 0;
    long long exp10 = 0;
    if (!scanNumber(text, fs, out.negative, digits, pointAt, exp10))
        return false;
    // Normalise to 0.ddd * 10^e.
    std::size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0')
        ++lead;
    out.digits = digits.substr(lead);
    out.exponent = static_cast<int>(pointAt - static_cast<long long>(lead) + exp10);
    stripTrailingZeros(out);
    return true;
}

bool parseDouble(const QString& text, const tavro::rtl::FormatSettings& fs, double& out)
{
    bool negative = false;
    QVarLengthArray<char, 64> digits;
    int pointAt = 0;
    long long exp10 = 0;
    if (!scanNumber(text, fs, negative, digits, pointAt, exp10))
        return false;
    qsizetype lead = 0;
    while (lead < digits.size() && digits[lead] == '0')
        ++lead;
    qsizetype last = digits.size();
    while (last > lead && digits[last - 1] == '0')
        --last;
    if (last == lead) {
        out = 0;
        return true;
    }
    // The same number as 0.ddd * 10^e, so it rounds as parseNumber and toDouble do.
    const int exponent = static_cast<int>(pointAt - static_cast<long long>(lead) + exp10);
    QVarLengthArray<char, 96> number;
    number.append("0.", 2);
    number.append(digits.constData() + lead, last - lead);
    char expText[24];
    expText[0] = 'e';
    const auto expEnd = std::to_chars(expText + 1, expText + sizeof expText, exponent).ptr;
    number.append(expText, expEnd - expText);
    double v = 0;
    const auto res = std::from_chars(number.constData(), number.constData() + number.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        if (exponent < 0) { // underflow
            out = 0;
            return true;
        }
        return false;
    }
    if (res.ec != std::errc())
        return false;
    out = negative ? -v : v;
    return true;
}

} // namespace tavro::rtl::detail
