#include "analysis/chain_smoothing.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "analysis/fixed_math.h"

namespace velqor {

// The lane form. The chain is y(i) = Divided(S(i) + t(i − 1), d) with S(i) = x(i) +
// Times(w, x(i + 1)) (known from the start) and t(i) = Times(w, y(i)), t(0) from x(0).
// Only t(i − 1) ties a sample to the one before, and it is a whole count close to what
// the same recurrence in real numbers gives. So:
//  1. the same recurrence in real numbers (in double, a first-order scan in the lanes)
//     gives each t(i) as a real number u, and p(i) = round(u − 0.45);
//  2. for every sample at once, y and t are worked out for t(i − 1) = p(i − 1) and
//     p(i − 1) + 1, in the lanes, with the same operations and roundings as Divided and
//     Times (see below);
//  3. one pass along the chain picks, from the t it has, the worked-out y and t.
// Step 3 follows the real chain exactly; the prediction only decides which two cases are
// worked out. The chain's y strays from the real-number one by its roundings: half a
// count in y and half a count in t (which enters y divided by d) a step, shrunk by w / d
// (1/12 or 3/16) a step after, so about a count at most; w·y then lies within 0.3 (plus
// the double's own tiny error) of u, and the chain's t, its rounding, is round(u − 0.45)
// or the next count. Where it is neither, the pass stops there and the caller goes on
// with the scalar form from that sample.
//
// Divided(v, d) in the lanes is DividedCounts8, Times(w, y) is TimesCounts8; their counts
// as doubles are exact.
#if defined(VELQOR_WIDE_LANES)
namespace {

constexpr int kMaxSamples = 256;

// The real-number recurrence y(i) = r·y(i − 1) + g(i), i = 0..count − 1 (y(−1) = 0), in
// place over g, eight at a time: within the eight by three shifted sums (by 1, 2 and 4
// samples, with r, r² and r⁴), then the previous eight's last y times r^(l + 1) into lane
// l. Only a prediction: its roundings do not matter.
VELQOR_EIGHT_LANES void FirstOrderRecurrence(double* g, int count, double r) {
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

VELQOR_EIGHT_LANES inline __m512d Load(const int64_t* p) { return _mm512_cvtepi64_pd(_mm512_loadu_si512(p)); }
VELQOR_EIGHT_LANES inline void Store(int64_t* p, __m512d v) { _mm512_storeu_si512(p, _mm512_cvtpd_epi64(v)); }

// What steps 1 and 2 work out for one channel, by sample.
struct ChainCases {
  alignas(64) int64_t p[kMaxSamples + 8];
  alignas(64) int64_t y[2][kMaxSamples + 8];
  alignas(64) int64_t t[2][kMaxSamples + 8];
  int64_t t0;
};

// Steps 1 and 2 for one channel; false when a value is outside the lanes' range.
VELQOR_EIGHT_LANES bool WorkOutCases(const FixedDecimal* x, int n, FixedDecimal w, double d, ChainCases& cases) {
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

// One step of step 3: the case the chain's t(i − 1) falls in, chosen without a branch
// (both cases' values are loaded before t is known); false when it is neither.
inline bool Follow(const ChainCases& c, int i, int64_t& t, FixedDecimal* x) {
  const int64_t p = c.p[i - 1];
  const int64_t second = -static_cast<int64_t>(t != p);  // all ones for the second case: a mask, not a branch
  const int64_t y = c.y[0][i] ^ ((c.y[0][i] ^ c.y[1][i]) & second);
  const int64_t next = c.t[0][i] ^ ((c.t[0][i] ^ c.t[1][i]) & second);
  if (static_cast<uint64_t>(t - p) > 1) return false;
  x[i] = FixedDecimal::FromRaw(y);
  t = next;
  return true;
}

// Smooths a[1..] and b[1..] as far as it can and answers, for each, the first sample it
// left (n + 1 when all are done, 1 when none); the caller smooths the rest.
void SmoothAheadEight(FixedDecimal* a, FixedDecimal* b, int n, FixedDecimal w, double d, int& doneA, int& doneB) {
  doneA = doneB = 1;
  if (n % 8 != 0 || n > kMaxSamples) return;
  ChainCases ca, cb;
  if (!WorkOutCases(a, n, w, d, ca) || !WorkOutCases(b, n, w, d, cb)) return;
  // 3. Along both chains side by side, so that the processor overlaps them; a chain
  // whose t is none of its cases stops there.
  int64_t ta = ca.t0, tb = cb.t0;
  doneA = doneB = n + 1;
  for (int i = 1; i <= n; ++i) {
    if (doneA > n && !Follow(ca, i, ta, a)) doneA = i;
    if (doneB > n && !Follow(cb, i, tb, b)) doneB = i;
  }
}

}  // namespace
#else
namespace {
void SmoothAheadEight(FixedDecimal*, FixedDecimal*, int, FixedDecimal, double, int& doneA, int& doneB) {
  doneA = doneB = 1;
}
}  // namespace
#endif

namespace {

float Smoothed(float before, float here, float after) {
  return static_cast<float>((static_cast<double>(here) + 0.3 * static_cast<double>(before) +
                             0.3 * static_cast<double>(after)) / 1.6);
}

}  // namespace

// The float chain's lane form follows the same plan as the one above, with floats for
// counts: the real-number recurrence (shrinking by 0.3 / 1.6 a step) predicts each sample
// as the float p(i) nearest to it; every sample is worked out for s(i − 1) = p(i − 1) and
// the floats next to it on either side, each lane doing Smoothed's operations in its
// order on the same doubles; the pass along the chain picks by the float it has. Each
// step's rounding to float strays by half a float step, shrunk by 3/16 a step after, so
// the chain stays within 0.62 of a step of the real recurrence, and within 1.12 of p: the
// next float on either side at most. Where a float is not among the three (a step of a
// different size across a power of two), the pass stops and the scalar form goes on.
#if defined(VELQOR_WIDE_LANES)
namespace {

struct FloatChainCases {
  alignas(64) int32_t p[kMaxSamples + 8];     // the predicted floats' bits
  alignas(64) int32_t y[3][kMaxSamples + 8];  // the smoothed floats' bits, by case
};

VELQOR_EIGHT_LANES bool WorkOutFloatCases(const float* x, int n, FloatChainCases& cases) {
  if (!std::isfinite(x[0]) || !std::isfinite(x[n + 1])) return false;
  const __m512d weight = _mm512_set1_pd(0.3), divisor = _mm512_set1_pd(1.6);
  // The predictions: y(i) = (0.3/1.6)·y(i − 1) + (x(i) + 0.3·x(i + 1))/1.6 from y(0).
  alignas(64) double y[kMaxSamples + 16];
  __mmask8 finite = 0xFF;
  for (int i = 1; i <= n; i += 8) {
    const __m512d here = _mm512_maskz_cvtps_pd(0xFF, _mm256_loadu_ps(x + i));
    finite &= _mm512_cmp_pd_mask(_mm512_abs_pd(here), _mm512_set1_pd(HUGE_VAL), _CMP_LT_OQ);
    const __m512d after = _mm512_maskz_cvtps_pd(0xFF, _mm256_loadu_ps(x + i + 1));
    _mm512_storeu_pd(y + i, _mm512_div_pd(_mm512_add_pd(here, _mm512_mul_pd(weight, after)), divisor));
  }
  if (finite != 0xFF) return false;
  y[0] = static_cast<double>(x[0]);
  FirstOrderRecurrence(y, n, 0.3 / 1.6);
  for (int i = 0; i < n; i += 8)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(cases.p + i),
                        _mm256_castps_si256(_mm512_maskz_cvtpd_ps(0xFF, _mm512_loadu_pd(y + i))));
  for (int i = 1; i <= n; i += 8) {
    const __m256i predicted = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cases.p + i - 1));
    const __m512d here = _mm512_maskz_cvtps_pd(0xFF, _mm256_loadu_ps(x + i));
    const __m512d after = _mm512_maskz_cvtps_pd(0xFF, _mm256_loadu_ps(x + i + 1));
    for (int k = 0; k < 3; ++k) {
      const __m256 before = _mm256_castsi256_ps(_mm256_add_epi32(predicted, _mm256_set1_epi32(k - 1)));
      const __m512d a = _mm512_add_pd(here, _mm512_mul_pd(weight, _mm512_maskz_cvtps_pd(0xFF, before)));
      const __m512d sum = _mm512_add_pd(a, _mm512_mul_pd(weight, after));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(cases.y[k] + i),
                          _mm256_castps_si256(_mm512_maskz_cvtpd_ps(0xFF, _mm512_div_pd(sum, divisor))));
    }
  }
  return true;
}

