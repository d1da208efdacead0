// Format and FormatFloat of the run-time library layer: the one formatter every
// receipt, report and export line goes through.
#include "platform/rtl/format.h"

#include "platform/rtl/decimal_p.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/numbers.h"

#include <QStringList>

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

QString zeroPadded(QString digits, int precision)
{
    while (digits.size() < precision)
        digits.prepend(QLatin1Char('0'));
    return digits;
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
        QString out;
        out.reserve(m_format.size() + 16);
        const int n = m_format.size();
        int i = 0;
        while (i < n) {
            const int next = m_format.indexOf(QLatin1Char('%'), i);
            if (next < 0) {
                out += QStringView(m_format).mid(i);
                break;
            }
            out += QStringView(m_format).mid(i, next - i);
            i = next + 1;
            if (i >= n)
                invalidFormat(m_format);
            if (m_format[i] == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
            i = specifier(i, out);
        }
        return out;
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
        while (i < m_format.size() && m_format[i].isDigit() && m_format[i].unicode() < 128) {
            value = std::min(value * 10 + (m_format[i].unicode() - '0'), 100000);
            any = true;
            ++i;
        }
        return i;
    }

    int specifier(int i, QString& out)
    {
        const int n = m_format.size();
        bool left = false;
        int width = -1;
        int precision = -1;
        bool any = false;
        int value = 0;

        // [index:]
        int j = digitsAt(i, value, any);
        if (any && j < n && m_format[j] == QLatin1Char(':')) {
            m_next = value;
            i = j + 1;
        } else if (i < n && m_format[i] == QLatin1Char('*') && i + 1 < n
                   && m_format[i + 1] == QLatin1Char(':')) {
            m_next = starValue();
            if (m_next < 0)
                invalidFormat(m_format);
            i += 2;
        }
        if (i < n && m_format[i] == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        if (i < n && m_format[i] == QLatin1Char('*')) {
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
        if (i < n && m_format[i] == QLatin1Char('.')) {
            ++i;
            if (i < n && m_format[i] == QLatin1Char('*')) {
                precision = starValue();
                ++i;
            } else {
                i = digitsAt(i, value, any);
                precision = value;
            }
        }
        if (i >= n)
            invalidFormat(m_format);
        const char16_t type = m_format[i].toLower().unicode();
        ++i;

        QString text = convert(type, precision);
        if (width > text.size()) {
            const QString pad(width - text.size(), QLatin1Char(' '));
            text = left ? text + pad : pad + text;
        }
        out += text;
        return i;
    }

    QString convert(char16_t type, int precision)
    {
        const tavro::rtl::FormatSettings& fs = tavro::rtl::formatSettings();
        switch (type) {
        case 's': {
            const FormatArg& a = nextArg();
            if (a.kind() != FormatArg::Kind::String)
                invalidFormat(m_format);
            return precision >= 0 ? a.string().left(precision) : a.string();
        }
        case 'd': {
            const FormatArg& a = nextArg();
            if (!isInteger(a))
                invalidFormat(m_format);
            const qint64 v = a.integer();
            const quint64 magnitude = v < 0 ? 0 - static_cast<quint64>(v) : static_cast<quint64>(v);
            const QString digits = zeroPadded(QString::number(magnitude), precision);
            return v < 0 ? QLatin1Char('-') + digits : digits;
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
            return zeroPadded(type == 'u' ? QString::number(v) : QString::number(v, 16).toUpper(),
                              precision);
        }
        case 'f':
        case 'n':
        case 'm':
        case 'e':
        case 'g': {
            const FormatArg& a = nextArg();
            if (a.kind() == FormatArg::Kind::String)
                invalidFormat(m_format);
            const detail::Decimal d = numberOf(a);
            const int decimals = std::min(precision, 64);
            if (type == 'f')
                return detail::fixedSigned(d, decimals < 0 ? 2 : decimals, fs, false);
            if (type == 'n')
                return detail::fixedSigned(d, decimals < 0 ? 2 : decimals, fs, true);
            if (type == 'm')
                return detail::moneyText(d, decimals < 0 ? fs.currencyDecimals : decimals, fs);
            const int digits = precision < 0 ? 15 : std::clamp(precision, 1, 15);
            if (type == 'e')
                return detail::exponentText(d, digits, 3, fs);
            return detail::generalText(d, digits, 0, fs);
        }
        default:
            invalidFormat(m_format);
        }
    }

    const QString& m_format;
    std::span<const FormatArg> m_args;
    int m_next = 0;
};

// ---- FormatFloat ----

struct Picture
{
    QString prefix;
    QString suffix;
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

QStringList splitSections(const QString& picture)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

Picture parsePicture(const QString& section)
{
    Picture p;
    bool afterPoint = false;
    const int n = section.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = section[i];
        QString literal;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = section.indexOf(c, i + 1);
            literal = section.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end;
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
            literal = c;
        }
        (p.hasDigits ? p.suffix : p.prefix) += literal;
    }
    return p;
}

QString renderPicture(const Picture& p, detail::Decimal d, const tavro::rtl::FormatSettings& fs)
{
    if (!p.hasDigits)
        return p.prefix + p.suffix;
    QString number;
    if (p.scientific) {
        detail::roundToSignificant(d, 1 + p.fracMax);
        const int exp = d.isZero() ? 0 : d.exponent - 1;
        d.exponent = d.isZero() ? 0 : 1;
        QString frac
            = detail::fixedText(d, p.fracMax, fs, false).mid(1 + fs.decimalSeparator.size());
        while (frac.size() > p.fracZeros && frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
        number = detail::fixedText(d, 0, fs, false);
        if (!frac.isEmpty())
            number += fs.decimalSeparator + frac;
        QString e = QString::number(std::abs(exp));
        while (e.size() < std::max(p.expZeros, 1))
            e.prepend(QLatin1Char('0'));
        number += QLatin1Char(p.expLower ? 'e' : 'E');
        number += exp < 0 ? QStringLiteral("-") : (p.expPlus ? QStringLiteral("+") : QString());
        number += e;
    } else {
        detail::roundToDecimals(d, p.fracMax);
        QString whole = detail::fixedText(d, 0, fs, false);
        if (whole == QLatin1String("0") && p.intZeros == 0)
            whole.clear();
        while (whole.size() < p.intZeros)
            whole.prepend(QLatin1Char('0'));
        if (p.thousands && !fs.thousandSeparator.isEmpty()) {
            QString grouped;
            for (int k = 0; k < whole.size(); ++k) {
                if (k > 0 && (whole.size() - k) % 3 == 0)
                    grouped += fs.thousandSeparator;
                grouped += whole[k];
            }
            whole = grouped;
        }
        QString frac;
        if (p.fracMax > 0) {
            const QString all = detail::fixedText(d, p.fracMax, fs, false);
            frac = all.mid(all.size() - p.fracMax);
            while (frac.size() > p.fracZeros && frac.endsWith(QLatin1Char('0')))
                frac.chop(1);
        }
        number = frac.isEmpty() ? whole : whole + fs.decimalSeparator + frac;
    }
    return p.prefix + number + p.suffix;
}

QString formatPicture(const QString& picture, detail::Decimal d)
{
    const tavro::rtl::FormatSettings& fs = tavro::rtl::formatSettings();
    const QStringList sections = splitSections(picture);
    const bool negative = d.negative;
    d.negative = false;

    const Picture positive = parsePicture(sections[0]);
    detail::Decimal rounded = d;
    if (positive.scientific)
        detail::roundToSignificant(rounded, 1 + positive.fracMax);
    else
        detail::roundToDecimals(rounded, positive.fracMax);

    if (rounded.isZero() && sections.size() > 2 && !sections[2].isEmpty())
        return renderPicture(parsePicture(sections[2]), d, fs);
    if (negative && sections.size() > 1 && !sections[1].isEmpty())
        return renderPicture(parsePicture(sections[1]), d, fs);
    const QString text = renderPicture(positive, d, fs);
    return negative && !rounded.isZero() ? QLatin1Char('-') + text : text;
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
