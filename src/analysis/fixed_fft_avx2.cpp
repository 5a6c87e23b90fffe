// The transform's lane forms four lanes wide: whole stages of four butterflies at a time,
// the range test of the lane forms and the inverse's scaling. Each lane does the two-lane
// form's operations in its order (see fixed_fft.cpp).
#include <utility>

#include "analysis/fixed_fft_range.h"
#include "analysis/lane_kernels.h"
#include "analysis/lanes_avx2.h"
#include "common/instrument.h"

#pragma GCC target("avx2,fma")

namespace velqor::avx2 {
namespace {

// The stages work on the counts as doubles: every count the lane forms meet lies below
// 2^50 (see FitsTheLanes in fixed_fft.cpp), where a double holds it exactly and the sums
// and differences of two are exact too, so the integer sums are the doubles' sums, and
// the rounding to a whole number (halves to even, as RoundScaled) can stay a double. Only
// the first and last stages convert. Line k is at index k − 1 of the doubles.
constexpr int kMaxLines = instrument::kLongestTransform;

// The twiddled values of four butterflies, each lane doing TwiddledPair's operations in
// its order: xr·ur + xi·(−ui) and xr·ui + xi·ur of the values / 10000, times 10000,
// rounded to whole numbers.
struct LaneQuad {
  __m256d re, im;
};

inline LaneQuad TwiddledQuad(__m256d xr, __m256d xi, __m256d ur, __m256d ui, __m256d negUi) {
  const __m256d scale = _mm256_set1_pd(10000.0);
  const __m256d r = Tenthousandths4(xr);
  const __m256d i = Tenthousandths4(xi);
  const __m256d tr = _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(r, ur), _mm256_mul_pd(i, negUi)), scale);
  const __m256d ti = _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(r, ui), _mm256_mul_pd(i, ur)), scale);
  return {_mm256_round_pd(tr, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC),
          _mm256_round_pd(ti, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC)};
}

// Four twiddles next to each other in the table, with −ui.
struct TwiddleQuad {
  __m256d ur, ui, negUi;
};

inline TwiddleQuad LoadTwiddles(const double* ur, const double* ui) {
  const __m256d u = _mm256_loadu_pd(ui);
  return {_mm256_loadu_pd(ur), u, _mm256_xor_pd(u, _mm256_set1_pd(-0.0))};
}

// The butterflies of lines a..a + 3 with their four twiddles.
inline void NeighbourButterflies(double* re, double* im, int a, int le2, const TwiddleQuad& w) {
  const LaneQuad t = TwiddledQuad(_mm256_load_pd(re + a + le2), _mm256_load_pd(im + a + le2), w.ur, w.ui, w.negUi);
  const __m256d ar = _mm256_load_pd(re + a), ai = _mm256_load_pd(im + a);
  _mm256_store_pd(re + a + le2, _mm256_sub_pd(ar, t.re));
  _mm256_store_pd(im + a + le2, _mm256_sub_pd(ai, t.im));
  _mm256_store_pd(re + a, _mm256_add_pd(ar, t.re));
  _mm256_store_pd(im + a, _mm256_add_pd(ai, t.im));
}

// A stage with le2 ≥ 4 (a multiple of four); twiddle j of the stage is ur[le2 − 2 + j].
// Each four twiddles serve every block of the stage before the next four are loaded.
void LaneStage(double* re, double* im, int n, int le2, const double* ur, const double* ui) {
  ur += le2 - 1;
  ui += le2 - 1;
  for (int j = 0; j < le2; j += 4) {
    const TwiddleQuad w = LoadTwiddles(ur + j, ui + j);
    for (int block = 0; block < n; block += 2 * le2) NeighbourButterflies(re, im, block + j, le2, w);
  }
}

// The last stage (one block, le2 = n / 2), its results stored as counts in lines 1..n.
void LastStage(const double* r, const double* i, int n, const double* ur, const double* ui, FixedDecimal* re,
               FixedDecimal* im) {
  const int le2 = n / 2;
  ur += le2 - 1;
  ui += le2 - 1;
  for (int a = 0; a < le2; a += 4) {
    const TwiddleQuad w = LoadTwiddles(ur + a, ui + a);
    const LaneQuad t = TwiddledQuad(_mm256_load_pd(r + a + le2), _mm256_load_pd(i + a + le2), w.ur, w.ui, w.negUi);
    const __m256d ar = _mm256_load_pd(r + a), ai = _mm256_load_pd(i + a);
    Store4(re + 1 + a + le2, RoundScaled4(_mm256_sub_pd(ar, t.re)));
    Store4(im + 1 + a + le2, RoundScaled4(_mm256_sub_pd(ai, t.im)));
    Store4(re + 1 + a, RoundScaled4(_mm256_add_pd(ar, t.re)));
    Store4(im + 1 + a, RoundScaled4(_mm256_add_pd(ai, t.im)));
  }
}

