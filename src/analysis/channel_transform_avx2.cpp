// The magnitudes' two passes four lines at a time, each lane doing the two-lane forms'
// operations in their order with their range checks, and the peak and the rounding down
// in the lanes too (see channel_transform_avx512.cpp for why the rounding down is exact).
#include "analysis/lane_kernels.h"
#include "analysis/lanes_avx2.h"

#pragma GCC target("avx2,fma")

namespace velqor::avx2 {

int Magnitudes(const FixedDecimal* re, const FixedDecimal* im, int lines, FixedDecimal* out, FixedDecimal& peak) {
  const __m256d scale = _mm256_set1_pd(10000.0);
  __m256i top = _mm256_set1_epi64x(peak.Raw());
  int k = 1;
  for (; k + 3 <= lines; k += 4) {
    __m256d root;
    const bool inRange = MagnitudesOfCounts4(re + k, im + k, root);
    const __m256d s = _mm256_mul_pd(root, scale);
    if (!inRange || !AllFourBelow(s, kLaneLimit)) break;
    const __m256i counts = RoundScaled4(s);
    Store4(out + k, counts);
    top = Largest4(top, counts);
  }
  peak = LaneLargest4(top, peak);
  return k;
}

int ScaledLines(FixedDecimal* out, int lines, double m, bool roundDown) {
  const __m256d scale = _mm256_set1_pd(10000.0);
  int k = 1;
  for (; k + 3 <= lines; k += 4) {
    __m256d ok = AllOnes4();
    const __m256d v = CheckedCountsToDouble4(Load4(out + k), ok);
    const __m256d q = _mm256_div_pd(Tenthousandths4(_mm256_mul_pd(v, _mm256_set1_pd(150.0))), _mm256_set1_pd(m));
    const __m256d s = _mm256_mul_pd(q, scale);
    ok = _mm256_and_pd(ok, _mm256_and_pd(Below4(v, 35184372088832.0), Below4(s, 35184372088832.0)));  // 2^45
    if (!AllFour(ok)) break;
    __m256i counts = RoundScaled4(s);
    if (roundDown) {
      const __m256d whole =
          _mm256_round_pd(Tenthousandths4(CountsToDouble4(counts)), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
      counts = RoundScaled4(_mm256_mul_pd(whole, scale));
    }
    Store4(out + k, counts);
  }
  return k;
}

}  // namespace velqor::avx2
