#pragma once
// The rounding words of the suite: "rounded" (nearest, halves to even), Int (down),
// and cutting to one decimal, Int(10 * x) / 10.
#include <cmath>
#include <cstdint>

#include "common/fixed_decimal.h"

namespace velqor {

inline int64_t Rounded(double x) { return static_cast<int64_t>(RoundHalfEvenToDouble(x)); }
inline double IntDown(double x) { return std::floor(x); }
// 10 * x in double (exact for a 32-bit float), rounded down, divided by 10 in double.
inline double CutToOneDecimal(double x) { return std::floor(10.0 * x) / 10.0; }

}  // namespace velqor
