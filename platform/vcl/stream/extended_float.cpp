// 80-bit extended float conversions of the component stream (platform/vcl/stream).
#include "platform/vcl/stream/extended_float.h"

#include <bit>

namespace {

constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;
constexpr std::uint64_t kIntegerBit = std::uint64_t(1) << 63;

// m / 2^shift rounded to nearest, ties to even; a negative shift multiplies (the
// callers make sure the result fits).
std::uint64_t shiftRightRounded(std::uint64_t m, int shift)
{
    if (shift <= 0)
        return m << -shift;
    if (shift > 64)
        return 0;
    if (shift == 64)
        return m > kIntegerBit ? 1 : 0;
    const std::uint64_t q = m >> shift;
    const std::uint64_t rem = m & ((std::uint64_t(1) << shift) - 1);
    const std::uint64_t half = std::uint64_t(1) << (shift - 1);
    return (rem > half || (rem == half && (q & 1))) ? q + 1 : q;
}

} // namespace

ExtendedBytes doubleToExtended(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = bits >> 63;
    const int exponent = int((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);

    int outExponent = 0;
    std::uint64_t mantissa = 0;
    if (exponent == 0x7FF) {
        outExponent = 0x7FFF;
        mantissa = kIntegerBit | (fraction << 11);
    } else if (exponent != 0) {
        outExponent = exponent - kDoubleBias + kExtendedBias;
        mantissa = kIntegerBit | (fraction << 11);
    } else if (fraction != 0) {
        // A double subnormal is a normal extended: fraction * 2^-1074.
        const int top = 63 - std::countl_zero(fraction);
        mantissa = fraction << (63 - top);
        outExponent = top - 1074 + kExtendedBias;
    }

    ExtendedBytes out{};
    for (int i = 0; i < 8; ++i)
        out[i] = std::uint8_t(mantissa >> (8 * i));
    const unsigned signExponent = (negative ? 0x8000u : 0u) | unsigned(outExponent);
    out[8] = std::uint8_t(signExponent);
    out[9] = std::uint8_t(signExponent >> 8);
    return out;
}

double extendedToDouble(const ExtendedBytes& bytes)
{
    std::uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa |= std::uint64_t(bytes[i]) << (8 * i);
    const unsigned signExponent = unsigned(bytes[8]) | (unsigned(bytes[9]) << 8);
    const std::uint64_t sign = std::uint64_t(signExponent >> 15) << 63;
    const int exponent = int(signExponent & 0x7FFF);

    if (exponent == 0x7FFF) {
        if ((mantissa & ~kIntegerBit) == 0)
            return std::bit_cast<double>(sign | (std::uint64_t(0x7FF) << 52));
        // Keep the top payload bits and make sure the result stays a NaN.
        std::uint64_t payload = (mantissa & ~kIntegerBit) >> 11;
        if (payload == 0)
            payload = std::uint64_t(1) << 51;
        return std::bit_cast<double>(sign | (std::uint64_t(0x7FF) << 52) | payload);
    }
    if (mantissa == 0)
        return std::bit_cast<double>(sign);

    // value = mantissa * 2^scale; denormals (exponent 0) share the exponent of 1.
    const int scale = (exponent == 0 ? 1 : exponent) - kExtendedBias - 63;
    const int top = 63 - std::countl_zero(mantissa);
    const int unbiased = scale + top; // value in [2^unbiased, 2^(unbiased+1))

    if (unbiased >= -1022) {
        std::uint64_t rounded = shiftRightRounded(mantissa, top - 52);
        int biased = unbiased + kDoubleBias;
        if (rounded >> 53) { // rounding carried into a new bit
            rounded >>= 1;
            ++biased;
        }
        if (biased >= 0x7FF)
            return std::bit_cast<double>(sign | (std::uint64_t(0x7FF) << 52));
        const std::uint64_t fraction = rounded & ((std::uint64_t(1) << 52) - 1);
        return std::bit_cast<double>(sign | (std::uint64_t(biased) << 52) | fraction);
    }
    // Subnormal result: fraction * 2^-1074; a carry to 2^52 is the smallest normal,
    // which the same bits encode.
    const std::uint64_t fraction = shiftRightRounded(mantissa, -(scale + 1074));
    return std::bit_cast<double>(sign | fraction);
}