// The last stage of the inverse with its scaling, as ScaleInverse does it to the counts the
// last stage above would store: those counts' doubles are the stage's whole-number doubles
// themselves, below 2^50, and their scaled values lie below that too, so no range check
// can refuse one.
void LastStageScaled(const double* r, const double* i, int n, const double* ur, const double* ui, double inverse,
                     int64_t zeroLine, FixedDecimal* re, FixedDecimal* im, FixedDecimal* out) {
  const __m256d scale = _mm256_set1_pd(10000.0);
  const __m256d reFactor = _mm256_set1_pd(inverse), imFactor = _mm256_set1_pd(-inverse);
  const __m256i zero = _mm256_set1_epi64x(zeroLine);
  const auto scaledLines = [&](int line, __m256d vr, __m256d vi) {
    const __m256i cr = RoundScaled4(_mm256_mul_pd(_mm256_mul_pd(Tenthousandths4(vr), reFactor), scale));
    const __m256i cm = RoundScaled4(_mm256_mul_pd(_mm256_mul_pd(Tenthousandths4(vi), imFactor), scale));
    Store4(re + line, cr);
    Store4(im + line, cm);
    Store4(out + line, _mm256_add_epi64(_mm256_add_epi64(cr, cm), zero));
  };
  const int le2 = n / 2;
  ur += le2 - 1;
  ui += le2 - 1;
  for (int a = 0; a < le2; a += 4) {
    const TwiddleQuad w = LoadTwiddles(ur + a, ui + a);
    const LaneQuad t = TwiddledQuad(_mm256_load_pd(r + a + le2), _mm256_load_pd(i + a + le2), w.ur, w.ui, w.negUi);
    const __m256d ar = _mm256_load_pd(r + a), ai = _mm256_load_pd(i + a);
    scaledLines(1 + a + le2, _mm256_sub_pd(ar, t.re), _mm256_sub_pd(ai, t.im));
    scaledLines(1 + a, _mm256_add_pd(ar, t.re), _mm256_add_pd(ai, t.im));
  }
}

// The first stage four lines at a time, on the counts as they come: (x0, x1, x2, x3)
// becomes (x0 + x1, x0 − x1, x2 + x3, x2 − x3) in doubles.
void FirstStage(const FixedDecimal* re, const FixedDecimal* im, double* r, double* i, int n) {
  for (int k = 0; k < n; k += 4) {
    for (const auto& [from, to] : {std::pair{re + 1 + k, r + k}, std::pair{im + 1 + k, i + k}}) {
      const __m256d v = CountsToDouble4(Load4(from));
      const __m256d w = _mm256_permute_pd(v, 0x5);  // neighbours swapped
      _mm256_store_pd(to, _mm256_blend_pd(_mm256_add_pd(v, w), _mm256_sub_pd(w, v), 0xA));
    }
  }
}

// The second stage (le2 = 2) two blocks at a time: blocks (a0 a1 p0 p1) at b and b + 4
// regrouped into (a0 a1 a0' a1') and (p0 p1 p0' p1'), twiddles 1 and 2 twice.
void SecondStage(double* re, double* im, int n, const double* ur2, const double* ui2) {
  const __m256d ur = _mm256_set_m128d(_mm_loadu_pd(ur2 + 1), _mm_loadu_pd(ur2 + 1));
  const __m256d ui = _mm256_set_m128d(_mm_loadu_pd(ui2 + 1), _mm_loadu_pd(ui2 + 1));
  const __m256d negUi = _mm256_xor_pd(ui, _mm256_set1_pd(-0.0));
  for (int b = 0; b < n; b += 8) {
    const __m256d r1 = _mm256_load_pd(re + b), r2 = _mm256_load_pd(re + b + 4);
    const __m256d i1 = _mm256_load_pd(im + b), i2 = _mm256_load_pd(im + b + 4);
    const __m256d ar = _mm256_permute2f128_pd(r1, r2, 0x20), pr = _mm256_permute2f128_pd(r1, r2, 0x31);
    const __m256d ai = _mm256_permute2f128_pd(i1, i2, 0x20), pi = _mm256_permute2f128_pd(i1, i2, 0x31);
    const LaneQuad t = TwiddledQuad(pr, pi, ur, ui, negUi);
    const __m256d nar = _mm256_add_pd(ar, t.re), npr = _mm256_sub_pd(ar, t.re);
    const __m256d nai = _mm256_add_pd(ai, t.im), npi = _mm256_sub_pd(ai, t.im);
    _mm256_store_pd(re + b, _mm256_permute2f128_pd(nar, npr, 0x20));
    _mm256_store_pd(re + b + 4, _mm256_permute2f128_pd(nar, npr, 0x31));
    _mm256_store_pd(im + b, _mm256_permute2f128_pd(nai, npi, 0x20));
    _mm256_store_pd(im + b + 4, _mm256_permute2f128_pd(nai, npi, 0x31));
  }
}

