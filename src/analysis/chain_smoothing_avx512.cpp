// The smoothing chains' lane plan (chain_plan.h) eight lanes wide.
#include <cmath>

#include "analysis/chain_plan.h"
#include "analysis/lane_kernels.h"
#include "analysis/lanes_avx512.h"

#pragma GCC target("avx512f,avx512dq")

namespace velqor::avx512 {
namespace {

using chain_plan::kMaxSamples;

// The real-number recurrence y(i) = r·y(i − 1) + g(i), i = 0..count − 1 (y(−1) = 0), in
// place over g, eight at a time: within the eight by three shifted sums (by 1, 2 and 4
// samples, with r, r² and r⁴), then the previous eight's last y times r^(l + 1) into lane
// l. Only a prediction: its roundings do not matter.
void FirstOrderRecurrence(double* g, int count, double r) {
  const __m512d zero = _mm512_setzero_pd();
  const __m512d r1 = _mm512_set1_pd(r), r2 = _mm512_set1_pd(r * r), r4 = _mm512_set1_pd(r * r * r * r);
  double powers[8];
  powers[0] = r;
  for (int l = 1; l < 8; ++l) powers[l] = powers[l - 1] * r;
  const __m512d carryPowers = _mm512_loadu_pd(powers);
  const __m512i last = _mm512_set1_epi64(7);
  __m512d carry = zero;
  for (int i = 0; i < count; i += 8) {
    __m512d v = _mm512_loadu_pd(g + i);
    v = _mm512_add_pd(v, _mm512_mul_pd(r1, _mm512_castsi512_pd(_mm512_maskz_alignr_epi64(0xFF, _mm512_castpd_si512(v), _mm512_castpd_si512(zero), 7))));
    v = _mm512_add_pd(v, _mm512_mul_pd(r2, _mm512_castsi512_pd(_mm512_maskz_alignr_epi64(0xFF, _mm512_castpd_si512(v), _mm512_castpd_si512(zero), 6))));
    v = _mm512_add_pd(v, _mm512_mul_pd(r4, _mm512_castsi512_pd(_mm512_maskz_alignr_epi64(0xFF, _mm512_castpd_si512(v), _mm512_castpd_si512(zero), 4))));
    v = _mm512_add_pd(v, _mm512_mul_pd(carryPowers, carry));
    _mm512_storeu_pd(g + i, v);
    carry = _mm512_maskz_permutexvar_pd(0xFF, last, v);
  }
}

inline __m512d Load(const int64_t* p) { return _mm512_cvtepi64_pd(_mm512_loadu_si512(p)); }
inline void Store(int64_t* p, __m512d v) { _mm512_storeu_si512(p, _mm512_cvtpd_epi64(v)); }

// Steps 1 and 2 for one channel; false when a value is outside the lanes' range.
bool WorkOutCases(const FixedDecimal* x, int n, FixedDecimal w, double d, chain_plan::Cases& cases) {
  const double wc = static_cast<double>(w.Raw());
  __mmask8 ok = 0xFF;
  // Counts: x(i) at xs[i], i = 0..n + 1.
  alignas(64) int64_t xs[kMaxSamples + 16];
  for (int i = 0; i <= n + 1; ++i) {
    xs[i] = x[i].Raw();
    if (xs[i] <= -(int64_t{1} << 50) || xs[i] >= (int64_t{1} << 50)) return false;
  }
  // S(i) for i = 1..n at s[i] (exact counts).
  alignas(64) double s[kMaxSamples + 16];
  for (int i = 1; i <= n; i += 8) {
    const __m512d next = TimesCounts8(_mm512_cvtepi64_pd(_mm512_loadu_si512(xs + i + 1)), _mm512_set1_pd(wc), ok);
    _mm512_storeu_pd(s + i, _mm512_add_pd(_mm512_cvtepi64_pd(_mm512_loadu_si512(xs + i)), next));
  }
  // 1. The predictions p(i), i = 0..n − 1: y(i) = (w/d)·y(i − 1) + S(i)/d from y(0), and
  // t ≈ y·w.
  alignas(64) double y[kMaxSamples + 8];
  s[0] = 0.0;
  for (int i = 0; i < n; i += 8) _mm512_storeu_pd(y + i, _mm512_mul_pd(_mm512_loadu_pd(s + i), _mm512_set1_pd(1.0 / d)));
  y[0] = static_cast<double>(x[0].Raw());
  FirstOrderRecurrence(y, n, wc / 10000.0 / d);
  for (int i = 0; i < n; i += 8) {
    const __m512d t = _mm512_sub_pd(_mm512_mul_pd(_mm512_loadu_pd(y + i), _mm512_set1_pd(wc / 10000.0)), _mm512_set1_pd(0.45));
    _mm512_storeu_si512(cases.p + i, _mm512_cvtpd_epi64(t));
  }
  // 2. Every sample's y and t for the two cases the prediction leaves.
  for (int i = 1; i <= n; i += 8) {
    const __m512d base = _mm512_add_pd(_mm512_loadu_pd(s + i), Load(cases.p + i - 1));
    for (int k = 0; k < 2; ++k) {
      const __m512d y = _mm512_cvtepi64_pd(DividedCounts8(_mm512_add_pd(base, _mm512_set1_pd(k)), d, ok));
      Store(cases.y[k] + i, y);
      Store(cases.t[k] + i, TimesCounts8(y, _mm512_set1_pd(wc), ok));
    }
  }
  cases.t0 = Times(w, x[0]).Raw();
  return ok == 0xFF;
}

bool WorkOutFloatCases(const float* x, int n, chain_plan::FloatCases& cases) {
  if (!std::isfinite(x[0]) || !std::isfinite(x[n + 1])) return false;
  const __m512d weight = _mm512_set1_pd(0.3), divisor = _mm512_set1_pd(1.6);
  // The predictions: y(i) = (0.3/1.6)·y(i − 1) + (x(i) + 0.3·x(i + 1))/1.6 from y(0).
  alignas(64) double y[kMaxSamples + 16];
  __mmask8 finite = 0xFF;
  for (int i = 1; i <= n; i += 8) {
    const __m512d here = FloatsToDouble8(x + i);
    finite &= _mm512_cmp_pd_mask(_mm512_abs_pd(here), _mm512_set1_pd(HUGE_VAL), _CMP_LT_OQ);
    const __m512d after = FloatsToDouble8(x + i + 1);
    _mm512_storeu_pd(y + i, _mm512_div_pd(_mm512_add_pd(here, _mm512_mul_pd(weight, after)), divisor));
  }
  if (finite != 0xFF) return false;
  y[0] = static_cast<double>(x[0]);
  FirstOrderRecurrence(y, n, 0.3 / 1.6);
  for (int i = 0; i < n; i += 8)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(cases.p + i), _mm256_castps_si256(DoubleToFloats8(_mm512_loadu_pd(y + i))));
  for (int i = 1; i <= n; i += 8) {
    const __m256i predicted = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cases.p + i - 1));
    const __m512d here = FloatsToDouble8(x + i);
    const __m512d after = FloatsToDouble8(x + i + 1);
    for (int k = 0; k < 3; ++k) {
      const __m256 before = _mm256_castsi256_ps(_mm256_add_epi32(predicted, _mm256_set1_epi32(k - 1)));
      const __m512d a = _mm512_add_pd(here, _mm512_mul_pd(weight, _mm512_maskz_cvtps_pd(0xFF, before)));
      const __m512d sum = _mm512_add_pd(a, _mm512_mul_pd(weight, after));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(cases.y[k] + i),
                          _mm256_castps_si256(DoubleToFloats8(_mm512_div_pd(sum, divisor))));
    }
  }
  return true;
}

}  // namespace

void SmoothChains(FixedDecimal* a, FixedDecimal* b, int n, FixedDecimal w, double d, int& doneA, int& doneB) {
  doneA = doneB = 1;
  if (n % 8 != 0 || n > kMaxSamples) return;
  chain_plan::Cases ca, cb;
  if (!WorkOutCases(a, n, w, d, ca) || !WorkOutCases(b, n, w, d, cb)) return;
  chain_plan::FollowChains(ca, cb, a, b, n, doneA, doneB);
}

void SmoothFloatChains(float* a, float* b, int n, int& doneA, int& doneB) {
  doneA = doneB = 1;
  if (n % 8 != 0 || n > kMaxSamples) return;
  chain_plan::FloatCases ca, cb;
  if (!WorkOutFloatCases(a, n, ca) || !WorkOutFloatCases(b, n, cb)) return;
  chain_plan::FollowFloatChains(ca, cb, a, b, n, doneA, doneB);
}

}  // namespace velqor::avx512
