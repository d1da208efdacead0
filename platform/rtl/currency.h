// Currency: a money amount in fixed point with four decimals on a 64-bit integer,
// so sums of cents are exact. Part of the run-time library layer.
#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <concepts>
#include <limits>

class Currency
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    // Whole amounts convert exactly.
    template<std::integral T>
    requires(!std::same_as<T, bool>) constexpr Currency(T units)
        : m_raw(checkedUnits(static_cast<qint64>(units)))
    {}
    // The double's 15-digit decimal text rounded half to even to four decimals,
    // so 0.1 is exactly 0.1000; throws EOverflow beyond the range.
    explicit Currency(double value);

    // An amount in ten-thousandths (1.5 is 15000).
    static constexpr Currency fromRaw(qint64 raw)
    {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / Scale; }

    static constexpr Currency max() { return fromRaw(std::numeric_limits<qint64>::max()); }
    static constexpr Currency min() { return fromRaw(std::numeric_limits<qint64>::min()); }

    // Sums and differences are exact; products and quotients round half to even
    // to four decimals. Every operation throws EOverflow rather than wrap.
    Currency operator-() const;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    Currency& operator*=(Currency other);
    Currency& operator/=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator*(Currency a, Currency b) { return a *= b; }
    friend Currency operator/(Currency a, Currency b) { return a /= b; }
    friend Currency operator*(Currency a, double b) { return a * Currency(b); }
    friend Currency operator*(double a, Currency b) { return Currency(a) * b; }

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

private:
    static constexpr qint64 checkedUnits(qint64 units)
    {
        if (units > std::numeric_limits<qint64>::max() / Scale
            || units < std::numeric_limits<qint64>::min() / Scale)
            throwOverflow();
        return units * Scale;
    }
    [[noreturn]] static void throwOverflow();

    qint64 m_raw = 0;
};

// Shortest text of the amount: "4.5", "-0.0001", "12".
QString CurrToStr(Currency value);
// Text to amount, exactly (no detour through a double); EConvertError when not a number.
Currency StrToCurr(const QString& text);
Currency StrToCurrDef(const QString& text, Currency fallback);
bool TryStrToCurr(const QString& text, Currency& value);
