// Conversion between the component stream's 80-bit extended floats and doubles
// (platform/vcl/stream), done on the bits so it does not depend on long double.
#pragma once

#include <array>
#include <cstdint>

using ExtendedBytes = std::array<std::uint8_t, 10>; // little-endian: 8 mantissa, 2 sign+exponent

// Exact: every double, subnormals, infinities and NaNs included, has an extended.
ExtendedBytes doubleToExtended(double value);

// Rounds the 64-bit mantissa to nearest, ties to even; too large gives infinity,
// too small a double subnormal or zero.
double extendedToDouble(const ExtendedBytes& bytes);
