#pragma once
// What the eight-lane kernels (the *_avx512.cpp files) share: AVX-512 F for the vectors,
// DQ for the conversions between counts and doubles. Only those files include it, after
// their other headers, so that nothing else is built for these instructions. Contraction
// is off in the whole build, so no product and sum is fused into one rounding here.
#include <cstdint>

#include <immintrin.h>

#include "analysis/fixed_math.h"

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq")

namespace velqor::avx512 {

// A count to its double and a double to its nearest count, halves to even, with the
// processor's own conversions: the first is exact below 2^53 (so it gives CountsToDouble's
// doubles), the second rounds as RoundScaled below 2^51.
inline __m512d CountsToDouble8(__m512i n) { return _mm512_cvtepi64_pd(n); }
inline __m512i RoundScaled8(__m512d s) { return _mm512_cvt_roundpd_epi64(s, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }
inline bool AllEightBelow(__m512d v, double limit) {
  return _mm512_cmp_pd_mask(_mm512_abs_pd(v), _mm512_set1_pd(limit), _CMP_LT_OQ) == 0xFF;
}
inline __m512i Load8(const FixedDecimal* p) { return _mm512_loadu_si512(p); }
inline void Store8(FixedDecimal* p, __m512i v) { _mm512_storeu_si512(p, v); }
// Floats and doubles, eight at a time. The zero-masked forms are the plain ones with every
// lane kept (GCC 12 warns about the plain ones' unset pass-through operand).
inline __m512d FloatsToDouble8(const float* x) { return _mm512_maskz_cvtps_pd(0xFF, _mm256_loadu_ps(x)); }
inline __m256 DoubleToFloats8(__m512d v) { return _mm512_maskz_cvtpd_ps(0xFF, v); }

// The total of eight counts, wrapping past 64 bits as sums of counts do.
inline int64_t LaneTotal8(__m512i counts) {
  alignas(64) int64_t lanes[8];
  _mm512_store_si512(lanes, counts);
  uint64_t total = 0;
  for (const int64_t lane : lanes) total += static_cast<uint64_t>(lane);
  return static_cast<int64_t>(total);
}

// The largest of eight counts and peak.
inline FixedDecimal LaneLargest8(__m512i counts, FixedDecimal peak) {
  alignas(64) int64_t lanes[8];
  _mm512_store_si512(lanes, counts);
  for (const int64_t lane : lanes)
    if (lane > peak.Raw()) peak = FixedDecimal::FromRaw(lane);
  return peak;
}

// Times of eight pairs of counts a, b given as their exact doubles, answered as the
// product's count in double (+0 for zero); lanes whose product is not exact clear ok.
// Times(a, b) is a × b / 10000 rounded to the nearest count, halves to even. The counts'
// product in double is exact below 2^52 (checked on the computed product: rounding cannot
// carry a product at or above 2^52 below it). Its quotient by 10000 then rounds as Times:
// a product ≡ 5000 (mod 10000) makes an exact half, which the division keeps (below 2^39
// a half needs 40 bits); any other quotient lies at least 10^-4 from every half, and the
// division's error there is below 2^-14. A quotient in (−0.5, 0) rounds to −0; adding +0
// makes it the +0 of a zero count.
inline __m512d TimesCounts8(__m512d a, __m512d b, __mmask8& ok) {
  const __m512d product = _mm512_mul_pd(a, b);
  ok &= _mm512_cmp_pd_mask(_mm512_abs_pd(product), _mm512_set1_pd(kExactProducts), _CMP_LT_OQ);
  const __m512d rounded = _mm512_maskz_roundscale_pd(0xFF, _mm512_div_pd(product, _mm512_set1_pd(10000.0)),
                                                     _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  return _mm512_add_pd(rounded, _mm512_setzero_pd());
}

// Divided(x, d) of eight counts given as their doubles: ToDouble's division by 10000, the
// division by d and ToFixed's scaling and rounding, in that order; lanes whose count or
// scaled quotient is not below 2^51 clear ok.
inline __m512i DividedCounts8(__m512d x, double d, __mmask8& ok) {
  const __m512d scale = _mm512_set1_pd(10000.0);
  const __m512d s = _mm512_mul_pd(_mm512_div_pd(_mm512_div_pd(x, scale), _mm512_set1_pd(d)), scale);
  ok &= _mm512_cmp_pd_mask(_mm512_abs_pd(x), _mm512_set1_pd(kLaneLimit), _CMP_LT_OQ);
  ok &= _mm512_cmp_pd_mask(_mm512_abs_pd(s), _mm512_set1_pd(kLaneLimit), _CMP_LT_OQ);
  return RoundScaled8(s);
}

// √(r² + i²) of eight lines, r and i their counts' ToDouble (the count's double, exact
// below 2^51, / 10000), in the scalar form's order; false when a count is out of range.
inline bool MagnitudesOfCounts8(const FixedDecimal* re, const FixedDecimal* im, __m512d& root) {
  const __m512d scale = _mm512_set1_pd(10000.0);
  const __m512d r = CountsToDouble8(Load8(re)), i = CountsToDouble8(Load8(im));
  const __m512d rs = _mm512_div_pd(r, scale), is = _mm512_div_pd(i, scale);
  root = _mm512_maskz_sqrt_pd(0xFF, _mm512_add_pd(_mm512_mul_pd(rs, rs), _mm512_mul_pd(is, is)));
  return AllEightBelow(r, kLaneLimit) && AllEightBelow(i, kLaneLimit);
}

}  // namespace velqor::avx512

#pragma GCC pop_options
