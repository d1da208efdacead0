// The values and the texts of the number sweep: every way the run-time library turns
// a number into text, over a seeded spread of doubles and amounts and a set of
// store conventions. number_texts.txt holds what the formatter gave for each.
#pragma once

#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/numbers.h"

#include <QString>
#include <QStringList>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace numbersweep {

inline QString bitsText(double v)
{
    return QString::number(std::bit_cast<quint64>(v), 16);
}

inline double fromBitsText(const QString& text)
{
    return std::bit_cast<double>(text.toULongLong(nullptr, 16));
}

// Halves at every decimal, their neighbours in binary, amounts, magnitudes from
// tiny to huge, and the values that have no digits.
inline std::vector<double> doubles()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {0.0,
                             -0.0,
                             std::numeric_limits<double>::quiet_NaN(),
                             inf,
                             -inf,
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             0.125,
                             -0.125,
                             1.005,
                             2.675,
                             0.5,
                             1.5,
                             2.5,
                             -0.5,
                             -1.5,
                             0.005,
                             0.015,
                             -0.005,
                             0.0049999999999999,
                             9.995,
                             99.995,
                             999999.995,
                             999.995,
                             0.995,
                             -0.995,
                             0.1 + 0.2,
                             1e-4,
                             9.9999e-5,
                             1e-5,
                             1e14,
                             1e15,
                             1e16,
                             1e20,
                             1e21,
                             1e22,
                             1e100,
                             1e300,
                             1e-300,
                             999999999999999.0,
                             999999999999999.5,
                             9999999999999998.0,
                             123456789012344.5,
                             123456789012345.5,
                             1234567890123445.0,
                             9007199254740992.0,
                             9007199254740993.0,
                             9223372036854775807.0,
                             -9223372036854775808.0,
                             922337203685477.5807,
                             922337203685477.58,
                             -922337203685477.58,
                             12.34,
                             1234.5,
                             -12.34,
                             -1234.5,
                             0.01,
                             0.1,
                             0.7,
                             1.0,
                             10.0,
                             100.0,
                             1000.0,
                             999.999,
                             1234567.891,
                             4.35,
                             4.345,
                             1.115,
                             1.125,
                             0.045,
                             8.325,
                             1.0000000000000002,
                             0.9999999999999999};

    std::mt19937_64 rng(20261226);
    auto below = [&](quint64 n) { return static_cast<qint64>(rng() % n); };
    auto sign = [&]() { return (rng() & 1) ? -1.0 : 1.0; };

    // Amounts in cents and in tenths of a cent, with the doubles next to them.
    for (int i = 0; i < 200; ++i) {
        const double cents = static_cast<double>(below(2000000) - 1000000) / 100.0;
        v.push_back(cents);
        if (i % 3 == 0) {
            v.push_back(std::nextafter(cents, inf));
            v.push_back(std::nextafter(cents, -inf));
        }
    }
    // Halves at each number of decimals, exact and one step either side.
    for (int decimals = 0; decimals <= 8; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        for (int i = 0; i < 14; ++i) {
            const double half = sign() * (static_cast<double>(below(100000)) + 0.5) / scale;
            v.push_back(half);
            v.push_back(std::nextafter(half, inf));
            v.push_back(std::nextafter(half, -inf));
        }
    }
    // Ten to fifteen significant digits at every magnitude.
    for (int exp = -24; exp <= 24; ++exp) {
        for (int i = 0; i < 4; ++i) {
            const double mantissa = static_cast<double>(rng() >> 11) / 9007199254740992.0;
            v.push_back(sign() * (1 + 9 * mantissa) * std::pow(10.0, exp));
        }
    }
    // Any bit pattern at all, with a bounded exponent so the fixed texts stay short.
    for (int i = 0; i < 100; ++i) {
        const quint64 bits = (rng() & 0x800fffffffffffffULL)
                             | (static_cast<quint64>(1023 - 60 + below(120)) << 52);
        v.push_back(std::bit_cast<double>(bits));
    }
    // Small whole numbers and quarters, as quantities are.
    for (int i = 0; i < 60; ++i)
        v.push_back(static_cast<double>(below(4000) - 2000) / 4.0);
    return v;
}