// One step along a float chain: the case its float falls in, chosen with masks.
inline bool FollowFloat(const FloatChainCases& c, int i, int32_t& bits, float* x) {
  const int64_t k = static_cast<int64_t>(bits) - c.p[i - 1];  // −1, 0 or 1
  const int32_t first = -static_cast<int32_t>(k < 0), last = -static_cast<int32_t>(k > 0);
  const int32_t middle = c.y[1][i];
  const int32_t y = middle ^ ((middle ^ c.y[0][i]) & first) ^ ((middle ^ c.y[2][i]) & last);
  if (static_cast<uint64_t>(k + 1) > 2) return false;
  std::memcpy(x + i, &y, sizeof y);
  bits = y;
  return true;
}

void SmoothFloatsAheadEight(float* a, float* b, int n, int& doneA, int& doneB) {
  doneA = doneB = 1;
  if (n % 8 != 0 || n > kMaxSamples) return;
  FloatChainCases ca, cb;
  if (!WorkOutFloatCases(a, n, ca) || !WorkOutFloatCases(b, n, cb)) return;
  int32_t ta, tb;
  std::memcpy(&ta, a, sizeof ta);
  std::memcpy(&tb, b, sizeof tb);
  doneA = doneB = n + 1;
  for (int i = 1; i <= n; ++i) {
    if (doneA > n && !FollowFloat(ca, i, ta, a)) doneA = i;
    if (doneB > n && !FollowFloat(cb, i, tb, b)) doneB = i;
  }
}

}  // namespace
#else
namespace {
void SmoothFloatsAheadEight(float*, float*, int, int& doneA, int& doneB) { doneA = doneB = 1; }
}  // namespace
#endif

