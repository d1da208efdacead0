// The fast paths to a double's 15 significant digits against the exact
// conversions they stand in for, over a seeded spread of doubles that is dense
// around the rounding midpoints; and the text parser against its digit form.
#include "platform/rtl/decimal_p.h"
#include "platform/rtl/numbers.h"
#include "rtl_fixtures.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

namespace detail = tavro::rtl::detail;

// The exact 15-digit text, ties to even, as printf and to_chars write it.
detail::Decimal exactDigits(double v)
{
    detail::Decimal d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr);
    std::size_t i = 0;
    if (text[0] == '-') {
        d.negative = true;
        ++i;
    }
    const std::size_t e = text.find('e');
    for (; i < e; ++i)
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    d.exponent = std::atoi(text.c_str() + e + 1) + 1;
    return d;
}

// Doubles of every kind, many of them next to a 15-digit midpoint (a 16-digit
// decimal ending in 5), where a fast path could round the wrong way.
std::vector<double> spread(int count)
{
    std::mt19937_64 rng(7151);
    std::vector<double> v;
    v.reserve(count);
    while (static_cast<int>(v.size()) < count) {
        switch (rng() % 5) {
        case 0: { // any finite bit pattern
            const double x = std::bit_cast<double>(rng());
            if (std::isfinite(x))
                v.push_back(x);
            break;
        }
        case 1: { // a short decimal, as prices and quantities are
            const double scale = std::pow(10.0, static_cast<double>(rng() % 9));
            v.push_back(static_cast<double>(static_cast<qint64>(rng() % 20000000) - 10000000)
                        / scale);
            break;
        }
        default: { // on and beside a midpoint, at any magnitude
            std::string text = std::to_string(100000000000000ULL + rng() % 900000000000000ULL);
            text += "5e" + std::to_string(static_cast<int>(rng() % 80) - 40);
            double x = 0;
            std::from_chars(text.data(), text.data() + text.size(), x);
            const int step = static_cast<int>(rng() % 3) - 1;
            if (step != 0)
                x = std::nextafter(x, step * std::numeric_limits<double>::infinity());
            v.push_back((rng() & 1) ? -x : x);
            break;
        }
        }
    }
    // Exact midpoints that a double holds.
    for (double x : {123456789012344.5, 123456789012345.5, 1234567890123445.0, 0.5, 2.5,
                     4503599627370495.5, 9007199254740985.0})
        v.push_back(x);
    return v;
}

TEST(NumberDigits, FifteenDigitsOfADoubleAreTheExactOnes)
{
    for (const double v : spread(60000)) {
        const detail::Decimal fast = detail::fromDouble(v, 15);
        const detail::Decimal exact = exactDigits(v);
        if (fast.digits != exact.digits || fast.exponent != exact.exponent
            || fast.negative != exact.negative) {
            ADD_FAILURE() << "bits " << std::hex << std::bit_cast<quint64>(v) << ": " << fast.digits
                          << "e" << std::dec << fast.exponent << " instead of " << exact.digits
                          << "e" << exact.exponent;
            return;
        }
    }
}

TEST(NumberDigits, CTextIsQtsGeneralText)
{
    std::vector<double> values = spread(15000);
    for (const double x :
         {0.0, -0.0, 1e-5, 1e-4, 0.0001234, 1e14, 1e15, 999999999999999.5, 123456789012345.0, 1e100,
          5e-324, 2.5e-310, std::numeric_limits<double>::max(),
          std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()})
        values.push_back(x);
    for (const double v : values) {
        const QString expected = QString::number(v, 'g', 15);
        if (FloatToCStr(v) != expected) {
            ADD_FAILURE() << "bits " << std::hex << std::bit_cast<quint64>(v) << ": "
                          << FloatToCStr(v).toStdString() << " instead of "
                          << expected.toStdString();
            return;
        }
    }
}

class TextToDouble : public EnUsFormat
{
};

// The direct parse against the digit form it skips (parseNumber, then toDouble).
TEST_F(TextToDouble, ParsesAsTheDigitFormDoes)
{
    QStringList texts = {"",
                         " ",
                         "-",
                         "+.5",
                         "1.",
                         ".",
                         "1e",
                         "1e+",
                         "1.2.3",
                         "1,5",
                         " -0.00 ",
                         "-0",
                         "007.250",
                         "1e400",
                         "-1e400",
                         "1e-400",
                         "4.9e-324",
                         "2e-324",
                         "1E5",
                         "1e-00005",
                         "12 34",
                         "0x10",
                         "1e99999999",
                         "\t3.5\n",
                         "00000",
                         "1.7976931348623157e308",
                         "1.7976931348623159e308"};
    std::mt19937_64 rng(33);
    for (const double v : spread(3000)) {
        texts << FloatToStr(v) << QString::number(v, 'g', 17);
        texts << QString::number(v, 'f', static_cast<int>(rng() % 6));
    }
    for (const QString& sep : {QStringLiteral("."), QStringLiteral(","), QStringLiteral("::")}) {
        tavro::rtl::FormatSettings fs;
        fs.decimalSeparator = sep;
        for (const QString& t : texts) {
            const QString text = QString(t).replace(QLatin1Char('.'), sep);
            detail::Decimal d;
            double viaDigits = 0;
            const bool digitsOk
                = detail::parseNumber(text, fs, d) && detail::toDouble(d, viaDigits);
            double direct = 0;
            const bool directOk = detail::parseDouble(text, fs, direct);
            ASSERT_EQ(directOk, digitsOk) << text.toStdString();
            if (digitsOk) {
                ASSERT_EQ(std::bit_cast<quint64>(direct), std::bit_cast<quint64>(viaDigits))
                    << text.toStdString();
            }
        }
    }
}

} // namespace
