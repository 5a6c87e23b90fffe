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

// The product of two FixedDecimal values, exactly as operator* rounds it (half to even),
// in 64-bit arithmetic when both counts are below 2^31 (values below about 214748):
// the case of every product of the analysis. Larger values take the 128-bit path.
inline FixedDecimal Times(FixedDecimal a, FixedDecimal b) {
  constexpr int64_t kLimit = int64_t{1} << 31;
  const int64_t x = a.Raw(), y = b.Raw();
  if (x > -kLimit && x < kLimit && y > -kLimit && y < kLimit) {
    const int64_t p = x * y;
    int64_t q = p / FixedDecimal::kScale;
    int64_t r = p % FixedDecimal::kScale;
    if (r < 0) {
      r += FixedDecimal::kScale;
      --q;
    }
    if (2 * r > FixedDecimal::kScale || (2 * r == FixedDecimal::kScale && (q & 1) != 0)) ++q;
    return FixedDecimal::FromRaw(q);
  }
  return a * b;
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
