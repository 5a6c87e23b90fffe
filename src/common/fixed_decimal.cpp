/*
 * Converts doubles to counts of ten-thousandths, multiplies those counts and writes them as text.
 * The roundings start from the floor and look at the remainder above it, so negative values follow
 * the same path as positive ones. Range is checked before a result is narrowed to 64 bits.
 */
#include "common/fixed_decimal.h"

#include <cmath>
#include <cstdlib>

namespace velqor {

double RoundHalfEvenToDouble(double x) {
  const double lower = std::floor(x);
  const double diff = x - lower;  // exact for every finite double
  if (diff > 0.5) return lower + 1.0;
  if (diff < 0.5) return lower;
  // A tie goes to the even neighbour: -2.5 has floor -3, fmod gives -1, so the result is -2. NaN
  // fails both tests above and comes out as NaN, which FromDouble's negated range test catches.
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

FixedDecimal FixedDecimal::FromDouble(double x) {
  const double scaled = RoundHalfEvenToDouble(x * 10000.0);
  // 2^63 is exactly representable; anything at or beyond it overflows.
  if (!(scaled < 9223372036854775808.0 && scaled >= -9223372036854775808.0)) {
    throw std::overflow_error("FixedDecimal overflow");
  }
  return FromRaw(static_cast<int64_t>(scaled));
}

int64_t FixedDecimal::RoundHalfEven() const {
  const int64_t lower = Floor();
  const int64_t rest = raw_ - lower * kScale;  // 0 .. 9999
  if (rest > kScale / 2) return lower + 1;
  if (rest < kScale / 2) return lower;
  return (lower % 2 == 0) ? lower : lower + 1;
}

FixedDecimal operator*(FixedDecimal a, FixedDecimal b) {
  // The product carries the scale twice, so one division restores it. Raw -5 times 5000 is -25000:
  // q -2 and r -5000 become -3 and 5000, a tie on an odd q, giving -2.
  const __int128 product = static_cast<__int128>(a.raw_) * b.raw_;
  const __int128 scale = FixedDecimal::kScale;
  __int128 q = product / scale;
  __int128 r = product % scale;
  if (r < 0) {  // floor division
    r += scale;
    --q;
  }
  if (r * 2 > scale || (r * 2 == scale && (q & 1) != 0)) ++q;
  if (q > INT64_MAX || q < INT64_MIN) throw std::overflow_error("FixedDecimal overflow");
  return FixedDecimal::FromRaw(static_cast<int64_t>(q));
}

std::string FixedDecimal::ToExactString() const {
  const bool negative = raw_ < 0;
  // Magnitude in unsigned to survive INT64_MIN.
  const uint64_t mag = negative ? uint64_t{0} - static_cast<uint64_t>(raw_) : static_cast<uint64_t>(raw_);
  std::string text = std::to_string(mag / kScale);
  uint64_t frac = mag % kScale;
  if (frac != 0) {
    // Filling from the right keeps leading zeros: 195 becomes "0195".
    char digits[5] = {'0', '0', '0', '0', '\0'};
    for (int i = 3; i >= 0; --i) {
      digits[i] = static_cast<char>('0' + frac % 10);
      frac /= 10;
    }
    std::string f(digits);
    while (!f.empty() && f.back() == '0') f.pop_back();
    text += '.' + f;
  }
  return negative ? '-' + text : text;
}

}  // namespace velqor
