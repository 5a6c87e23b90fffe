// The feedback block's correlation sums and spectrum passes four lanes wide, each lane
// doing the plain form's operations in its order (see feedback_block_avx512.cpp).
#include "analysis/lane_kernels.h"
#include "analysis/lanes_avx2.h"

#pragma GCC target("avx2,fma")

namespace velqor::avx2 {

// n must be a multiple of 4, as there is no loop for a remainder.
bool CorrelationSums(const FixedDecimal* x1, const FixedDecimal* x2, int n, FixedDecimal m1, FixedDecimal m2,
                     FixedDecimal& s12, FixedDecimal& s11, FixedDecimal& s22) {
  __m256i t12 = _mm256_setzero_si256(), t11 = t12, t22 = t12;
  // The range checks of all steps gather in this mask and are tested once after the loop.
  __m256d ok = AllOnes4();
  for (int i = 1; i <= n; i += 4) {
    const __m256d d1 = CheckedCountsToDouble4(_mm256_sub_epi64(Load4(x1 + i), _mm256_set1_epi64x(m1.Raw())), ok);
    const __m256d d2 = CheckedCountsToDouble4(_mm256_sub_epi64(Load4(x2 + i), _mm256_set1_epi64x(m2.Raw())), ok);
    // The products' counts are whole doubles below 2^39: RoundScaled4 gives them exactly.
    t12 = _mm256_add_epi64(t12, RoundScaled4(TimesCounts4(d1, d2, ok)));
    // The counts are added as integers, so splitting them over lanes cannot change the total.
    t11 = _mm256_add_epi64(t11, RoundScaled4(TimesCounts4(d1, d1, ok)));
    t22 = _mm256_add_epi64(t22, RoundScaled4(TimesCounts4(d2, d2, ok)));
  }
  // The outputs are still untouched here, which lets the caller start over with the plain form.
  if (!AllFour(ok)) return false;
  s12 = FixedDecimal::FromRaw(LaneTotal4(t12));
  s11 = FixedDecimal::FromRaw(LaneTotal4(t11));
  s22 = FixedDecimal::FromRaw(LaneTotal4(t22));
  return true;
}

int FeedbackMagnitudes(const FixedDecimal* re, const FixedDecimal* im, float* a, int lines, FixedDecimal& peak) {
  const __m256d scale = _mm256_set1_pd(10000.0);
  __m256i top = _mm256_set1_epi64x(peak.Raw());
  int k = 1;
  for (; k + 3 <= lines; k += 4) {
    __m256d magnitude;
    const bool inRange = MagnitudesOfCounts4(re + k, im + k, magnitude);
    const __m128 root = _mm256_cvtpd_ps(magnitude);
    const __m256d v = _mm256_mul_pd(_mm256_cvtps_pd(root), scale);
    // Leaving before the store keeps this group out of both `a` and the peak, and the caller's
    // plain loop takes it up from k.
    if (!inRange || !AllFourBelow(v, kLaneLimit)) break;
    _mm_storeu_ps(a + k, root);
    top = Largest4(top, RoundScaled4(v));
  }
  peak = LaneLargest4(top, peak);
  return k;
}

int FeedbackLines(float* a, const float* factors, double m, double d, FixedDecimal* out, int lines) {
  int k = 1;
  for (; k + 3 <= lines; k += 4) {
    const __m256d scaled = _mm256_div_pd(_mm256_mul_pd(FloatsToDouble4(a + k), _mm256_set1_pd(150.0)), _mm256_set1_pd(m));
    // The plain form stores the scaled line as a float before weighting it, so the lanes round at
    // the same point.
    const __m128 rounded = _mm256_cvtpd_ps(scaled);
    const __m256d weight = _mm256_mul_pd(_mm256_set1_pd(d), FloatsToDouble4(factors + k));
    const __m256d v = _mm256_mul_pd(_mm256_mul_pd(weight, _mm256_cvtps_pd(rounded)), _mm256_set1_pd(10000.0));
    // The test has to precede the store: the plain loop scales a[k] again from k on, and a stored
    // group would be multiplied by 150 / m twice.
    if (!AllFourBelow(v, kLaneLimit)) break;
    _mm_storeu_ps(a + k, rounded);
    Store4(out + k, RoundScaled4(v));
  }
  return k;
}

}  // namespace velqor::avx2
