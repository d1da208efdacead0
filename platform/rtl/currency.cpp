// Currency arithmetic and conversions. Part of the run-time library layer.
#include "platform/rtl/currency.h"

#include "platform/rtl/decimal_p.h"
#include "platform/rtl/exceptions.h"

#include <limits>

namespace {

using tavro::rtl::detail::Decimal;

qint64 narrow(__int128 v)
{
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        throw EOverflow(QStringLiteral("Currency value out of range"));
    return static_cast<qint64>(v);
}

// num / den rounded half to even.
__int128 divideHalfEven(__int128 num, __int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) { // floor division
        --q;
        r += den;
    }
    const __int128 twice = 2 * r;
    if (twice > den || (twice == den && (q & 1)))
        ++q;
    return q;
}

} // namespace

void Currency::throwOverflow()
{
    throw EOverflow(QStringLiteral("Currency value out of range"));
}

Currency::Currency(double value)
{
    const Decimal d = tavro::rtl::detail::fromDouble(value, 15);
    if (!tavro::rtl::detail::toScaled(d, 4, m_raw))
        throw EOverflow(QStringLiteral("%1 is out of the range of a currency value").arg(value));
}

Currency Currency::operator-() const
{
    return fromRaw(narrow(-static_cast<__int128>(m_raw)));
}

Currency& Currency::operator+=(Currency other)
{
    m_raw = narrow(static_cast<__int128>(m_raw) + other.m_raw);
    return *this;
}

Currency& Currency::operator-=(Currency other)
{
    m_raw = narrow(static_cast<__int128>(m_raw) - other.m_raw);
    return *this;
}

Currency& Currency::operator*=(Currency other)
{
    m_raw = narrow(divideHalfEven(static_cast<__int128>(m_raw) * other.m_raw, Scale));
    return *this;
}

Currency& Currency::operator/=(Currency other)
{
    if (other.m_raw == 0)
        throw EOverflow(QStringLiteral("Division by zero"));
    m_raw = narrow(divideHalfEven(static_cast<__int128>(m_raw) * Scale, other.m_raw));
    return *this;
}

QString CurrToStr(Currency value)
{
    const Decimal d = tavro::rtl::detail::fromScaled(value.raw(), 4);
    return tavro::rtl::detail::generalText(d, 19, 0, tavro::rtl::formatSettings());
}

bool TryStrToCurr(const QString& text, Currency& value)
{
    Decimal d;
    qint64 raw = 0;
    if (!tavro::rtl::detail::parseNumber(text, tavro::rtl::formatSettings(), d)
        || !tavro::rtl::detail::toScaled(d, 4, raw))
        return false;
    value = Currency::fromRaw(raw);
    return true;
}

Currency StrToCurr(const QString& text)
{
    Currency c;
    if (!TryStrToCurr(text, c))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return c;
}

Currency StrToCurrDef(const QString& text, Currency fallback)
{
    Currency c;
    return TryStrToCurr(text, c) ? c : fallback;
}
