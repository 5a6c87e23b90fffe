#pragma once
// Hot-path conversions to FixedDecimal with the same result as FixedDecimal::FromDouble.
#include <cmath>
#include <cstdint>

#include "common/fixed_decimal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VELQOR_WIDE_LANES 1  // four- and eight-lane forms for processors that have them, chosen at run time
// Eight lanes: AVX-512 F (the vectors) and DQ (the 64-bit count conversions). Contraction
// is off in the whole build, so no product and sum is fused into one rounding here either.
#define VELQOR_EIGHT_LANES __attribute__((target("avx512f,avx512dq")))
#endif

namespace velqor {

// The widest lanes the lane forms use: 8 where the processor has AVX-512 F and DQ, 4
// where it has AVX2, else 2 (SSE2; without it, one value at a time). The results are the
// same bits at every width; tests narrow it to check the narrower forms on a processor
// that would take the wider ones.
int LanesInUse();
void LimitLanes(int widest);

// The array conversions below eight values at a time, for LanesInUse() == 8: they do
// the whole eights from the start (an eight their range checks refuse one value at a
// time) and answer how many values they did; the caller does the rest.
int ToFixedEights(const float* x, FixedDecimal* out, int count);
int ToFloatEights(const FixedDecimal* x, float* out, int count);

// x[i] := float(floor(10·x[i]) / 10), in double, for i in [0, count): the samples cut to
// one decimal. Eight at a time where the processor has the lanes, with the same
// operations in the same order.
void CutFloatsToOneDecimal(float* x, int count);

// Sums of counts, in any order: whole numbers add up to the same total in every order
// (and wrap the same way past 64 bits). Eight lanes where the processor has them.
// The sum of x[0..count).
FixedDecimal SumOf(const FixedDecimal* x, int count);
// The sum of |from − x[i]|, i in [0, count).
FixedDecimal SumOfDistances(const FixedDecimal* x, int count, FixedDecimal from);
// x[i] −= v for i in [0, count).
void SubtractFromEach(FixedDecimal* x, int count, FixedDecimal v);

constexpr double kRoundingMagic = 6755399441055744.0;  // 1.5 × 2^52
constexpr double kLaneLimit = 2251799813685248.0;      // 2^51: below it the magic forms are exact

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

#if defined(VELQOR_WIDE_LANES)
// The same four lanes wide, for functions built for AVX2 (not FMA: nothing is fused).
__attribute__((target("avx2"))) inline bool AllFourBelow(__m256d v, double limit) {
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
  return _mm256_movemask_pd(_mm256_cmp_pd(_mm256_and_pd(v, magnitude), _mm256_set1_pd(limit), _CMP_LT_OQ)) == 0xF;
}

__attribute__((target("avx2"))) inline __m256i RoundScaled4(__m256d s) {
  const __m256d magic = _mm256_set1_pd(kRoundingMagic);
  return _mm256_sub_epi64(_mm256_castpd_si256(_mm256_add_pd(s, magic)), _mm256_castpd_si256(magic));
}

__attribute__((target("avx2"))) inline __m256d CountsToDouble4(__m256i n) {
  const __m256d magic = _mm256_set1_pd(kRoundingMagic);
  return _mm256_sub_pd(_mm256_castsi256_pd(_mm256_add_epi64(n, _mm256_castpd_si256(magic))), magic);
}

// A count to its double and a double to its nearest count, halves to even, eight lanes
// at a time with the processor's own conversions: the first is exact below 2^53 (so it
// gives CountsToDouble's doubles), the second rounds as RoundScaled below 2^51.
VELQOR_EIGHT_LANES inline __m512d CountsToDouble8(__m512i n) { return _mm512_cvtepi64_pd(n); }
VELQOR_EIGHT_LANES inline __m512i RoundScaled8(__m512d s) {
  return _mm512_cvt_roundpd_epi64(s, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
}
VELQOR_EIGHT_LANES inline bool AllEightBelow(__m512d v, double limit) {
  return _mm512_cmp_pd_mask(_mm512_abs_pd(v), _mm512_set1_pd(limit), _CMP_LT_OQ) == 0xFF;
}

// The total of eight counts, wrapping past 64 bits as sums of counts do.
VELQOR_EIGHT_LANES inline int64_t LaneTotal8(__m512i counts) {
  alignas(64) int64_t lanes[8];
  _mm512_store_si512(lanes, counts);
  uint64_t total = 0;
  for (const int64_t lane : lanes) total += static_cast<uint64_t>(lane);
  return static_cast<int64_t>(total);
}

// The largest of eight counts and peak.
VELQOR_EIGHT_LANES inline FixedDecimal LaneLargest8(__m512i counts, FixedDecimal peak) {
  alignas(64) int64_t lanes[8];
  _mm512_store_si512(lanes, counts);
  for (const int64_t lane : lanes)
    if (lane > peak.Raw()) peak = FixedDecimal::FromRaw(lane);
  return peak;
}

constexpr double kExactProducts = 4503599627370496.0;  // 2^52: below it a product of counts is exact

// Times of eight pairs of counts a, b given as their exact doubles, answered as the
// product's count in double (+0 for zero); lanes whose product is not exact clear ok.
// Times(a, b) is a × b / 10000 rounded to the nearest count, halves to even. The counts'
// product in double is exact below 2^52 (checked on the computed product: rounding cannot
// carry a product at or above 2^52 below it). Its quotient by 10000 then rounds as Times:
// a product ≡ 5000 (mod 10000) makes an exact half, which the division keeps (below 2^39
// a half needs 40 bits); any other quotient lies at least 10^-4 from every half, and the
// division's error there is below 2^-14. A quotient in (−0.5, 0) rounds to −0; adding +0
// makes it the +0 of a zero count.
VELQOR_EIGHT_LANES inline __m512d TimesCounts8(__m512d a, __m512d b, __mmask8& ok) {
  const __m512d product = _mm512_mul_pd(a, b);
  ok &= _mm512_cmp_pd_mask(_mm512_abs_pd(product), _mm512_set1_pd(kExactProducts), _CMP_LT_OQ);
  const __m512d rounded = _mm512_maskz_roundscale_pd(0xFF, _mm512_div_pd(product, _mm512_set1_pd(10000.0)),
                                                     _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  return _mm512_add_pd(rounded, _mm512_setzero_pd());
}

// Divided(x, d) of eight counts given as their doubles: ToDouble's division by 10000, the
// division by d and ToFixed's scaling and rounding, in that order; lanes whose count or
// scaled quotient is not below 2^51 clear ok.
VELQOR_EIGHT_LANES inline __m512i DividedCounts8(__m512d x, double d, __mmask8& ok) {
  const __m512d scale = _mm512_set1_pd(10000.0);
  const __m512d s = _mm512_mul_pd(_mm512_div_pd(_mm512_div_pd(x, scale), _mm512_set1_pd(d)), scale);
  ok &= _mm512_cmp_pd_mask(_mm512_abs_pd(x), _mm512_set1_pd(kLaneLimit), _CMP_LT_OQ);
  ok &= _mm512_cmp_pd_mask(_mm512_abs_pd(s), _mm512_set1_pd(kLaneLimit), _CMP_LT_OQ);
  return RoundScaled8(s);
}

// √(r² + i²) of eight lines, r and i their counts' ToDouble (the count's double, exact
// below 2^51, / 10000), in the scalar form's order; false when a count is out of range.
VELQOR_EIGHT_LANES inline bool MagnitudesOfCounts8(const FixedDecimal* re, const FixedDecimal* im, __m512d& root) {
  const __m512d scale = _mm512_set1_pd(10000.0);
  const __m512d r = CountsToDouble8(_mm512_loadu_si512(re)), i = CountsToDouble8(_mm512_loadu_si512(im));
  const __m512d rs = _mm512_div_pd(r, scale), is = _mm512_div_pd(i, scale);
  root = _mm512_maskz_sqrt_pd(0xFF, _mm512_add_pd(_mm512_mul_pd(rs, rs), _mm512_mul_pd(is, is)));
  return AllEightBelow(r, kLaneLimit) && AllEightBelow(i, kLaneLimit);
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

// ToFixed of count floats, two at a time in the lanes: a float's double is exact, then
// ToFixed's scaling and rounding (RoundScaledPair). A pair out of the lanes' range, and
// an odd last value, go through ToFixed, which throws where it must.
inline void ToFixedArray(const float* x, FixedDecimal* out, int count) {
  int i = 0;
#if defined(VELQOR_WIDE_LANES)
  if (LanesInUse() == 8) i = ToFixedEights(x, out, count);
#endif
#if defined(__SSE2__)
  for (; i + 1 < count; i += 2) {
    const __m128d d = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(x + i))));
    __m128i counts;
    if (RoundScaledPair(_mm_mul_pd(d, _mm_set1_pd(10000.0)), counts)) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), counts);
    } else {
      out[i] = ToFixed(x[i]);
      out[i + 1] = ToFixed(x[i + 1]);
    }
  }
