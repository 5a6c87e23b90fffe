#include "analysis/fixed_fft.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "analysis/fixed_fft_range.h"
#include "analysis/fixed_math.h"
#include "analysis/lane_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velqor {
namespace {

constexpr double kPi = 3.14159265;  // the value the instrument's software has always used
constexpr int kMaxStages = fft_range::kLongestStages;

// Twiddles of every stage, produced by the same double-precision recurrence as the
// butterflies expect (ur, ui updated after each j), so the values are bit-identical.
// Stage L holds le2 = 2^(L-1) pairs starting at offset le2 - 1.
struct Twiddles {
  double ur[kMaxTransformLength];
  double ui[kMaxTransformLength];
  Twiddles() {
    for (int stage = 1; stage <= kMaxStages; ++stage) {
      const int le2 = 1 << (stage - 1);
      double r = 1.0, i = 0.0;
      const double sr = std::cos(kPi / le2);
      const double si = -std::sin(kPi / le2);
      for (int j = 0; j < le2; ++j) {
        ur[le2 - 1 + j] = r;
        ui[le2 - 1 + j] = i;
        const double t = r;
        r = t * sr - i * si;
        i = t * si + i * sr;
      }
    }
  }
};

const Twiddles& TwiddleTable() {
  static const Twiddles table;
  return table;
}

// The swaps of the bit-reversal reordering, in the order the classic loop makes them.
struct BitReversal {
  int count = 0;
  std::array<std::pair<int16_t, int16_t>, kMaxTransformLength> swaps{};
  // from[i]: the line whose value the swaps bring to line i.
  std::array<int16_t, kMaxTransformLength + 1> from{};
  explicit BitReversal(int n) {
    for (int i = 0; i <= n; ++i) from[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    int j = 1;
    for (int i = 1; i <= n - 1; ++i) {
      if (i < j) {
        swaps[static_cast<size_t>(count++)] = {static_cast<int16_t>(i), static_cast<int16_t>(j)};
        std::swap(from[static_cast<size_t>(i)], from[static_cast<size_t>(j)]);
      }
      int k = n / 2;
      while (k < j) {
        j -= k;
        k /= 2;
      }
      j += k;
    }
  }
};

// The same swaps as the loop would make, looked up: the two lengths the windows use are
// tabled once, any other length is worked out on the spot. The imaginary parts are left
// alone when the caller knows them to be all zero (a forward transform's): swapping zeros
// changes nothing.
const BitReversal* TabledReversal(int n) {
  static const BitReversal feedback(kFeedbackSamples), analysis(kBlockSamples);
  return n == kBlockSamples ? &analysis : n == kFeedbackSamples ? &feedback : nullptr;
}

void BitReverse(FftArrays& a, int n, bool imaginaryZero) {
  const BitReversal* r = TabledReversal(n);
  std::unique_ptr<BitReversal> other;
  if (!r) r = (other = std::make_unique<BitReversal>(n)).get();
  for (int s = 0; s < r->count; ++s) {
    const auto [i, j] = r->swaps[static_cast<size_t>(s)];
    std::swap(a.re[i], a.re[j]);
    if (!imaginaryZero) std::swap(a.im[i], a.im[j]);
  }
}

#if defined(__SSE2__)
// One butterfly of line i with line i + le2 and the twiddle (ur, ui). The two lanes form
// xr·ur − xi·ui as xr·ur + xi·(−ui), which is the same IEEE result.
inline void Butterfly(FixedDecimal* re, FixedDecimal* im, int i, int le2, double ur, double ui) {
  const __m128d u = _mm_set_pd(ui, ur);
  const __m128d v = _mm_set_pd(ur, -ui);
  const __m128d scale = _mm_set1_pd(10000.0);
  const int ip = i + le2;
  const __m128d raw = _mm_set_pd(static_cast<double>(im[ip].Raw()), static_cast<double>(re[ip].Raw()));
  const __m128d x = _mm_div_pd(raw, scale);
  const __m128d t = _mm_add_pd(_mm_mul_pd(_mm_unpacklo_pd(x, x), u), _mm_mul_pd(_mm_unpackhi_pd(x, x), v));
  const FixedDecimal tr = ToFixed(_mm_cvtsd_f64(t));
  const FixedDecimal ti = ToFixed(_mm_cvtsd_f64(_mm_unpackhi_pd(t, t)));
  re[ip] = re[i] - tr;
  im[ip] = im[i] - ti;
  re[i] += tr;
  im[i] += ti;
}

// Two butterflies of one stage at once, a at line a with twiddle (ura, uia) and b at
// line b with (urb, uib): a stage's butterflies touch lines of their own, so any two can
// share the lanes. Every lane does the operations of Butterfly in the same order (the
// same division, products and sum), so the doubles are the same bits, and
// RoundScaledPair rounds them as ToFixed does.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void ButterflyPair(FixedDecimal* re, FixedDecimal* im, int a, int b, int le2, double ura, double uia,
                          double urb, double uib) {
  const int pa = a + le2, pb = b + le2;
  const __m128d scale = _mm_set1_pd(10000.0);
  const __m128d xr =
      _mm_div_pd(_mm_set_pd(static_cast<double>(re[pb].Raw()), static_cast<double>(re[pa].Raw())), scale);
  const __m128d xi =
      _mm_div_pd(_mm_set_pd(static_cast<double>(im[pb].Raw()), static_cast<double>(im[pa].Raw())), scale);
  const __m128d ur = _mm_set_pd(urb, ura);
  const __m128d ui = _mm_set_pd(uib, uia);
  const __m128d tr = _mm_add_pd(_mm_mul_pd(xr, ur), _mm_mul_pd(xi, _mm_set_pd(-uib, -uia)));
  const __m128d ti = _mm_add_pd(_mm_mul_pd(xr, ui), _mm_mul_pd(xi, ur));
  __m128i r, i;
  int64_t nra, nrb, nia, nib;
  if (RoundScaledPair(_mm_mul_pd(tr, scale), r) && RoundScaledPair(_mm_mul_pd(ti, scale), i)) {
    nra = _mm_cvtsi128_si64(r);
    nrb = _mm_cvtsi128_si64(_mm_unpackhi_epi64(r, r));
    nia = _mm_cvtsi128_si64(i);
    nib = _mm_cvtsi128_si64(_mm_unpackhi_epi64(i, i));
  } else {
    nra = ToFixed(_mm_cvtsd_f64(tr)).Raw();
    nrb = ToFixed(_mm_cvtsd_f64(_mm_unpackhi_pd(tr, tr))).Raw();
    nia = ToFixed(_mm_cvtsd_f64(ti)).Raw();
    nib = ToFixed(_mm_cvtsd_f64(_mm_unpackhi_pd(ti, ti))).Raw();
  }
  const FixedDecimal tra = FixedDecimal::FromRaw(nra), trb = FixedDecimal::FromRaw(nrb);
  const FixedDecimal tia = FixedDecimal::FromRaw(nia), tib = FixedDecimal::FromRaw(nib);
  re[pa] = re[a] - tra;
  im[pa] = im[a] - tia;
  re[a] += tra;
  im[a] += tia;
  re[pb] = re[b] - trb;
  im[pb] = im[b] - tib;
  re[b] += trb;
  im[b] += tib;
}
#endif

#if defined(__SSE2__)
// The lane form below takes transforms whose counts start within ±2^kEntryBits (39 bits
// for n = 256). Each stage turns a bound M on |re| and |im| into at most M(1 + √2) + 1: a
// product xr·ur − xi·ui is at most √(xr² + xi²)·√(ur² + ui²) ≤ √2·M (the twiddles are
// cosines and sines), and its rounding adds at most one count. Over the 8 stages of
// n = 256, (1 + √2)^8 < 1153 < 2^11, so counts that start at 2^39 or below stay below 2^50
// all the way, inside the 2^51 both CountsToDouble and the magic rounding need, with a
// factor of two to spare. fixed_fft_range.h derives the range from the longest
// transform's stage count and checks that margin when it is built.

// Bits kEntryBits + 1 to 63 of x ^ (x << 1) all zero says x is in range (see
// kOutsideMask); OR-ing those of every count asks it of all at once, in whole vectors.
bool FitsTheLanes(const FftArrays& a, int n) {
  if (n > kMaxTransformLength || n % 2 != 0) return false;
  __m128i changes = _mm_setzero_si128();
  for (int i = 1; i <= n; i += 2) {
    const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a.re.data() + i));
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a.im.data() + i));
    changes = _mm_or_si128(changes, _mm_xor_si128(r, _mm_slli_epi64(r, 1)));
    changes = _mm_or_si128(changes, _mm_xor_si128(m, _mm_slli_epi64(m, 1)));
  }
  changes = _mm_or_si128(changes, _mm_unpackhi_epi64(changes, changes));
  return (static_cast<uint64_t>(_mm_cvtsi128_si64(changes)) & fft_range::kOutsideMask) == 0;
}

