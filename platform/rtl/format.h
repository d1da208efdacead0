// Format: the class library's formatted text with %s %d %u %x %f %n %m %e %g and
// %%, widths, precisions, '-' and '*'; and FormatFloat's picture patterns.
// Part of the run-time library layer.
#pragma once

#include "platform/rtl/currency.h"

#include <QString>
#include <array>
#include <concepts>
#include <span>

// One argument of Format. Strings go with %s; integers with %d %u %x and, widened,
// with the float specifiers; doubles and Currency with %f %n %m %e %g.
class FormatArg
{
public:
    enum class Kind { String, Int32, Int64, Double, Money };

    FormatArg(const QString& s)
        : m_kind(Kind::String)
        , m_string(s)
    {}
    FormatArg(const char* s)
        : m_kind(Kind::String)
        , m_string(QString::fromUtf8(s))
    {}
    FormatArg(QChar c)
        : m_kind(Kind::String)
        , m_string(c)
    {}
    FormatArg(char c)
        : m_kind(Kind::String)
        , m_string(QChar::fromLatin1(c))
    {}
    template<std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v)
        : m_kind(sizeof(T) <= 4 && std::is_signed_v<T> ? Kind::Int32 : Kind::Int64)
        , m_int(static_cast<qint64>(v))
    {}
    FormatArg(double v)
        : m_kind(Kind::Double)
        , m_double(v)
    {}
    FormatArg(float v)
        : m_kind(Kind::Double)
        , m_double(v)
    {}
    FormatArg(Currency v)
        : m_kind(Kind::Money)
        , m_money(v)
    {}
    FormatArg(bool) = delete; // a Boolean has no format; say which text is meant

    Kind kind() const { return m_kind; }
    const QString& string() const { return m_string; }
    qint64 integer() const { return m_int; }
    double real() const { return m_double; }
    Currency money() const { return m_money; }

private:
    Kind m_kind;
    QString m_string;
    qint64 m_int = 0;
    double m_double = 0;
    Currency m_money;
};

// %[index:][-][width][.precision]type; width and precision may be '*' (taken from
// the next argument). A width pads and never cuts; precision is the decimals of
// %f %n %m (default 2, %m the currency decimals), the minimum digits of %d %u %x
// (zero-padded; there is no '0' flag, so "%02d" pads with a blank) and the
// maximum length of %s. Decimals round half away from zero on the number's
// 15-digit decimal text, so 0.125 gives 0.13 and 1.005 gives 1.01.
// A bad format or argument throws EConvertError.
QString FormatList(const QString& format, std::span<const FormatArg> args);

template<typename... Args> QString Format(const QString& format, const Args&... args)
{
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatList(format, list);
}

// A picture such as "#,##0.00", "0.###", "$#,##0.00;($#,##0.00);Zero" or "0.00E+00":
// '0' a digit always shown, '#' a digit shown when significant, '.' the decimal
// separator, ',' thousands separators, E+/E-/e+/e- scientific form, text in quotes
// and other characters as they stand around the number, ';' positive;negative;zero.
// An empty picture gives FloatToStr.
QString FormatFloat(const QString& picture, double value);
QString FormatCurr(const QString& picture, Currency value);
