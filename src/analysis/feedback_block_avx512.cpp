// The feedback block's correlation sums and spectrum passes eight lanes wide, each lane
// doing the plain form's operations in its order.
#include "analysis/lane_kernels.h"
#include "analysis/lanes_avx512.h"

#pragma GCC target("avx512f,avx512dq")

namespace velqor::avx512 {

// The differences from the means are exact counts, their doubles exact below 2^51
// (checked), the products Times's (TimesCounts8), and sums of counts are the same in any
// order.
bool CorrelationSums(const FixedDecimal* x1, const FixedDecimal* x2, int n, FixedDecimal m1, FixedDecimal m2,
                     FixedDecimal& s12, FixedDecimal& s11, FixedDecimal& s22) {
  __m512i t12 = _mm512_setzero_si512(), t11 = t12, t22 = t12;
  __mmask8 ok = 0xFF;
  for (int i = 1; i <= n; i += 8) {
    const __m512d d1 = CountsToDouble8(_mm512_sub_epi64(Load8(x1 + i), _mm512_set1_epi64(m1.Raw())));
    const __m512d d2 = CountsToDouble8(_mm512_sub_epi64(Load8(x2 + i), _mm512_set1_epi64(m2.Raw())));
    ok &= _mm512_cmp_pd_mask(_mm512_abs_pd(d1), _mm512_set1_pd(kLaneLimit), _CMP_LT_OQ);
    ok &= _mm512_cmp_pd_mask(_mm512_abs_pd(d2), _mm512_set1_pd(kLaneLimit), _CMP_LT_OQ);
    t12 = _mm512_add_epi64(t12, _mm512_cvtpd_epi64(TimesCounts8(d1, d2, ok)));
    t11 = _mm512_add_epi64(t11, _mm512_cvtpd_epi64(TimesCounts8(d1, d1, ok)));
    t22 = _mm512_add_epi64(t22, _mm512_cvtpd_epi64(TimesCounts8(d2, d2, ok)));
  }
  if (ok != 0xFF) return false;
  s12 = FixedDecimal::FromRaw(LaneTotal8(t12));
  s11 = FixedDecimal::FromRaw(LaneTotal8(t11));
  s22 = FixedDecimal::FromRaw(LaneTotal8(t22));
  return true;
}

// The counts' doubles (exact below 2^51, checked) / 10000, √(r² + i²) rounded to float,
// its ToFixed (below 2^51, checked) for the peak.
int FeedbackMagnitudes(const FixedDecimal* re, const FixedDecimal* im, float* a, int lines, FixedDecimal& peak) {
  const __m512d scale = _mm512_set1_pd(10000.0);
  __m512i top = _mm512_set1_epi64(peak.Raw());
  int k = 1;
  for (; k + 7 <= lines; k += 8) {
    __m512d magnitude;
    const bool inRange = MagnitudesOfCounts8(re + k, im + k, magnitude);
    const __m256 root = DoubleToFloats8(magnitude);
    const __m512d v = _mm512_mul_pd(_mm512_maskz_cvtps_pd(0xFF, root), scale);
    if (!inRange || !AllEightBelow(v, kLaneLimit)) break;
    _mm256_storeu_ps(a + k, root);
    top = _mm512_maskz_max_epi64(0xFF, top, RoundScaled8(v));
  }
  peak = LaneLargest8(top, peak);
  return k;
}

// a × 150 / m rounded to float, and ToFixed of (d × factor) × a.
int FeedbackLines(float* a, const float* factors, double m, double d, FixedDecimal* out, int lines) {
  int k = 1;
  for (; k + 7 <= lines; k += 8) {
    const __m512d scaled = _mm512_div_pd(_mm512_mul_pd(FloatsToDouble8(a + k), _mm512_set1_pd(150.0)), _mm512_set1_pd(m));
    const __m256 rounded = DoubleToFloats8(scaled);
    const __m512d weight = _mm512_mul_pd(_mm512_set1_pd(d), FloatsToDouble8(factors + k));
    const __m512d v = _mm512_mul_pd(_mm512_mul_pd(weight, _mm512_maskz_cvtps_pd(0xFF, rounded)), _mm512_set1_pd(10000.0));
    if (!AllEightBelow(v, kLaneLimit)) break;
    _mm256_storeu_ps(a + k, rounded);
    Store8(out + k, RoundScaled8(v));
  }
  return k;
}

}  // namespace velqor::avx512