// The first stage (le2 = 1, twiddle 1 only) on counts: lines i and i + 1 become their sum
// and difference, exact integer sums as in the scalar form.
void FirstStage(FixedDecimal* re, FixedDecimal* im, int n) {
  for (int i = 1; i <= n; i += 2) {
    for (FixedDecimal* p : {re + i, im + i}) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));  // (x, y)
      const __m128i w = _mm_shuffle_epi32(v, 0x4E);                           // (y, x)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_unpacklo_epi64(_mm_add_epi64(v, w), _mm_sub_epi64(v, w)));
    }
  }
}

// Two butterflies in the lanes, counts in and counts out: counts xr, xi of the partner
// lines (le2 further on), twiddles (ur, ui) per lane. Each lane does Butterfly's operations
// in its order: the count to double, divided by 10000, xr·ur + xi·(−ui) (the same IEEE
// result as xr·ur − xi·ui), xr·ui + xi·ur, times 10000, rounded as ToFixed rounds; the
// sums are integer sums. Only for transforms FitsTheLanes accepts, so no lane leaves the
// range where these forms are exact.
struct LanePair {
  __m128i re, im;
};

inline LanePair TwiddledPair(__m128i xr, __m128i xi, __m128d ur, __m128d ui) {
  const __m128d scale = _mm_set1_pd(10000.0);
  const __m128d r = _mm_div_pd(CountsToDouble(xr), scale);
  const __m128d i = _mm_div_pd(CountsToDouble(xi), scale);
  const __m128d negUi = _mm_xor_pd(ui, _mm_set1_pd(-0.0));
  const __m128d tr = _mm_mul_pd(_mm_add_pd(_mm_mul_pd(r, ur), _mm_mul_pd(i, negUi)), scale);
  const __m128d ti = _mm_mul_pd(_mm_add_pd(_mm_mul_pd(r, ui), _mm_mul_pd(i, ur)), scale);
  return {RoundScaled(tr), RoundScaled(ti)};
}

