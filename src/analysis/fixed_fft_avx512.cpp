// The transform's lane forms eight lanes wide: whole stages of eight butterflies at a
// time, the range test of the lane forms and the inverse's scaling. Each lane does the
// two-lane form's operations in its order (see fixed_fft.cpp).
#include "analysis/fixed_fft_range.h"
#include "analysis/lane_kernels.h"
#include "analysis/lanes_avx512.h"

#pragma GCC target("avx512f,avx512dq")

namespace velqor::avx512 {
namespace {

// The twiddled counts of eight butterflies, each lane doing TwiddledPair's operations in
// its order with the eight-lane conversions.
struct LaneEight {
  __m512i re, im;
};

inline LaneEight TwiddledEight(__m512i xr, __m512i xi, __m512d ur, __m512d ui) {
  const __m512d scale = _mm512_set1_pd(10000.0);
  const __m512d r = _mm512_div_pd(CountsToDouble8(xr), scale);
  const __m512d i = _mm512_div_pd(CountsToDouble8(xi), scale);
  const __m512d negUi = _mm512_xor_pd(ui, _mm512_set1_pd(-0.0));
  const __m512d tr = _mm512_mul_pd(_mm512_add_pd(_mm512_mul_pd(r, ur), _mm512_mul_pd(i, negUi)), scale);
  const __m512d ti = _mm512_mul_pd(_mm512_add_pd(_mm512_mul_pd(r, ui), _mm512_mul_pd(i, ur)), scale);
  return {RoundScaled8(tr), RoundScaled8(ti)};
}

// A stage with le2 ≥ 8 (a multiple of eight).
void LaneStage(FixedDecimal* re, FixedDecimal* im, int n, int le2, const double* ur, const double* ui) {
  ur += le2 - 1;
  ui += le2 - 1;
  for (int block = 1; block <= n; block += 2 * le2) {
    for (int j = 1; j + 7 <= le2; j += 8) {
      FixedDecimal* r = re + block + j - 1;
      FixedDecimal* i = im + block + j - 1;
      const LaneEight t = TwiddledEight(Load8(r + le2), Load8(i + le2), _mm512_loadu_pd(ur + j - 1),
                                        _mm512_loadu_pd(ui + j - 1));
      const __m512i ar = Load8(r), ai = Load8(i);
      Store8(r + le2, _mm512_sub_epi64(ar, t.re));
      Store8(i + le2, _mm512_sub_epi64(ai, t.im));
      Store8(r, _mm512_add_epi64(ar, t.re));
      Store8(i, _mm512_add_epi64(ai, t.im));
    }
  }
}

// A stage with le2 = 2 or 4 on sixteen lines (four or two blocks) at a time: the blocks'
// lines are regrouped into the a lines and the p lines (gather, from the two vectors of
// eight), twiddled and summed as above, and put back (scatter) in their places.
struct Regrouping {
  __m512i aLines, pLines, firstEight, secondEight;
};

inline void RegroupedStage(FixedDecimal* re, FixedDecimal* im, int n, const Regrouping& g,
                                                   __m512d ur, __m512d ui) {
  for (int b = 1; b + 15 <= n; b += 16) {
    const __m512i r1 = Load8(re + b), r2 = Load8(re + b + 8), i1 = Load8(im + b), i2 = Load8(im + b + 8);
    const __m512i ar = _mm512_permutex2var_epi64(r1, g.aLines, r2);
    const __m512i ai = _mm512_permutex2var_epi64(i1, g.aLines, i2);
    const LaneEight t = TwiddledEight(_mm512_permutex2var_epi64(r1, g.pLines, r2),
                                      _mm512_permutex2var_epi64(i1, g.pLines, i2), ur, ui);
    const __m512i nar = _mm512_add_epi64(ar, t.re), npr = _mm512_sub_epi64(ar, t.re);
    const __m512i nai = _mm512_add_epi64(ai, t.im), npi = _mm512_sub_epi64(ai, t.im);
    Store8(re + b, _mm512_permutex2var_epi64(nar, g.firstEight, npr));
    Store8(re + b + 8, _mm512_permutex2var_epi64(nar, g.secondEight, npr));
    Store8(im + b, _mm512_permutex2var_epi64(nai, g.firstEight, npi));
    Store8(im + b + 8, _mm512_permutex2var_epi64(nai, g.secondEight, npi));
  }
}

// le2 = 2: blocks (a0 a1 p0 p1), twiddles 1 and 2 four times.
void SecondStage(FixedDecimal* re, FixedDecimal* im, int n, const double* ur, const double* ui) {
  const Regrouping g = {_mm512_setr_epi64(0, 1, 4, 5, 8, 9, 12, 13), _mm512_setr_epi64(2, 3, 6, 7, 10, 11, 14, 15),
                        _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11), _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15)};
  const double wr[8] = {ur[1], ur[2], ur[1], ur[2], ur[1], ur[2], ur[1], ur[2]};
  const double wi[8] = {ui[1], ui[2], ui[1], ui[2], ui[1], ui[2], ui[1], ui[2]};
  RegroupedStage(re, im, n, g, _mm512_loadu_pd(wr), _mm512_loadu_pd(wi));
}

