// The spectra's per-line steps eight lines at a time, each lane doing the plain form's
// operations in its order.
#include "analysis/lane_kernels.h"
#include "analysis/lanes_avx512.h"

#pragma GCC target("avx512f,avx512dq")

namespace velqor::avx512 {
namespace {

// Times(a, m[k]).ToDouble() × factor[k] of eight lines, for a count a below 2^52 (its
// double exact): TimesCounts8, then ToDouble's division and the factor's product. False
// when a product is out of range.
inline bool Weighted(__m512d a, const FixedDecimal* m, const float* factor, __m512d& v) {
  __mmask8 ok = 0xFF;
  const __m512d count = TimesCounts8(a, CountsToDouble8(Load8(m)), ok);
  if (ok != 0xFF) return false;
  v = _mm512_mul_pd(_mm512_div_pd(count, _mm512_set1_pd(10000.0)), FloatsToDouble8(factor));
  return true;
}

}  // namespace

int WeightedLinesToFixed(FixedDecimal a, const FixedDecimal* m, const float* factor, FixedDecimal* out, int count) {
  const __m512d ad = _mm512_set1_pd(static_cast<double>(a.Raw()));
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    __m512d v;
    if (!Weighted(ad, m + k, factor + k, v)) break;
    const __m512d s = _mm512_mul_pd(v, _mm512_set1_pd(10000.0));
    if (!AllEightBelow(s, kLaneLimit)) break;
    Store8(out + k, RoundScaled8(s));  // ToFixed's scaling and rounding
  }
  return k;
}

int WeightedLinesToFloat(FixedDecimal a, const FixedDecimal* m, const float* factor, float* out, int count) {
  const __m512d ad = _mm512_set1_pd(static_cast<double>(a.Raw()));
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    __m512d v;
    if (!Weighted(ad, m + k, factor + k, v)) break;
    _mm256_storeu_ps(out + k, DoubleToFloats8(v));  // rounded to float as static_cast rounds
  }
  return k;
}

// Divided(value − mean, divisor) added to the mean: the difference is an exact count, its
// double exact below 2^51 (checked), then ToDouble's division, the divisor's, and
// ToFixed's scaling and rounding, in that order.
int RunningMeanLines(const FixedDecimal* value, FixedDecimal* mean, double divisor, int count) {
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    const __m512i before = Load8(mean + k);
    __mmask8 ok = 0xFF;
    const __m512i step = DividedCounts8(CountsToDouble8(_mm512_sub_epi64(Load8(value + k), before)), divisor, ok);
    if (ok != 0xFF) break;
    Store8(mean + k, _mm512_add_epi64(before, step));
  }
  return k;
}

}  // namespace velqor::avx512
