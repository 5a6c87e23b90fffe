// The smoothing chains' lane plan (chain_plan.h) four lanes wide, each step as in the
// eight-lane form (chain_smoothing_avx512.cpp), with the exact conversions below 2^51 in
// place of AVX-512's and their range checked.
#include <cmath>

#include "analysis/chain_plan.h"
#include "analysis/lane_kernels.h"
#include "analysis/lanes_avx2.h"

#pragma GCC target("avx2,fma")

namespace velqor::avx2 {
namespace {

using chain_plan::kMaxSamples;

// The real-number recurrence y(i) = r·y(i − 1) + g(i), i = 0..count − 1 (y(−1) = 0), in
// place over g, four at a time: within the four by two shifted sums (by 1 and 2 samples,
// with r and r²), then the previous four's last y times r^(l + 1) into lane l. Only a
// prediction: its roundings do not matter.
void FirstOrderRecurrence(double* g, int count, double r) {
  const __m256d zero = _mm256_setzero_pd();
  const __m256d r1 = _mm256_set1_pd(r), r2 = _mm256_set1_pd(r * r);
  const __m256d carryPowers = _mm256_setr_pd(r, r * r, r * r * r, r * r * r * r);
  __m256d carry = zero;
  for (int i = 0; i < count; i += 4) {
    __m256d v = _mm256_loadu_pd(g + i);
    v = _mm256_add_pd(v, _mm256_mul_pd(r1, _mm256_blend_pd(_mm256_permute4x64_pd(v, 0x90), zero, 0x1)));  // (0, v0, v1, v2)
    v = _mm256_add_pd(v, _mm256_mul_pd(r2, _mm256_blend_pd(_mm256_permute4x64_pd(v, 0x40), zero, 0x3)));  // (0, 0, v0, v1)
    v = _mm256_add_pd(v, _mm256_mul_pd(carryPowers, carry));
    _mm256_storeu_pd(g + i, v);
    carry = _mm256_permute4x64_pd(v, 0xFF);
  }
}

// Steps 1 and 2 for one channel; false when a value is outside the lanes' range.
bool WorkOutCases(const FixedDecimal* x, int n, FixedDecimal w, double d, chain_plan::Cases& cases) {
  const __m256d wc = _mm256_set1_pd(static_cast<double>(w.Raw()));
  __m256d ok = AllOnes4();
  for (int i = 0; i <= n + 1; ++i)
    if (x[i].Raw() <= -(int64_t{1} << 50) || x[i].Raw() >= (int64_t{1} << 50)) return false;
  // S(i) for i = 1..n at s[i] (exact counts).
  alignas(32) double s[kMaxSamples + 8];
  for (int i = 1; i <= n; i += 4) {
    const __m256d next = TimesCounts4(CountsToDouble4(Load4(x + i + 1)), wc, ok);
    _mm256_storeu_pd(s + i, _mm256_add_pd(CountsToDouble4(Load4(x + i)), next));
  }
  // 1. The predictions p(i), i = 0..n − 1: y(i) = (w/d)·y(i − 1) + S(i)/d from y(0), and
  // t ≈ y·w, rounded to a count (in range: checked).
  alignas(32) double y[kMaxSamples + 8];
  s[0] = 0.0;
  for (int i = 0; i < n; i += 4) _mm256_storeu_pd(y + i, _mm256_mul_pd(_mm256_loadu_pd(s + i), _mm256_set1_pd(1.0 / d)));
  y[0] = static_cast<double>(x[0].Raw());
  const double wd = static_cast<double>(w.Raw()) / 10000.0;
  FirstOrderRecurrence(y, n, wd / d);
  for (int i = 0; i < n; i += 4) {
    const __m256d t = _mm256_sub_pd(_mm256_mul_pd(_mm256_loadu_pd(y + i), _mm256_set1_pd(wd)), _mm256_set1_pd(0.45));
    ok = _mm256_and_pd(ok, Below4(t, kLaneLimit));
    Store4(cases.p + i, RoundScaled4(t));
  }
  // 2. Every sample's y and t for the two cases the prediction leaves.
  for (int i = 1; i <= n; i += 4) {
    const __m256d base = _mm256_add_pd(_mm256_loadu_pd(s + i), CountsToDouble4(Load4(cases.p + i - 1)));
    for (int k = 0; k < 2; ++k) {
      const __m256i y = DividedCounts4(_mm256_add_pd(base, _mm256_set1_pd(k)), d, ok);
      Store4(cases.y[k] + i, y);
      // The product's count is a whole double below 2^39: RoundScaled4 gives it exactly.
      Store4(cases.t[k] + i, RoundScaled4(TimesCounts4(CountsToDouble4(y), wc, ok)));
    }
  }
  cases.t0 = Times(w, x[0]).Raw();
  return AllFour(ok);
}

bool WorkOutFloatCases(const float* x, int n, chain_plan::FloatCases& cases) {
  if (!std::isfinite(x[0]) || !std::isfinite(x[n + 1])) return false;
  const __m256d weight = _mm256_set1_pd(0.3), divisor = _mm256_set1_pd(1.6);
  // The predictions: y(i) = (0.3/1.6)·y(i − 1) + (x(i) + 0.3·x(i + 1))/1.6 from y(0).
  alignas(32) double y[kMaxSamples + 8];
  __m256d finite = AllOnes4();
  for (int i = 1; i <= n; i += 4) {
    const __m256d here = FloatsToDouble4(x + i);
    finite = _mm256_and_pd(finite, Below4(here, HUGE_VAL));
    const __m256d after = FloatsToDouble4(x + i + 1);
    _mm256_storeu_pd(y + i, _mm256_div_pd(_mm256_add_pd(here, _mm256_mul_pd(weight, after)), divisor));
  }
  if (!AllFour(finite)) return false;
  y[0] = static_cast<double>(x[0]);
  FirstOrderRecurrence(y, n, 0.3 / 1.6);
  for (int i = 0; i < n; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cases.p + i), _mm_castps_si128(_mm256_cvtpd_ps(_mm256_loadu_pd(y + i))));
  for (int i = 1; i <= n; i += 4) {
    const __m128i predicted = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cases.p + i - 1));
    const __m256d here = FloatsToDouble4(x + i);
    const __m256d after = FloatsToDouble4(x + i + 1);
    for (int k = 0; k < 3; ++k) {
      const __m128 before = _mm_castsi128_ps(_mm_add_epi32(predicted, _mm_set1_epi32(k - 1)));
      const __m256d a = _mm256_add_pd(here, _mm256_mul_pd(weight, _mm256_cvtps_pd(before)));
      const __m256d sum = _mm256_add_pd(a, _mm256_mul_pd(weight, after));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cases.y[k] + i), _mm_castps_si128(_mm256_cvtpd_ps(_mm256_div_pd(sum, divisor))));
    }
  }
  return true;
}

}  // namespace

void SmoothChains(FixedDecimal* a, FixedDecimal* b, int n, FixedDecimal w, double d, int& doneA, int& doneB) {
  doneA = doneB = 1;
  if (n % 4 != 0 || n > kMaxSamples) return;
  chain_plan::Cases ca, cb;
  if (!WorkOutCases(a, n, w, d, ca) || !WorkOutCases(b, n, w, d, cb)) return;
  chain_plan::FollowChains(ca, cb, a, b, n, doneA, doneB);
}

void SmoothFloatChains(float* a, float* b, int n, int& doneA, int& doneB) {
  doneA = doneB = 1;
  if (n % 4 != 0 || n > kMaxSamples) return;
  chain_plan::FloatCases ca, cb;
  if (!WorkOutFloatCases(a, n, ca) || !WorkOutFloatCases(b, n, cb)) return;
  chain_plan::FollowFloatChains(ca, cb, a, b, n, doneA, doneB);
}

}  // namespace velqor::avx2