// Raw amounts (ten-thousandths): small, cents, every magnitude and the ends.
inline std::vector<qint64> amounts()
{
    std::vector<qint64> v = {0,
                             1,
                             -1,
                             49,
                             50,
                             -50,
                             51,
                             149,
                             150,
                             -150,
                             12345,
                             -12345,
                             9999,
                             99950,
                             std::numeric_limits<qint64>::max(),
                             std::numeric_limits<qint64>::min(),
                             std::numeric_limits<qint64>::max() - 1,
                             std::numeric_limits<qint64>::min() + 1};
    std::mt19937_64 rng(1226);
    for (int digits = 1; digits <= 19; ++digits) {
        for (int i = 0; i < 6; ++i) {
            qint64 raw = static_cast<qint64>(rng() >> 1);
            qint64 limit = 1;
            for (int k = 0; k < digits && limit < std::numeric_limits<qint64>::max() / 10; ++k)
                limit *= 10;
            if (digits < 19)
                raw %= limit;
            if (rng() & 1)
                raw = -raw;
            v.push_back(raw);
        }
    }
    for (int i = 0; i < 30; ++i)
        v.push_back(static_cast<qint64>(rng() % 2000000) * 100 - 100000000);
    return v;
}

// Store conventions beyond en_US: other separators, groupings and money forms.
inline std::vector<tavro::rtl::FormatSettings> conventions()
{
    using tavro::rtl::FormatSettings;
    using tavro::rtl::MoneyForm;
    using tavro::rtl::SignPosition;
    std::vector<FormatSettings> list;
    list.push_back(FormatSettings{});
    for (int posn = 0; posn <= 4; ++posn) {
        for (int space = 0; space <= 2; ++space) {
            for (int precedes = 0; precedes <= 1; ++precedes) {
                FormatSettings s;
                s.currencyString = QStringLiteral("EUR");
                s.decimalSeparator = QStringLiteral(",");
                s.thousandSeparator = QStringLiteral(".");
                s.positiveMoney
                    = MoneyForm{precedes == 1, space, static_cast<SignPosition>(posn), QString()};
                s.negativeMoney = MoneyForm{precedes == 0, space, static_cast<SignPosition>(posn),
                                            QStringLiteral("-")};
                list.push_back(s);
            }
        }
    }
    FormatSettings indian;
    indian.currencyString = QString::fromUtf8("\u20b9");
    indian.grouping = {3, 2};
    indian.negativeMoney = MoneyForm{true, 1, SignPosition::BeforeAll, QStringLiteral("-")};
    list.push_back(indian);
    FormatSettings oneGroup;
    oneGroup.grouping = {3, 0};
    oneGroup.thousandSeparator = QString::fromUtf8("\u202f");
    oneGroup.decimalSeparator = QStringLiteral("::");
    oneGroup.currencyDecimals = 0;
    list.push_back(oneGroup);
    FormatSettings bare;
    bare.currencyString.clear();
    bare.thousandSeparator.clear();
    bare.grouping.clear();
    bare.currencyDecimals = 3;
    bare.positiveMoney = MoneyForm{false, 2, SignPosition::AfterAll, QStringLiteral("+")};
    bare.negativeMoney = MoneyForm{false, 2, SignPosition::AfterAll, QStringLiteral("-")};
    list.push_back(bare);
    FormatSettings plainSign;
    plainSign.negativeMoney = MoneyForm{true, 2, SignPosition::AfterSymbol, QStringLiteral("-")};
    plainSign.currencyDecimals = 4;
    list.push_back(plainSign);
    return list;
}

// A text, or "!" and the message when the call throws.
inline QString attempt(const std::function<QString()>& f)
{
    try {
        return f();
    } catch (const Exception& e) {
        return QStringLiteral("!") + e.Message();
    }
}

