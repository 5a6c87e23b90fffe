// The spectra's per-line steps four lines at a time, each lane doing the plain form's
// operations in its order (see spectrum_lines_avx512.cpp).
#include "analysis/lane_kernels.h"
#include "analysis/lanes_avx2.h"

#pragma GCC target("avx2,fma")

namespace velqor::avx2 {
namespace {

inline bool Weighted(__m256d a, const FixedDecimal* m, const float* factor, __m256d& v) {
  __m256d ok = AllOnes4();
  const __m256d count = TimesCounts4(a, CheckedCountsToDouble4(Load4(m), ok), ok);
  if (!AllFour(ok)) return false;
  v = _mm256_mul_pd(Tenthousandths4(count), FloatsToDouble4(factor));
  return true;
}

}  // namespace

int WeightedLinesToFixed(FixedDecimal a, const FixedDecimal* m, const float* factor, FixedDecimal* out, int count) {
  const __m256d ad = _mm256_set1_pd(static_cast<double>(a.Raw()));
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    __m256d v;
    // Nothing of this four is stored yet and k still points at its first line, so the plain loop
    // can resume exactly there.
    if (!Weighted(ad, m + k, factor + k, v)) break;
    const __m256d s = _mm256_mul_pd(v, _mm256_set1_pd(10000.0));
    if (!AllFourBelow(s, kLaneLimit)) break;
    Store4(out + k, RoundScaled4(s));
  }
  return k;
}

int WeightedLinesToFloat(FixedDecimal a, const FixedDecimal* m, const float* factor, float* out, int count) {
  const __m256d ad = _mm256_set1_pd(static_cast<double>(a.Raw()));
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    __m256d v;
    if (!Weighted(ad, m + k, factor + k, v)) break;
    // No limit check is needed as above, because the result stays floating point and is not
    // rounded to a count.
    _mm_storeu_ps(out + k, _mm256_cvtpd_ps(v));
  }
  return k;
}

int RunningMeanLines(const FixedDecimal* value, FixedDecimal* mean, double divisor, int count) {
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m256i before = Load4(mean + k);
    __m256d ok = AllOnes4();
    const __m256d difference = CheckedCountsToDouble4(_mm256_sub_epi64(Load4(value + k), before), ok);
    const __m256i step = DividedCounts4(difference, divisor, ok);
    // One test covers both the difference and the division. It must come before the store: a mean
    // already moved would be moved again by the plain loop.
    if (!AllFour(ok)) break;
    Store4(mean + k, _mm256_add_epi64(before, step));
  }
  return k;
}

}  // namespace velqor::avx2
