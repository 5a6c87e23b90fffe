#pragma once
// Hot-path conversions to FixedDecimal with the same result as FixedDecimal::FromDouble.
#include <cmath>
#include <cstdint>

#include "common/fixed_decimal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velqor {

// ToFixed of count floats and ToFloat of count values, the same bits as one at a time.
void ToFixedArray(const float* x, FixedDecimal* out, int count);
void ToFloatArray(const FixedDecimal* x, float* out, int count);

// x[i] := float(floor(10·x[i]) / 10), in double, for i in [0, count): the samples cut to
// one decimal.
void CutFloatsToOneDecimal(float* x, int count);

// Sums of counts, in any order: whole numbers add up to the same total in every order
// (and wrap the same way past 64 bits).
// The sum of x[0..count).
FixedDecimal SumOf(const FixedDecimal* x, int count);
// The sum of |from − x[i]|, i in [0, count).
FixedDecimal SumOfDistances(const FixedDecimal* x, int count, FixedDecimal from);
// x[i] −= v for i in [0, count).
void SubtractFromEach(FixedDecimal* x, int count, FixedDecimal v);

constexpr double kRoundingMagic = 6755399441055744.0;  // 1.5 × 2^52
constexpr double kLaneLimit = 2251799813685248.0;      // 2^51: below it the magic forms are exact
constexpr double kExactProducts = 4503599627370496.0;  // 2^52: below it a product of counts is exact

// x * 10000.0 rounded half to even. Adding and removing 1.5 * 2^52 rounds to a whole
// number in the default rounding mode (nearest, ties to even) for |s| < 2^51; larger
// values, infinities and NaN take the checked path, which throws.
inline FixedDecimal ToFixed(double x) {
  const double s = x * 10000.0;
  if (std::fabs(s) < kLaneLimit) {
    const double r = (s + kRoundingMagic) - kRoundingMagic;
    return FixedDecimal::FromRaw(static_cast<int64_t>(r));
  }
  return FixedDecimal::FromDouble(x);
}

#if defined(__SSE2__)
// Whether both lanes lie below limit in magnitude; false for a lane that is not a number.
inline bool BothBelow(__m128d v, double limit) {
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
  return _mm_movemask_pd(_mm_cmplt_pd(_mm_and_pd(v, magnitude), _mm_set1_pd(limit))) == 3;
}

// ToFixed's rounding of two values already scaled (s = x × 10000), for |s| < 2^51:
// s + 1.5 × 2^52 rounds s to the nearest whole number n, halves to even (the default
// rounding mode, as ToFixed relies on: 1.5 × 2^52 is even, so the sum's parity is n's),
// and lands in [2^52, 2^53), where the double's bits are those of 1.5 × 2^52 plus n: the
// bits minus the constant's bits are n, the count ToFixed gives. For callers that know
// their values are in range.
inline __m128i RoundScaled(__m128d s) {
  const __m128d magic = _mm_set1_pd(kRoundingMagic);
  return _mm_sub_epi64(_mm_castpd_si128(_mm_add_pd(s, magic)), _mm_castpd_si128(magic));
}

// RoundScaled that refuses, counts untouched, when a lane is outside the range or not a
// number: the caller then takes ToFixed, which throws where it must.
inline bool RoundScaledPair(__m128d s, __m128i& counts) {
  if (!BothBelow(s, kLaneLimit)) return false;
  counts = RoundScaled(s);
  return true;
}

// Counts below 2^51 in magnitude to the doubles static_cast gives: the bits of 1.5 × 2^52
// plus n are the bits of the double 1.5 × 2^52 + n (n only moves the mantissa, without a
// carry into the exponent), and taking 1.5 × 2^52 away again is exact. For callers that
// know their counts are in range.
inline __m128d CountsToDouble(__m128i n) {
  const __m128d magic = _mm_set1_pd(kRoundingMagic);
  return _mm_sub_pd(_mm_castsi128_pd(_mm_add_epi64(n, _mm_castpd_si128(magic))), magic);
}

// CountsToDouble that says whether both counts were in range. A count outside it carries
// into (or borrows from) the exponent, or wraps the 64 bits: the sum's bits then are not
// those of a double in [2^52, 2^53), so the result lands at 2^51 or beyond in magnitude
// (or is not a number), which the test catches; a count in range always lands inside.
inline bool CountsToDoublePair(__m128i n, __m128d& values) {
  const __m128d d = CountsToDouble(n);
  if (!BothBelow(d, kLaneLimit)) return false;
  values = d;
  return true;
}
#endif

// n / d rounded half to even, without a branch: n is first moved into the unsigned range
// by d × 2^shift, an even multiple of d that leaves the quotient's parity alone, so the
// division by a constant becomes a multiplication. Needs |n| < d × 2^shift < 2^63.
template <uint64_t d, int shift>
inline int64_t RoundedQuotient(int64_t n) {
  constexpr uint64_t kBias = d << shift;
  const uint64_t u = static_cast<uint64_t>(n) + kBias;
  const uint64_t q = u / d;
  const uint64_t r2 = 2 * (u - q * d);
  const uint64_t up = static_cast<uint64_t>(r2 > d) | (static_cast<uint64_t>(r2 == d) & q);
  return static_cast<int64_t>(q + up - (uint64_t{1} << shift));
}

// The product of two FixedDecimal values, exactly as operator* rounds it (half to even),
// in 64-bit arithmetic when both counts are below 2^31 (values below about 214748):
// the case of every product of the analysis. Larger values take the 128-bit path.
inline FixedDecimal Times(FixedDecimal a, FixedDecimal b) {
  constexpr int64_t kLimit = int64_t{1} << 31;
  const int64_t x = a.Raw(), y = b.Raw();
  if (x > -kLimit && x < kLimit && y > -kLimit && y < kLimit)  // |x × y| < 2^62 < 10000 × 2^49
    return FixedDecimal::FromRaw(RoundedQuotient<FixedDecimal::kScale, 49>(x * y));
  return a * b;
}

inline FixedDecimal ToFixed(float x) { return ToFixed(static_cast<double>(x)); }

inline double ToDouble(FixedDecimal x) { return x.ToDouble(); }

// Quotient of a FixedDecimal by a double, formed in double and converted back.
inline FixedDecimal Divided(FixedDecimal a, double b) { return ToFixed(a.ToDouble() / b); }

// Divided(x, d) for a divisor d = num / den (1.2 = 6/5, 1.6 = 8/5), without the two
// double divisions when the answer is certain: x × den / num lies at least 1/num of a
// ten-thousandth away from a half, far beyond the double path's rounding error (below
// 10^-3 of a ten-thousandth for counts under 2^40), so both paths give the nearest
// count. An exact half takes the double path, whose roundings decide it.
template <int64_t num, int64_t den>
inline FixedDecimal DividedByRatio(FixedDecimal x, double d) {
  constexpr int64_t kLimit = int64_t{1} << 40;
  const int64_t raw = x.Raw();
  if (raw > -kLimit && raw < kLimit) {
    const int64_t n = raw * den;  // |n| < 2^43 < num × 2^44
    const int64_t q = RoundedQuotient<num, 44>(n);
    if (2 * (n - q * num) != num && 2 * (n - q * num) != -num) return FixedDecimal::FromRaw(q);
  }
  return Divided(x, d);
}

// Int(10 * x) / 10 of a FixedDecimal: 10 * x is exact, Int rounds down.
inline double CutFixedToOneDecimal(FixedDecimal x) {
  return static_cast<double>(x.TimesInt(10).Floor()) / 10.0;
}

}  // namespace velqor