inline __m128i Load2(const FixedDecimal* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store2(FixedDecimal* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// The butterflies of lines a and a + 1 (twiddles j and j + 1, next to each other in the
// table), all in whole vectors.
inline void NeighbourButterflies(FixedDecimal* re, FixedDecimal* im, int a, int le2, const double* ur,
                                 const double* ui) {
  const LanePair t = TwiddledPair(Load2(re + a + le2), Load2(im + a + le2), _mm_loadu_pd(ur), _mm_loadu_pd(ui));
  const __m128i ar = Load2(re + a), ai = Load2(im + a);
  Store2(re + a + le2, _mm_sub_epi64(ar, t.re));
  Store2(im + a + le2, _mm_sub_epi64(ai, t.im));
  Store2(re + a, _mm_add_epi64(ar, t.re));
  Store2(im + a, _mm_add_epi64(ai, t.im));
}

// A whole stage with le2 ≥ 2 in the lane form, twiddle 1 included: le2 is even, so the
// stage's twiddles pair off exactly. Twiddle 1 is (1, 0) exactly, and a lane with it gives
// the count it was given: x·1 + y·(−0) is x (a zero sum is +0 or −0, either rounds to 0),
// and x = n / 10000 times 10000 lies within n × 2^-52 of n, below a quarter for counts
// under 2^50, so the rounding gives n back, which is what the scalar form's sums use.
// Within a stage every butterfly has lines of its own, so the order in which they are
// done does not change a bit.
void LaneStage(FixedDecimal* re, FixedDecimal* im, int n, int le2, const Twiddles& tw) {
  const double* ur = tw.ur + le2 - 1;  // ur[j - 1] is twiddle j of this stage
  const double* ui = tw.ui + le2 - 1;
  for (int block = 1; block <= n; block += 2 * le2)
    for (int j = 1; j + 1 <= le2; j += 2) NeighbourButterflies(re, im, block + j - 1, le2, ur + j - 1, ui + j - 1);
}

#endif

void Stages(FftArrays& a, int n) {
  const Twiddles& tw = TwiddleTable();
  FixedDecimal* re = a.re.data();
  FixedDecimal* im = a.im.data();
#if defined(__SSE2__)
  // The wider lanes take whole transforms whose counts fit them.
  if (n % 8 == 0 && n <= kMaxTransformLength && VELQOR_WIDEST(false, TransformStages(re, im, n, tw.ur, tw.ui))) return;
  const bool lanes = FitsTheLanes(a, n);
#endif
  for (int le = 2; le <= n; le *= 2) {
    const int le2 = le / 2;
#if defined(__SSE2__)
    if (lanes) {
      if (le2 == 1)
        FirstStage(re, im, n);
      else
        LaneStage(re, im, n, le2, tw);
      continue;
    }
#endif
    // j = 1 has ur = 1 and ui = 0 exactly: the products are the values themselves and
    // converting them back to ten-thousandths is the identity, so only sums remain.
    for (int i = 1; i <= n; i += le) {
      const int ip = i + le2;
      const FixedDecimal tr = re[ip], ti = im[ip];
      re[ip] = re[i] - tr;
      im[ip] = im[i] - ti;
      re[i] += tr;
      im[i] += ti;
    }
#if defined(__SSE2__)
    if (le2 < 2) continue;
    if (n / le >= 2) {
      // Blocks come in pairs: the butterflies of one twiddle in two blocks share the lanes.
      for (int j = 2; j <= le2; ++j) {
        const double ur = tw.ur[le2 - 1 + j - 1];
        const double ui = tw.ui[le2 - 1 + j - 1];
        for (int i = j; i <= n; i += 2 * le) ButterflyPair(re, im, i, i + le, le2, ur, ui, ur, ui);
      }
    } else {
      // The last stage is one block: neighbouring twiddles share the lanes.
      int j = 2;
      for (; j + 1 <= le2; j += 2)
        ButterflyPair(re, im, j, j + 1, le2, tw.ur[le2 + j - 2], tw.ui[le2 + j - 2], tw.ur[le2 + j - 1],
                      tw.ui[le2 + j - 1]);
      if (j <= le2) Butterfly(re, im, j, le2, tw.ur[le2 + j - 2], tw.ui[le2 + j - 2]);
    }
#else
    for (int j = 2; j <= le2; ++j) {
      const double ur = tw.ur[le2 - 1 + j - 1];
      const double ui = tw.ui[le2 - 1 + j - 1];
      for (int i = j; i <= n; i += le) {
        const int ip = i + le2;
        const double xr = re[ip].ToDouble();
        const double xi = im[ip].ToDouble();
        const FixedDecimal tr = ToFixed(xr * ur - xi * ui);
        const FixedDecimal ti = ToFixed(xr * ui + xi * ur);
        re[ip] = re[i] - tr;
        im[ip] = im[i] - ti;
        re[i] += tr;
        im[i] += ti;
      }
    }
#endif
  }
}

}  // namespace

void FixedPointFft(FftArrays& a, int n) {
  for (int i = 1; i <= n; ++i) a.im[i] = FixedDecimal();
  BitReverse(a, n, true);
  Stages(a, n);
}

void FixedPointFftOf(const FixedDecimal* x, FftArrays& a, int n) {
  const BitReversal* r = TabledReversal(n);
  if (!r) {
    for (int i = 1; i <= n; ++i) a.re[static_cast<size_t>(i)] = x[i];
    FixedPointFft(a, n);
    return;
  }
  // The reordered copy: what copying and then swapping in place would leave.
  for (int i = 1; i <= n; ++i) {
    a.re[static_cast<size_t>(i)] = x[r->from[static_cast<size_t>(i)]];
    a.im[static_cast<size_t>(i)] = FixedDecimal();
  }
  Stages(a, n);
}

namespace {
void StagesAndScaling(FftArrays& a, int n, SampleLines& out);
}  // namespace

void InverseFixedPointFft(FftArrays& a, int n, SampleLines& out) {
  for (int i = 0; i <= n; ++i) a.im[i] = -a.im[i];
  BitReverse(a, n, false);
  StagesAndScaling(a, n, out);
}

void InverseFixedPointFftOf(const FixedDecimal* re, const FixedDecimal* im, int cutFirst, int cutLast, FftArrays& a,
                            int n, SampleLines& out) {
  const BitReversal* r = TabledReversal(n);
  if (!r) {
    for (int i = 1; i <= n; ++i) {
      const bool cut = i >= cutFirst && i <= cutLast;
      a.re[static_cast<size_t>(i)] = cut ? FixedDecimal() : re[i];
      a.im[static_cast<size_t>(i)] = cut ? FixedDecimal() : im[i];
    }
    InverseFixedPointFft(a, n, out);
    return;
  }
  // The conjugated, reordered copy: what copying, cutting, negating and then swapping in
  // place would leave (line 0 is never swapped).
  a.im[0] = -a.im[0];
  for (int i = 1; i <= n; ++i) {
    const int k = r->from[static_cast<size_t>(i)];
    const bool cut = k >= cutFirst && k <= cutLast;
    a.re[static_cast<size_t>(i)] = cut ? FixedDecimal() : re[k];
    a.im[static_cast<size_t>(i)] = cut ? FixedDecimal() : -im[k];
  }
  StagesAndScaling(a, n, out);
}

namespace {

// n is a power of two (128 or 256): dividing by it only lowers the exponent, which is
// exact for these magnitudes, and so is multiplying by 1/n: the same double, without a
// second division.
double InverseOf(int n) { return 1.0 / static_cast<double>(n); }

// The inverse's scaling of line 0 and of lines from..n (those before were scaled with the
// stages).
void ScaleInverse(FftArrays& a, int n, SampleLines& out, int from) {
  const double inverse = InverseOf(n);
  const FixedDecimal zeroLine(instrument::kZeroLine);
  const auto scaleLine = [&](int k) {
    a.re[k] = ToFixed(a.re[k].ToDouble() * inverse);
    a.im[k] = ToFixed(-a.im[k].ToDouble() * inverse);
    out[k] = a.re[k] + a.im[k] + zeroLine;
  };
  // Line 0 alone, then the wider lanes from line from, in the groups the stages stored.
  scaleLine(0);
  int i = from + VELQOR_WIDEST(0, ScaleInverse(a.re.data() + from, a.im.data() + from, n + 1 - from, inverse,
                                               zeroLine.Raw(), out.data() + from));
#if defined(__SSE2__)
  // Lines i and i + 1 in the lanes, real and imaginary parts apart: the count to double
  // (CountsToDoublePair), divided by 10000, times 1/n (−x × 1/n is x × (−1/n), the same
  // double), then ToFixed's scaling and rounding (RoundScaledPair); the sums are integer
  // sums. A pair any step refuses takes the scalar form, which throws where it must.
  const __m128d scale = _mm_set1_pd(10000.0);
  for (; i + 1 <= n; i += 2) {
    __m128d r, m;
    __m128i cr, cm;
    if (CountsToDoublePair(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a.re.data() + i)), r) &&
        CountsToDoublePair(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a.im.data() + i)), m) &&
        RoundScaledPair(_mm_mul_pd(_mm_mul_pd(_mm_div_pd(r, scale), _mm_set1_pd(inverse)), scale), cr) &&
        RoundScaledPair(_mm_mul_pd(_mm_mul_pd(_mm_div_pd(m, scale), _mm_set1_pd(-inverse)), scale), cm)) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(a.re.data() + i), cr);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(a.im.data() + i), cm);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data() + i),
                       _mm_add_epi64(_mm_add_epi64(cr, cm), _mm_set1_epi64x(zeroLine.Raw())));
      continue;
    }
    scaleLine(i);
    scaleLine(i + 1);
  }
#endif
  for (; i <= n; ++i) scaleLine(i);
}

// The stages and the scaling; the wider lanes may scale lines in their last stage.
void StagesAndScaling(FftArrays& a, int n, SampleLines& out) {
#if defined(__SSE2__)
  int scaled = 0;
  const Twiddles& tw = TwiddleTable();
  if (n % 8 == 0 && n <= kMaxTransformLength &&
      VELQOR_WIDEST(false, InverseStages(a.re.data(), a.im.data(), n, tw.ur, tw.ui, InverseOf(n),
                                         FixedDecimal(instrument::kZeroLine).Raw(), out.data(), scaled))) {
    ScaleInverse(a, n, out, 1 + scaled);
    return;
  }
#endif
  Stages(a, n);
  ScaleInverse(a, n, out, 1);
}

}  // namespace

}  // namespace velqor