#endif
  for (; i < count; ++i) out[i] = ToFixed(x[i]);
}

// ToFloat of count values, two at a time in the lanes: the count's double (exact in the
// range CountsToDoublePair checks), divided by 10000, rounded to float to nearest as
// static_cast rounds. Pairs out of that range and an odd last value take ToFloat.
inline void ToFloatArray(const FixedDecimal* x, float* out, int count) {
  int i = 0;
#if defined(VELQOR_WIDE_LANES)
  if (LanesInUse() == 8) i = ToFloatEights(x, out, count);
#endif
#if defined(__SSE2__)
  for (; i + 1 < count; i += 2) {
    __m128d d;
    if (CountsToDoublePair(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i)), d)) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_castps_si128(_mm_cvtpd_ps(_mm_div_pd(d, _mm_set1_pd(10000.0)))));
    } else {
      out[i] = x[i].ToFloat();
      out[i + 1] = x[i + 1].ToFloat();
    }
  }
#endif
  for (; i < count; ++i) out[i] = x[i].ToFloat();
}

// Int(10 * x) / 10 of a FixedDecimal: 10 * x is exact, Int rounds down.
inline double CutFixedToOneDecimal(FixedDecimal x) {
  return static_cast<double>(x.TimesInt(10).Floor()) / 10.0;
}

}  // namespace velqor