// Every text of one double under the settings in use; `full` adds the rarer forms.
inline QStringList doubleTexts(double v, bool full)
{
    QStringList t;
    t << attempt([&] { return Format(QStringLiteral("%m"), v); });
    t << attempt([&] { return Format(QStringLiteral("%.2f"), v); });
    t << attempt([&] { return Format(QStringLiteral("%.0f"), v); });
    t << attempt([&] { return Format(QStringLiteral("%.4f"), v); });
    t << attempt([&] { return Format(QStringLiteral("%n"), v); });
    t << attempt([&] { return Format(QStringLiteral("%11.2m|%-9.1n|%8.3f"), v, v, v); });
    t << attempt([&] { return FloatToStr(v); });
    t << attempt([&] { return bitsText(StrToFloat(Format(QStringLiteral("%.2f"), v))); });
    t << attempt([&] { return bitsText(StrToFloat(FloatToStr(v))); });
    t << attempt([&] { return QString::number(Currency(v).raw()); });
    if (!full)
        return t;
    t << attempt([&] { return Format(QStringLiteral("%.3m|%.0m|%f|%.1f|%.8f"), v, v, v, v, v); });
    t << attempt([&] { return Format(QStringLiteral("%e|%.4e|%g|%.6g|%.1g"), v, v, v, v, v); });
    t << attempt([&] { return FloatToStrF(v, ffFixed, 15, 2); });
    t << attempt([&] { return FloatToStrF(v, ffNumber, 7, 3); });
    t << attempt([&] { return FloatToStrF(v, ffCurrency, 15, 2); });
    t << attempt([&] { return FloatToStrF(v, ffExponent, 4, 2); });
    t << attempt([&] { return FloatToStrF(v, ffGeneral, 6, 2); });
    t << attempt([&] { return FormatFloat(QStringLiteral("#,##0.00"), v); });
    t << attempt([&] { return FormatFloat(QStringLiteral("0.###"), v); });
    t << attempt([&] { return FormatFloat(QStringLiteral("0.00E+00"), v); });
    t << attempt([&] { return FormatFloat(QStringLiteral("$#,##0.00;($#,##0.00);Zero"), v); });
    t << attempt([&] { return FormatFloat(QString(), v); });
    return t;
}

// Every text of one amount under the settings in use.
inline QStringList moneyTexts(qint64 raw)
{
    const Currency c = Currency::fromRaw(raw);
    QStringList t;
    t << attempt([&] { return Format(QStringLiteral("%m|%.2f|%n|%.0m|%.4m"), c, c, c, c, c); });
    t << attempt([&] { return Format(QStringLiteral("%12.2m|%-12.1f|%g|%e"), c, c, c, c); });
    t << attempt([&] { return CurrToStr(c); });
    t << attempt([&] { return FormatCurr(QStringLiteral("#,##0.00;-#,##0.00"), c); });
    t << attempt([&] { return bitsText(StrToFloat(Format(QStringLiteral("%.4f"), c))); });
    return t;
}

// Amounts and the common doubles under each of the other conventions.
inline QStringList conventionTexts(double v)
{
    QStringList t;
    t << attempt([&] { return Format(QStringLiteral("%m|%.2f|%n|%.0m|%.3n"), v, v, v, v, v); });
    t << attempt([&] { return Format(QStringLiteral("%10m|%-10.2n|%g"), v, v, v); });
    t << attempt([&] { return FloatToStrF(v, ffCurrency, 15, 2); });
    t << attempt([&] { return FormatFloat(QStringLiteral("#,##0.00"), v); });
    t << attempt([&] { return bitsText(StrToFloat(Format(QStringLiteral("%.2f"), v))); });
    return t;
}

// The doubles the conventions are tried on.
inline std::vector<double> conventionValues()
{
    return {0.0,
            -0.0,
            0.125,
            -0.125,
            -12.34,
            1234567.891,
            -1234567.891,
            -999.995,
            -0.005,
            1e20,
            std::numeric_limits<double>::quiet_NaN(),
            -std::numeric_limits<double>::infinity()};
}

} // namespace numbersweep
