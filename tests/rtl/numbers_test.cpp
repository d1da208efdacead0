// Tests of number texts: shortest float text, StrToInt/StrToFloat with their
// conversion errors and $hex, FloatToStrF, and Round half to even.
#include "platform/rtl/numbers.h"

#include "platform/rtl/exceptions.h"
#include "rtl_fixtures.h"

#include <cmath>
#include <limits>

namespace {

class NumberTexts : public EnUsFormat
{
};

TEST_F(NumberTexts, FloatToStrIsShortestWithFifteenDigits)
{
    const struct
    {
        const char* name;
        double value;
        const char* text;
    } cases[] = {
        {"binary_noise_dropped", 0.1 + 0.2, "0.3"},
        {"ten_thousandth_fixed", 0.0001, "0.0001"},
        {"hundred_thousandth_scientific", 1e-5, "1E-5"},
        {"small_with_digits", -1.5e-7, "-1.5E-7"},
        {"fifteen_digit_integer", 123456789012345.0, "123456789012345"},
        {"sixteen_digits_scientific", 1234567890123456.0, "1.23456789012346E15"},
        {"ten_to_fifteen", 1e15, "1E15"},
        {"third", 1.0 / 3, "0.333333333333333"},
        {"two_thirds_rounds", 2.0 / 3, "0.666666666666667"},
        {"whole", 100.0, "100"},
        {"zero", 0.0, "0"},
        {"negative_zero", -0.0, "0"},
        {"not_a_number", std::nan(""), "NAN"},
        {"infinity", -std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FloatToStr(c.value), c.text);
    }
}

TEST_F(NumberTexts, FloatToStrFFormats)
{
    EXPECT_EQ(FloatToStrF(1234.567, ffFixed, 15, 2), "1234.57");
    EXPECT_EQ(FloatToStrF(1234.567, ffNumber, 15, 2), "1,234.57");
    EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 4, 2), "1.235E+03");
    EXPECT_EQ(FloatToStrF(1234.5678, ffGeneral, 6, 0), "1234.57");
    EXPECT_EQ(FloatToStrF(-4.5, ffCurrency, 15, 2), "($4.50)");
    EXPECT_EQ(FloatToStrF(1e20, ffFixed, 15, 2), "1E20"); // too wide for the precision
}

TEST_F(NumberTexts, StrToIntAcceptsDecimalAndHex)
{
    const struct
    {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},
        {"-42", -42},
        {"+7", 7},
        {" 12", 12},
        {"$1F", 31},
        {"$1f", 31},
        {"0x1F", 31},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.value);
    }
}

TEST_F(NumberTexts, StrToIntRejectsWithTheUsersText)
{
    for (const char* text :
         {"abc", "", "12 ", "1.5", "2147483648", "-2147483649", "$", "$G", "1e3", "--1"}) {
        SCOPED_TRACE(text);
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
        EXPECT_EQ(StrToIntDef(text, -9), -9);
    }
}

TEST_F(NumberTexts, StrToInt64Limits)
{
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<qint64>::min());
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(StrToInt64Def("x", 5), 5);
}

TEST_F(NumberTexts, StrToFloatAcceptsPlainNumbers)
{
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5},      {" -2.25 ", -2.25}, {".5", 0.5},     {"1.", 1.0},  {"1E3", 1000.0},
        {"1.5e-2", 0.015}, {"+3", 3.0},        {"1e-400", 0.0}, {"0.1", 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToFloat(c.text), c.value);
    }
}

TEST_F(NumberTexts, StrToFloatRejectsWithTheUsersText)
{
    for (const char* text :
         {"1.2.3", "abc", "", "   ", "1,5", "1e", "e5", ".", "-", "1e400", "1 2", "$5"}) {
        SCOPED_TRACE(text);
        try {
            StrToFloat(text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("'%1' is not a valid floating point value").arg(text));
        }
        EXPECT_EQ(StrToFloatDef(text, 7.5), 7.5);
    }
}

TEST_F(NumberTexts, DecimalSeparatorFollowsTheSettings)
{
    tavro::rtl::FormatSettings fs;
    fs.decimalSeparator = ",";
    fs.thousandSeparator = ".";
    tavro::rtl::setFormatSettings(fs);
    EXPECT_EQ(StrToFloat("1,5"), 1.5);
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
    EXPECT_EQ(FloatToStr(1.5), "1,5");
}

TEST(Rounding, RoundGoesHalfToEven)
{
    const struct
    {
        double value;
        qint64 rounded;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {-0.5, 0},
        {1.5, 2},
        {2.4999999, 2},
        {2.5000001, 3},
        {-2.6, -3},
        {1e15 + 0.5, 1000000000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Round(c.value), c.rounded);
    }
    EXPECT_THROW(Round(std::nan("")), EOverflow);
    EXPECT_THROW(Round(1e19), EOverflow);
}

TEST(Rounding, TruncFracInt)
{
    EXPECT_EQ(Trunc(2.9), 2);
    EXPECT_EQ(Trunc(-2.9), -2);
    EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
    EXPECT_DOUBLE_EQ(Int(-2.75), -2.0);
    EXPECT_THROW(Trunc(std::numeric_limits<double>::infinity()), EOverflow);
}

TEST(IntegerTexts, IntToStrAndHex)
{
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(std::numeric_limits<qint64>::min()), "-9223372036854775808");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
}

} // namespace