void SmoothFloatChannels(float* a, float* b, int n) {
  int doneA = 1, doneB = 1;
  if (LanesInUse() == 8) SmoothFloatsAheadEight(a, b, n, doneA, doneB);
  // The two chains side by side, so that the processor can overlap them.
  int i = doneA < doneB ? doneA : doneB;
  for (; i <= n; ++i) {
    if (i >= doneA) a[i] = Smoothed(a[i - 1], a[i], a[i + 1]);
    if (i >= doneB) b[i] = Smoothed(b[i - 1], b[i], b[i + 1]);
  }
}

template <int64_t num, int64_t den>
void SmoothChannels(FixedDecimal* a, FixedDecimal* b, int n, FixedDecimal w, double d) {
  int doneA = 1, doneB = 1;
  if (LanesInUse() == 8) SmoothAheadEight(a, b, n, w, d, doneA, doneB);
  // The two chains side by side, so that the processor can overlap them.
  for (int i = doneA < doneB ? doneA : doneB; i <= n; ++i) {
    if (i >= doneA) a[i] = DividedByRatio<num, den>(a[i] + Times(w, a[i + 1]) + Times(w, a[i - 1]), d);
    if (i >= doneB) b[i] = DividedByRatio<num, den>(b[i] + Times(w, b[i + 1]) + Times(w, b[i - 1]), d);
  }
}

template void SmoothChannels<6, 5>(FixedDecimal*, FixedDecimal*, int, FixedDecimal, double);
template void SmoothChannels<8, 5>(FixedDecimal*, FixedDecimal*, int, FixedDecimal, double);

}  // namespace velqor
