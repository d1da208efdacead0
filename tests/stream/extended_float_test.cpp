// Tests of the 80-bit extended float conversions (tests/stream): known encodings both
// ways, rounding at the 53-bit boundary, range ends, and the x87 as an oracle.
#include "platform/vcl/stream/extended_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

ExtendedBytes extended(std::uint64_t mantissa, std::uint16_t signExponent)
{
    ExtendedBytes bytes{};
    std::memcpy(bytes.data(), &mantissa, 8);
    std::memcpy(bytes.data() + 8, &signExponent, 2);
    return bytes;
}

std::uint64_t bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

using Limits = std::numeric_limits<double>;

struct ExactCase
{
    const char* name;
    double value;
    std::uint64_t mantissa;
    std::uint16_t signExponent;

    friend void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }
};

class ExactExtended : public testing::TestWithParam<ExactCase>
{
};

TEST_P(ExactExtended, ConvertsBothWays)
{
    const ExactCase& c = GetParam();
    EXPECT_EQ(doubleToExtended(c.value), extended(c.mantissa, c.signExponent));
    EXPECT_EQ(bits(extendedToDouble(extended(c.mantissa, c.signExponent))), bits(c.value));
}

INSTANTIATE_TEST_SUITE_P(
    KnownValues, ExactExtended,
    testing::Values(ExactCase{"Zero", 0.0, 0, 0x0000}, ExactCase{"NegativeZero", -0.0, 0, 0x8000},
                    ExactCase{"One", 1.0, 0x8000000000000000, 0x3FFF},
                    ExactCase{"OneAndHalf", 1.5, 0xC000000000000000, 0x3FFF},
                    ExactCase{"MinusTwo", -2.0, 0x8000000000000000, 0xC000},
                    ExactCase{"Tenth", 0.1, 0xCCCCCCCCCCCCD000, 0x3FFB},
                    ExactCase{"Max", Limits::max(), 0xFFFFFFFFFFFFF800, 0x43FE},
                    ExactCase{"MinNormal", Limits::min(), 0x8000000000000000, 0x3C01},
                    ExactCase{"MinSubnormal", Limits::denorm_min(), 0x8000000000000000, 0x3BCD},
                    ExactCase{"LargestSubnormal", Limits::min() - Limits::denorm_min(),
                              0xFFFFFFFFFFFFF000, 0x3C00},
                    ExactCase{"Infinity", Limits::infinity(), 0x8000000000000000, 0x7FFF},
                    ExactCase{"MinusInfinity", -Limits::infinity(), 0x8000000000000000, 0xFFFF}),
    [](const testing::TestParamInfo<ExactCase>& info) { return info.param.name; });

struct RoundingCase
{
    const char* name;
    ExtendedBytes extended;
    double expected;

    friend void PrintTo(const RoundingCase& c, std::ostream* os) { *os << c.name; }
};

class RoundedExtended : public testing::TestWithParam<RoundingCase>
{
};

TEST_P(RoundedExtended, RoundsToNearestEven)
{
    EXPECT_EQ(bits(extendedToDouble(GetParam().extended)), bits(GetParam().expected));
}

constexpr std::uint64_t kOne = 0x8000000000000000;
constexpr std::uint64_t kHalfUlp = 0x400; // 2^-53 relative to 1.0 in a 64-bit mantissa

INSTANTIATE_TEST_SUITE_P(
    Boundaries, RoundedExtended,
    testing::Values(
        RoundingCase{"TieToEvenDown", extended(kOne | kHalfUlp, 0x3FFF), 1.0},
        RoundingCase{"AboveTieUp", extended(kOne | kHalfUlp | 1, 0x3FFF), std::nextafter(1.0, 2.0)},
        RoundingCase{"TieToEvenUp", extended(kOne | 3 * kHalfUlp, 0x3FFF),
                     1.0 + 2 * std::ldexp(1.0, -52)},
        RoundingCase{"CarryIntoExponent", extended(~std::uint64_t(0), 0x3FFF), 2.0},
        RoundingCase{"Overflow", extended(kOne, 0x43FF), Limits::infinity()},
        RoundingCase{"RoundsUpToOverflow", extended(~std::uint64_t(0), 0x43FE), Limits::infinity()},
        RoundingCase{"LargestExtended", extended(~std::uint64_t(0), 0xFFFE), -Limits::infinity()},
        RoundingCase{"SmallestExtended", extended(kOne, 0x0001), 0.0},
        RoundingCase{"ExtendedDenormal", extended(1, 0x8000), -0.0},
        RoundingCase{"HalfMinSubnormalTiesToZero", extended(kOne, 0x3BCC), 0.0},
        RoundingCase{"AboveHalfMinSubnormal", extended(kOne | 1, 0x3BCC), Limits::denorm_min()},
        RoundingCase{"OneAndHalfMinSubnormal", extended(0xC000000000000000, 0x3BCD),
                     2 * Limits::denorm_min()},
        RoundingCase{"SubnormalCarriesToMinNormal", extended(~std::uint64_t(0), 0x3C00),
                     Limits::min()}),
    [](const testing::TestParamInfo<RoundingCase>& info) { return info.param.name; });

TEST(ExtendedFloat, NaNStaysNaNWithItsSign)
{
    const double quiet = extendedToDouble(extended(0xC000000000000000, 0x7FFF));
    EXPECT_TRUE(std::isnan(quiet));
    // A payload only in the low bits would vanish in a double: it must still be NaN.
    const double low = extendedToDouble(extended(kOne | 1, 0xFFFF));
    EXPECT_TRUE(std::isnan(low));
    EXPECT_TRUE(std::signbit(low));
}

TEST(ExtendedFloat, EveryDoubleSurvivesTheRoundTrip)
{
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t pattern = random();
        EXPECT_EQ(bits(extendedToDouble(doubleToExtended(std::bit_cast<double>(pattern)))),
                  pattern);
    }
}

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// The x87 converts an extended to a double with the same rounding; compare over
// random normal extendeds and true denormals around the double range.
TEST(ExtendedFloat, AgreesWithTheFloatingPointUnit)
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> exponents(0x3BC0 - 80, 0x4400 + 10);
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t mantissa = random();
        int exponent = (i % 10 == 0) ? int(random() & 0x7FFE) : exponents(random);
        if (exponent == 0)
            mantissa &= ~kOne; // a true denormal
        else
            mantissa |= kOne;
        const auto signExponent = std::uint16_t(exponent | ((random() & 1) << 15));
        const ExtendedBytes bytes = extended(mantissa, signExponent);
        long double hardware = 0;
        std::memcpy(&hardware, bytes.data(), bytes.size());
        EXPECT_EQ(bits(extendedToDouble(bytes)), bits(double(hardware)))
            << std::hex << mantissa << " " << signExponent;
    }
}
#endif

} // namespace
