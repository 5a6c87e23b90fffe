#pragma once
// What the four-lane kernels (the *_avx2.cpp files) share: AVX2, and FMA for the one
// fused step named below (contraction is off in the whole build, so no product and sum
// of the analysis is fused into one rounding). Only those files include it, after their
// other headers, so that nothing else is built for these instructions. AVX2 has no
// conversions between 64-bit counts and doubles: the two-lane forms' exact ones below
// 2^51 (RoundScaled, CountsToDouble), four wide, take their place, with the range checked.
#include <cstdint>

#include <immintrin.h>

#include "analysis/fixed_math.h"

#pragma GCC push_options
#pragma GCC target("avx2,fma")

namespace velqor::avx2 {

inline __m256d Magnitude4(__m256d v) {
  return _mm256_and_pd(v, _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFLL)));
}
// All ones in the lanes below limit in magnitude; zeros in the others and in a lane that is
// not a number.
inline __m256d Below4(__m256d v, double limit) {
  return _mm256_cmp_pd(Magnitude4(v), _mm256_set1_pd(limit), _CMP_LT_OQ);
}
inline bool AllFourBelow(__m256d v, double limit) { return _mm256_movemask_pd(Below4(v, limit)) == 0xF; }
inline bool AllFour(__m256d ok) { return _mm256_movemask_pd(ok) == 0xF; }

inline __m256i RoundScaled4(__m256d s) {
  const __m256d magic = _mm256_set1_pd(kRoundingMagic);
  return _mm256_sub_epi64(_mm256_castpd_si256(_mm256_add_pd(s, magic)), _mm256_castpd_si256(magic));
}
inline __m256d CountsToDouble4(__m256i n) {
  const __m256d magic = _mm256_set1_pd(kRoundingMagic);
  return _mm256_sub_pd(_mm256_castsi256_pd(_mm256_add_epi64(n, _mm256_castpd_si256(magic))), magic);
}

inline __m256i Load4(const FixedDecimal* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline __m256i Load4(const int64_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void Store4(FixedDecimal* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
inline void Store4(int64_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
inline __m256d FloatsToDouble4(const float* x) { return _mm256_cvtps_pd(_mm_loadu_ps(x)); }

// x / 10000, the same double as the division gives (correctly rounded), in a product and
// two fused steps instead of the division, which four lanes wide holds the transform up:
// y = 1/10000 rounded lies 0.43 of an ulp from 1/10000, so q = x·y rounded lies within
// one ulp of the quotient; then the remainder x − 10000·q is a double, formed exactly in
// one fused step, and q + remainder·y rounded once is the correctly rounded quotient
// (Markstein's theorem, for any x without overflow or underflow; a quotient of a whole
// number by 10000 is never a tie).
inline __m256d Tenthousandths4(__m256d x) {
  const __m256d y = _mm256_set1_pd(1.0 / 10000.0);
  const __m256d q = _mm256_mul_pd(x, y);
  const __m256d remainder = _mm256_fnmadd_pd(q, _mm256_set1_pd(10000.0), x);
  return _mm256_fmadd_pd(remainder, y, q);
}

// The doubles of four counts; ok cleared in the lanes whose count is not below 2^51 (the
// sum's bits then are not those of a double in [2^52, 2^53), so the result lands at 2^51
// or beyond in magnitude, or is not a number, as CountsToDoublePair says).
inline __m256d CheckedCountsToDouble4(__m256i n, __m256d& ok) {
  const __m256d d = CountsToDouble4(n);
  ok = _mm256_and_pd(ok, Below4(d, kLaneLimit));
  return d;
}

// The total of four counts, wrapping past 64 bits as sums of counts do.
inline int64_t LaneTotal4(__m256i counts) {
  alignas(32) int64_t lanes[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), counts);
  uint64_t total = 0;
  for (const int64_t lane : lanes) total += static_cast<uint64_t>(lane);
  return static_cast<int64_t>(total);
}

inline __m256i Largest4(__m256i a, __m256i b) { return _mm256_blendv_epi8(b, a, _mm256_cmpgt_epi64(a, b)); }

// The largest of four counts and peak.
inline FixedDecimal LaneLargest4(__m256i counts, FixedDecimal peak) {
  alignas(32) int64_t lanes[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), counts);
  for (const int64_t lane : lanes)
    if (lane > peak.Raw()) peak = FixedDecimal::FromRaw(lane);
  return peak;
}

// TimesCounts8 four wide (see there why it rounds as Times): the product's count in
// double, +0 for zero; ok cleared where the product is not exact.
inline __m256d TimesCounts4(__m256d a, __m256d b, __m256d& ok) {
  const __m256d product = _mm256_mul_pd(a, b);
  ok = _mm256_and_pd(ok, Below4(product, kExactProducts));
  const __m256d rounded = _mm256_round_pd(Tenthousandths4(product), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  return _mm256_add_pd(rounded, _mm256_setzero_pd());
}

// DividedCounts8 four wide: ToDouble's division by 10000, the division by d and ToFixed's
// scaling and rounding, in that order; ok cleared where the count or the scaled quotient
// is not below 2^51.
inline __m256i DividedCounts4(__m256d x, double d, __m256d& ok) {
  const __m256d scale = _mm256_set1_pd(10000.0);
  const __m256d s = _mm256_mul_pd(_mm256_div_pd(Tenthousandths4(x), _mm256_set1_pd(d)), scale);
  ok = _mm256_and_pd(ok, _mm256_and_pd(Below4(x, kLaneLimit), Below4(s, kLaneLimit)));
  return RoundScaled4(s);
}

// √(r² + i²) of four lines, r and i their counts' ToDouble, in the scalar form's order;
// false when a count is out of range.
inline bool MagnitudesOfCounts4(const FixedDecimal* re, const FixedDecimal* im, __m256d& root) {
  __m256d ok = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
  const __m256d r = Tenthousandths4(CheckedCountsToDouble4(Load4(re), ok));
  const __m256d i = Tenthousandths4(CheckedCountsToDouble4(Load4(im), ok));
  root = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(r, r), _mm256_mul_pd(i, i)));
  return AllFour(ok);
}

inline __m256d AllOnes4() { return _mm256_castsi256_pd(_mm256_set1_epi64x(-1)); }

}  // namespace velqor::avx2

#pragma GCC pop_options