// The plain form's test (the bits of x ^ (x << 1) under kOutsideMask all zero), four counts at a time.
bool FitsTheLanes(const FixedDecimal* re, const FixedDecimal* im, int n) {
  __m256i changes = _mm256_setzero_si256();
  for (int i = 1; i <= n; i += 4) {
    const __m256i r = Load4(re + i), m = Load4(im + i);
    changes = _mm256_or_si256(changes, _mm256_xor_si256(r, _mm256_add_epi64(r, r)));
    changes = _mm256_or_si256(changes, _mm256_xor_si256(m, _mm256_add_epi64(m, m)));
  }
  const __m256i high = _mm256_set1_epi64x(static_cast<int64_t>(fft_range::kOutsideMask));
  return _mm256_testz_si256(changes, high) != 0;
}

// Every stage but the last, into r and i.
bool StagesBeforeTheLast(const FixedDecimal* re, const FixedDecimal* im, int n, const double* ur, const double* ui,
                         double* r, double* i) {
  if (n > kMaxLines || !FitsTheLanes(re, im, n)) return false;
  FirstStage(re, im, r, i, n);
  SecondStage(r, i, n, ur, ui);
  for (int le2 = 4; le2 < n / 2; le2 *= 2) LaneStage(r, i, n, le2, ur, ui);
  return true;
}

}  // namespace

bool TransformStages(FixedDecimal* re, FixedDecimal* im, int n, const double* ur, const double* ui) {
  alignas(32) double r[kMaxLines], i[kMaxLines];
  if (!StagesBeforeTheLast(re, im, n, ur, ui, r, i)) return false;
  LastStage(r, i, n, ur, ui, re, im);
  return true;
}

bool InverseStages(FixedDecimal* re, FixedDecimal* im, int n, const double* ur, const double* ui, double inverse,
                   int64_t zeroLine, FixedDecimal* out, int& scaled) {
  alignas(32) double r[kMaxLines], i[kMaxLines];
  if (!StagesBeforeTheLast(re, im, n, ur, ui, r, i)) return false;
  LastStageScaled(r, i, n, ur, ui, inverse, zeroLine, re, im, out);
  scaled = n;
  return true;
}

// The plain form's steps four lines at a time: the count to double, / 10000, × 1/n (the
// imaginary part × −1/n), ToFixed's scaling and rounding, and the integer sums.
int ScaleInverse(FixedDecimal* re, FixedDecimal* im, int n, double inverse, int64_t zeroLine, FixedDecimal* out) {
  const __m256d scale = _mm256_set1_pd(10000.0);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m256d ok = AllOnes4();
    const __m256d r = CheckedCountsToDouble4(Load4(re + i), ok);
    const __m256d m = CheckedCountsToDouble4(Load4(im + i), ok);
    const __m256d sr = _mm256_mul_pd(_mm256_mul_pd(Tenthousandths4(r), _mm256_set1_pd(inverse)), scale);
    const __m256d sm = _mm256_mul_pd(_mm256_mul_pd(Tenthousandths4(m), _mm256_set1_pd(-inverse)), scale);
    ok = _mm256_and_pd(ok, _mm256_and_pd(Below4(sr, kLaneLimit), Below4(sm, kLaneLimit)));
    if (!AllFour(ok)) break;
    const __m256i cr = RoundScaled4(sr), cm = RoundScaled4(sm);
    Store4(re + i, cr);
    Store4(im + i, cm);
    Store4(out + i, _mm256_add_epi64(_mm256_add_epi64(cr, cm), _mm256_set1_epi64x(zeroLine)));
  }
  return i;
}

}  // namespace velqor::avx2
