// The magnitudes' two passes eight lines at a time, each lane doing the two-lane forms'
// operations in their order with their range checks, and the peak and the rounding down
// in the lanes too.
#include "analysis/lane_kernels.h"
#include "analysis/lanes_avx512.h"

#pragma GCC target("avx512f,avx512dq")

namespace velqor::avx512 {

int Magnitudes(const FixedDecimal* re, const FixedDecimal* im, int lines, FixedDecimal* out, FixedDecimal& peak) {
  const __m512d scale = _mm512_set1_pd(10000.0);
  __m512i top = _mm512_set1_epi64(peak.Raw());
  int k = 1;
  for (; k + 7 <= lines; k += 8) {
    __m512d root;
    const bool inRange = MagnitudesOfCounts8(re + k, im + k, root);
    const __m512d s = _mm512_mul_pd(root, scale);
    if (!inRange || !AllEightBelow(s, kLaneLimit)) break;
    const __m512i counts = RoundScaled8(s);
    Store8(out + k, counts);
    top = _mm512_maskz_max_epi64(0xFF, top, counts);
  }
  peak = LaneLargest8(top, peak);
  return k;
}

// Rounding down to whole units: below 2^45 the quotient of a count by 10000 is within
// 2^-20 of the exact one, and an exact quotient that is not whole lies at least 10^-4
// below the next whole, so the floor of the double is the count's Floor(); the whole
// number times 10000 is exact in double.
int ScaledLines(FixedDecimal* out, int lines, double m, bool roundDown) {
  const __m512d scale = _mm512_set1_pd(10000.0);
  int k = 1;
  for (; k + 7 <= lines; k += 8) {
    const __m512d v = CountsToDouble8(Load8(out + k));
    const __m512d q = _mm512_div_pd(_mm512_div_pd(_mm512_mul_pd(v, _mm512_set1_pd(150.0)), scale), _mm512_set1_pd(m));
    const __m512d s = _mm512_mul_pd(q, scale);
    if (!AllEightBelow(v, 35184372088832.0) || !AllEightBelow(s, 35184372088832.0)) break;  // 2^45, as ScaledPair
    __m512i counts = RoundScaled8(s);
    if (roundDown) {
      const __m512d whole = _mm512_maskz_roundscale_pd(0xFF, _mm512_div_pd(CountsToDouble8(counts), scale),
                                                       _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
      counts = _mm512_cvtpd_epi64(_mm512_mul_pd(whole, scale));
    }
    Store8(out + k, counts);
  }
  return k;
}

}  // namespace velqor::avx512
