#pragma once
// Hot-path conversions to FixedDecimal with the same result as FixedDecimal::FromDouble.
#include <cmath>
#include <cstdint>

#include "common/fixed_decimal.h"

namespace velqor {

// x * 10000.0 rounded half to even. Adding and removing 1.5 * 2^52 rounds to a whole
// number in the default rounding mode (nearest, ties to even) for |s| < 2^51; larger
// values, infinities and NaN take the checked path, which throws.
inline FixedDecimal ToFixed(double x) {
  const double s = x * 10000.0;
  if (std::fabs(s) < 2251799813685248.0) {
    constexpr double kMagic = 6755399441055744.0;
    const double r = (s + kMagic) - kMagic;
    return FixedDecimal::FromRaw(static_cast<int64_t>(r));
  }
  return FixedDecimal::FromDouble(x);
}

inline FixedDecimal ToFixed(float x) { return ToFixed(static_cast<double>(x)); }

inline double ToDouble(FixedDecimal x) { return x.ToDouble(); }

// Quotient of a FixedDecimal by a double, formed in double and converted back.
inline FixedDecimal Divided(FixedDecimal a, double b) { return ToFixed(a.ToDouble() / b); }

// Int(10 * x) / 10 of a FixedDecimal: 10 * x is exact, Int rounds down.
inline double CutFixedToOneDecimal(FixedDecimal x) {
  return static_cast<double>(x.TimesInt(10).Floor()) / 10.0;
}

}  // namespace velqor
