// Format and FormatFloat of the run-time library layer: the one formatter every
// receipt, report and export line goes through.
#include "platform/rtl/format.h"

#include "platform/rtl/decimal_p.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/numbers.h"


namespace {

namespace detail = tavro::rtl::detail;

[[noreturn]] void invalidFormat(const QString& format)
{
    throw EConvertError(
        QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}

[[noreturn]] void noArgument(const QString& format)
{
    throw EConvertError(QStringLiteral("No argument for format '%1'").arg(format));
}

bool isInteger(const FormatArg& a)
{
    return a.kind() == FormatArg::Kind::Int32 || a.kind() == FormatArg::Kind::Int64;
}

detail::Decimal numberOf(const FormatArg& a)
{
    switch (a.kind()) {
    case FormatArg::Kind::Double:
        return detail::fromDouble(a.real(), 15);
    case FormatArg::Kind::Money:
        return detail::fromScaled(a.money().raw(), 4);
    default:
        return detail::fromScaled(a.integer(), 0);
    }
}

// Pads what was written from `start` on to `width`, on the left unless `left`.
void pad(detail::TextBuffer& out, qsizetype start, int width, bool left)
{
    const qsizetype count = width - (out.size() - start);
    if (count <= 0)
        return;
    if (!left) {
        out.insert(start, count, u' ');
        return;
    }
    for (qsizetype k = 0; k < count; ++k)
        out.push_back(u' ');
}

class Parser
{
public:
    Parser(const QString& format, std::span<const FormatArg> args)
        : m_format(format)
        , m_args(args)
    {}

    QString run()
    {
        // Built on the stack and copied once into the result.
        detail::TextBuffer out;
        const QChar* f = m_format.constData();
        const int n = m_format.size();
        int i = 0;
        while (i < n) {
            int next = i;
            while (next < n && f[next] != QLatin1Char('%'))
                ++next;
            if (next > i)
                out.append(reinterpret_cast<const char16_t*>(f + i), next - i);
            if (next >= n)
                break;
            i = next + 1;
            if (i >= n)
                invalidFormat(m_format);
            if (f[i] == QLatin1Char('%')) {
                out.push_back(u'%');
                ++i;
                continue;
            }
            i = specifier(i, out);
        }
        return detail::toQString(out);
    }

private:
    const FormatArg& nextArg()
    {
        if (m_next >= static_cast<int>(m_args.size()))
            noArgument(m_format);
        return m_args[m_next++];
    }

    int starValue()
    {
        const FormatArg& a = nextArg();
        if (!isInteger(a))
            invalidFormat(m_format);
        return static_cast<int>(std::clamp<qint64>(a.integer(), -100000, 100000));
    }

    // Reads digits at i into value; returns the index after them.
    int digitsAt(int i, int& value, bool& any) const
    {
        value = 0;
        any = false;
        const QChar* f = m_format.constData();
        while (i < m_format.size() && f[i].unicode() >= '0' && f[i].unicode() <= '9') {
            value = std::min(value * 10 + (f[i].unicode() - '0'), 100000);
            any = true;
            ++i;
        }
        return i;
    }

    int specifier(int i, detail::TextBuffer& out)
    {
        const int n = m_format.size();
        const QChar* f = m_format.constData();
        bool left = false;
        int width = -1;
        int precision = -1;
        bool any = false;
        int value = 0;

        // [index:]
        int j = digitsAt(i, value, any);
        if (any && j < n && f[j] == QLatin1Char(':')) {
            m_next = value;
            i = j + 1;
        } else if (i < n && f[i] == QLatin1Char('*') && i + 1 < n && f[i + 1] == QLatin1Char(':')) {
            m_next = starValue();
            if (m_next < 0)
                invalidFormat(m_format);
            i += 2;
        }
        if (i < n && f[i] == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        if (i < n && f[i] == QLatin1Char('*')) {
            width = starValue();
            if (width < 0) {
                left = true;
                width = -width;
            }
            ++i;
        } else {
            i = digitsAt(i, value, any);
            if (any)
                width = value;
        }
        if (i < n && f[i] == QLatin1Char('.')) {
            ++i;
            if (i < n && f[i] == QLatin1Char('*')) {
                precision = starValue();
                ++i;
            } else {
                i = digitsAt(i, value, any);
                precision = value;
            }
        }
        if (i >= n)
            invalidFormat(m_format);
        const char16_t c = f[i].unicode();
        const char16_t type = c >= 'A' && c <= 'Z' ? c + ('a' - 'A')
                              : c < 128            ? c
                                                   : f[i].toLower().unicode();
        ++i;

        const qsizetype start = out.size();
        if (type == 's') {
            const FormatArg& a = nextArg();
            if (a.kind() != FormatArg::Kind::String)
                invalidFormat(m_format);
            const QString& text = a.string();
            const qsizetype size
                = precision >= 0 && precision < text.size() ? precision : text.size();
            out.append(reinterpret_cast<const char16_t*>(text.constData()), size);
        } else {
            convert(type, precision, out);
        }
        pad(out, start, width, left);
        return i;
    }

    const tavro::rtl::FormatSettings& settings()
    {
        if (!m_settings)
            m_settings = &tavro::rtl::formatSettings();
        return *m_settings;
    }

    void convert(char16_t type, int precision, detail::TextBuffer& out)
    {
        switch (type) {
        case 'd': {
            const FormatArg& a = nextArg();
            if (!isInteger(a))
                invalidFormat(m_format);
            const qint64 v = a.integer();
            const quint64 magnitude = v < 0 ? 0 - static_cast<quint64>(v) : static_cast<quint64>(v);
            if (v < 0)
                out.push_back(u'-');
            detail::appendUnsigned(out, magnitude, 10, precision);
            return;
        }
        case 'u':
        case 'x': {
            const FormatArg& a = nextArg();
            if (!isInteger(a))
                invalidFormat(m_format);
            // A negative 32-bit argument shows as its 32-bit pattern, as it did.
            const quint64 v = a.kind() == FormatArg::Kind::Int32
                                  ? static_cast<quint32>(static_cast<qint32>(a.integer()))
                                  : static_cast<quint64>(a.integer());
            detail::appendUnsigned(out, v, type == 'u' ? 10 : 16, precision);
            return;
        }
        case 'f':
        case 'n':
        case 'm':
        case 'e':
        case 'g': {
            const FormatArg& a = nextArg();
            if (a.kind() == FormatArg::Kind::String)
                invalidFormat(m_format);
            detail::Decimal d = numberOf(a);
            const tavro::rtl::FormatSettings& fs = settings();
            const int decimals = std::min(precision, 64);
            if (type == 'f')
                return detail::appendFixedSigned(out, std::move(d), decimals < 0 ? 2 : decimals, fs,
                                                 false);
            if (type == 'n')
                return detail::appendFixedSigned(out, std::move(d), decimals < 0 ? 2 : decimals, fs,
                                                 true);
            if (type == 'm')
                return detail::appendMoney(out, std::move(d),
                                           decimals < 0 ? fs.currencyDecimals : decimals, fs);
            const int digits = precision < 0 ? 15 : std::clamp(precision, 1, 15);
            if (type == 'e')
                return detail::appendExponent(out, std::move(d), digits, 3, fs);
            return detail::appendGeneral(out, std::move(d), digits, 0, fs);
        }
        default:
            invalidFormat(m_format);
        }
    }

    const QString& m_format;
    std::span<const FormatArg> m_args;
    const tavro::rtl::FormatSettings* m_settings = nullptr;
    int m_next = 0;
};

// ---- FormatFloat ----

struct Picture
{
    detail::TextBuffer prefix;
    detail::TextBuffer suffix;
    bool hasDigits = false;
    int intZeros = 0;
    int fracZeros = 0;
    int fracMax = 0;
    bool thousands = false;
    bool scientific = false;
    bool expPlus = false;
    bool expLower = false;
    int expZeros = 0;
};

// The sections of a picture split at the ';' outside quotes; a picture
// rarely has more than three.
using Sections = QVarLengthArray<QStringView, 4>;
Sections splitSections(QStringView picture)
{
    Sections sections;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.push_back(picture.mid(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(picture.mid(start));
    return sections;
}

Picture parsePicture(QStringView section)
{
    Picture p;
    bool afterPoint = false;
    const qsizetype n = section.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = section[i];
        QStringView literal;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype end = section.indexOf(c, i + 1);
            if (end < 0)
                end = n;
            literal = section.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            p.hasDigits = true;
            if (!afterPoint && c == QLatin1Char('0'))
                ++p.intZeros;
            if (afterPoint) {
                ++p.fracMax;
                if (c == QLatin1Char('0'))
                    p.fracZeros = p.fracMax;
            }
            continue;
        } else if (c == QLatin1Char('.') && !p.scientific) {
            afterPoint = true;
            p.hasDigits = true;
            continue;
        } else if (c == QLatin1Char(',') && !afterPoint && !p.scientific) {
            p.thousands = true;
            continue;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && p.hasDigits && !p.scientific
                   && i + 1 < n
                   && (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
            p.scientific = true;
            p.expLower = c == QLatin1Char('e');
            p.expPlus = section[i + 1] == QLatin1Char('+');
            i += 2;
            while (i < n && section[i] == QLatin1Char('0')) {
                ++p.expZeros;
                ++i;
            }
            --i;
            continue;
        } else {
            literal = section.mid(i, 1);
        }
        (p.hasDigits ? p.suffix : p.prefix)
            .append(reinterpret_cast<const char16_t*>(literal.data()), literal.size());
    }
    return p;
}

// The digits after the point, fracMax of them less the trailing zeros past fracZeros.
void appendFraction(detail::TextBuffer& out, const Picture& p, const detail::Decimal& d,
                    int firstIndex, const tavro::rtl::FormatSettings& fs)
{
    int count = p.fracMax;
    auto digitAt = [&](int k) {
        return k >= 0 && k < static_cast<int>(d.digits.size()) ? d.digits[k] : '0';
    };
    while (count > p.fracZeros && digitAt(firstIndex + count - 1) == '0')
        --count;
    if (count <= 0)
        return;
    detail::appendText(out, fs.decimalSeparator);
    for (int k = 0; k < count; ++k)
        out.push_back(static_cast<char16_t>(digitAt(firstIndex + k)));
}

void renderPicture(detail::TextBuffer& out, const Picture& p, detail::Decimal d,
                   const tavro::rtl::FormatSettings& fs)
{
    out.append(p.prefix.constData(), p.prefix.size());
    if (!p.hasDigits) {
        out.append(p.suffix.constData(), p.suffix.size());
        return;
    }
    if (p.scientific) {
        detail::roundToSignificant(d, 1 + p.fracMax);
        const int exp = d.isZero() ? 0 : d.exponent - 1;
        d.exponent = d.isZero() ? 0 : 1;
        out.push_back(d.digits.empty() ? u'0' : static_cast<char16_t>(d.digits[0]));
        appendFraction(out, p, d, 1, fs);
        out.push_back(p.expLower ? u'e' : u'E');
        if (exp < 0)
            out.push_back(u'-');
        else if (p.expPlus)
            out.push_back(u'+');
        detail::appendUnsigned(out, static_cast<quint64>(std::abs(exp)), 10,
                               std::max(p.expZeros, 1));
    } else {
        detail::roundToDecimals(d, p.fracMax);
        // The whole digits, "0" standing for none; a lone 0 goes when no '0' asks for it.
        const int whole = d.exponent <= 0 || d.digits.empty() ? 0 : d.exponent;
        const int shown = std::max(whole == 0 ? (p.intZeros == 0 ? 0 : 1) : whole, p.intZeros);
        const bool group = p.thousands && !fs.thousandSeparator.isEmpty();
        for (int k = 0; k < shown; ++k) {
            if (group && k > 0 && (shown - k) % 3 == 0)
                detail::appendText(out, fs.thousandSeparator);
            const int index = k - (shown - whole); // digit index, negative in the padding
            out.push_back(index >= 0 && index < static_cast<int>(d.digits.size())
                              ? static_cast<char16_t>(d.digits[index])
                              : u'0');
        }
        appendFraction(out, p, d, d.exponent, fs);
    }
    out.append(p.suffix.constData(), p.suffix.size());
}

QString formatPicture(const QString& picture, detail::Decimal d)
{
    const tavro::rtl::FormatSettings& fs = tavro::rtl::formatSettings();
    const Sections sections = splitSections(picture);
    const bool negative = d.negative;
    d.negative = false;

    const Picture positive = parsePicture(sections[0]);
    detail::Decimal rounded = d;
    if (positive.scientific)
        detail::roundToSignificant(rounded, 1 + positive.fracMax);
    else
        detail::roundToDecimals(rounded, positive.fracMax);

    detail::TextBuffer out;
    if (rounded.isZero() && sections.size() > 2 && !sections[2].isEmpty()) {
        renderPicture(out, parsePicture(sections[2]), std::move(d), fs);
    } else if (negative && sections.size() > 1 && !sections[1].isEmpty()) {
        renderPicture(out, parsePicture(sections[1]), std::move(d), fs);
    } else {
        if (negative && !rounded.isZero())
            out.push_back(u'-');
        renderPicture(out, positive, std::move(d), fs);
    }
    return detail::toQString(out);
}

} // namespace

QString FormatList(const QString& format, std::span<const FormatArg> args)
{
    return Parser(format, args).run();
}

QString FormatFloat(const QString& picture, double value)
{
    if (picture.isEmpty())
        return FloatToStr(value);
    const detail::Decimal d = detail::fromDouble(value, 15);
    if (d.nan || d.infinite)
        return detail::specialText(d);
    return formatPicture(picture, d);
}

QString FormatCurr(const QString& picture, Currency value)
{
    if (picture.isEmpty())
        return CurrToStr(value);
    return formatPicture(picture, detail::fromScaled(value.raw(), 4));
}