// le2 = 4: blocks (a0..a3 p0..p3), twiddles 1..4 twice.
void ThirdStage(FixedDecimal* re, FixedDecimal* im, int n, const double* ur, const double* ui) {
  const __m512i firstHalves = _mm512_setr_epi64(0, 1, 2, 3, 8, 9, 10, 11);
  const __m512i secondHalves = _mm512_setr_epi64(4, 5, 6, 7, 12, 13, 14, 15);
  const Regrouping g = {firstHalves, secondHalves, firstHalves, secondHalves};
  const double wr[8] = {ur[3], ur[4], ur[5], ur[6], ur[3], ur[4], ur[5], ur[6]};
  const double wi[8] = {ui[3], ui[4], ui[5], ui[6], ui[3], ui[4], ui[5], ui[6]};
  RegroupedStage(re, im, n, g, _mm512_loadu_pd(wr), _mm512_loadu_pd(wi));
}

// The first stage eight lines at a time, as the four-lane one: neighbours swapped within
// each 128-bit part, sums in the even lanes and differences in the odd ones.
void FirstStage(FixedDecimal* re, FixedDecimal* im, int n) {
  for (int i = 1; i + 7 <= n; i += 8) {
    for (FixedDecimal* p : {re + i, im + i}) {
      const __m512i v = Load8(p);
      const __m512i w = _mm512_maskz_shuffle_epi32(0xFFFF, v, _MM_PERM_BADC);  // neighbours swapped
      Store8(p, _mm512_mask_blend_epi64(0xAA, _mm512_add_epi64(v, w), _mm512_sub_epi64(w, v)));
    }
  }
}

}  // namespace

namespace {
// The plain form's test (the bits of x ^ (x << 1) under kOutsideMask all zero), eight counts at a time.
bool FitsTheLanes(const FixedDecimal* re, const FixedDecimal* im, int n) {
  __m512i changes = _mm512_setzero_si512();
  for (int i = 1; i <= n; i += 8) {
    const __m512i r = Load8(re + i), m = Load8(im + i);
    changes = _mm512_or_si512(changes, _mm512_xor_si512(r, _mm512_add_epi64(r, r)));
    changes = _mm512_or_si512(changes, _mm512_xor_si512(m, _mm512_add_epi64(m, m)));
  }
  return _mm512_test_epi64_mask(changes, _mm512_set1_epi64(static_cast<int64_t>(fft_range::kOutsideMask))) == 0;
}

// The first three stages sixteen lines at a time, the others eight butterflies at a time;
// a length that is not a multiple of sixteen takes the four-lane stages.
}  // namespace

bool TransformStages(FixedDecimal* re, FixedDecimal* im, int n, const double* ur, const double* ui) {
  if (!FitsTheLanes(re, im, n)) return false;
  if (n % 16 != 0) {
    return avx2::TransformStages(re, im, n, ur, ui);
  }
  FirstStage(re, im, n);
  SecondStage(re, im, n, ur, ui);
  ThirdStage(re, im, n, ur, ui);
  for (int le2 = 8; le2 < n; le2 *= 2) LaneStage(re, im, n, le2, ur, ui);
  return true;
}

// The plain form's steps eight lines at a time, with its range checks.
int ScaleInverse(FixedDecimal* re, FixedDecimal* im, int n, double inverse, int64_t zeroLine, FixedDecimal* out) {
  const __m512d scale = _mm512_set1_pd(10000.0);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m512d r = CountsToDouble8(_mm512_loadu_si512(re + i));
    const __m512d m = CountsToDouble8(_mm512_loadu_si512(im + i));
    const __m512d sr = _mm512_mul_pd(_mm512_mul_pd(_mm512_div_pd(r, scale), _mm512_set1_pd(inverse)), scale);
    const __m512d sm = _mm512_mul_pd(_mm512_mul_pd(_mm512_div_pd(m, scale), _mm512_set1_pd(-inverse)), scale);
    if (!AllEightBelow(r, kLaneLimit) || !AllEightBelow(m, kLaneLimit) || !AllEightBelow(sr, kLaneLimit) ||
        !AllEightBelow(sm, kLaneLimit))
      break;
    const __m512i cr = RoundScaled8(sr), cm = RoundScaled8(sm);
    _mm512_storeu_si512(re + i, cr);
    _mm512_storeu_si512(im + i, cm);
    _mm512_storeu_si512(out + i, _mm512_add_epi64(_mm512_add_epi64(cr, cm), _mm512_set1_epi64(zeroLine)));
  }
  return i;
}

bool InverseStages(FixedDecimal* re, FixedDecimal* im, int n, const double* ur, const double* ui, double inverse,
                   int64_t zeroLine, FixedDecimal* out, int& scaled) {
  if (!TransformStages(re, im, n, ur, ui)) return false;
  scaled = ScaleInverse(re + 1, im + 1, n, inverse, zeroLine, out + 1);
  return true;
}

}  // namespace velqor::avx512
