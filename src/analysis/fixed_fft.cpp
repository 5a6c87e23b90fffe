#include "analysis/fixed_fft.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "analysis/fixed_math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velqor {
namespace {

constexpr double kPi = 3.14159265;  // the value the instrument's software has always used
constexpr int kMaxStages = 8;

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
  explicit BitReversal(int n) {
    int j = 1;
    for (int i = 1; i <= n - 1; ++i) {
      if (i < j) swaps[static_cast<size_t>(count++)] = {static_cast<int16_t>(i), static_cast<int16_t>(j)};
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
// tabled once, any other length is worked out on the spot.
void BitReverse(FftArrays& a, int n) {
  static const BitReversal r128(128), r256(256);
  const BitReversal* r = n == 256 ? &r256 : n == 128 ? &r128 : nullptr;
  std::unique_ptr<BitReversal> other;
  if (!r) r = (other = std::make_unique<BitReversal>(n)).get();
  for (int s = 0; s < r->count; ++s) {
    const auto [i, j] = r->swaps[static_cast<size_t>(s)];
    std::swap(a.re[i], a.re[j]);
    std::swap(a.im[i], a.im[j]);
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

void Stages(FftArrays& a, int n) {
  const Twiddles& tw = TwiddleTable();
  FixedDecimal* re = a.re.data();
  FixedDecimal* im = a.im.data();
  for (int le = 2; le <= n; le *= 2) {
    const int le2 = le / 2;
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
  BitReverse(a, n);
  Stages(a, n);
}

void InverseFixedPointFft(FftArrays& a, int n, SampleLines& out) {
  for (int i = 0; i <= n; ++i) a.im[i] = -a.im[i];
  BitReverse(a, n);
  Stages(a, n);
  // n is a power of two (128 or 256): dividing by it only lowers the exponent, which is
  // exact for these magnitudes, and so is multiplying by 1/n: the same double, without
  // a second division.
  const double inverse = 1.0 / static_cast<double>(n);
  const FixedDecimal zeroLine(128);
  for (int i = 0; i <= n; ++i) {
#if defined(__SSE2__)
    // Both parts in the lanes: −x × 1/n is x × (−1/n), the same double; then the same
    // scaling and rounding as ToFixed (RoundScaledPair), or ToFixed itself out of range.
    const __m128d x = _mm_div_pd(
        _mm_set_pd(static_cast<double>(a.im[i].Raw()), static_cast<double>(a.re[i].Raw())), _mm_set1_pd(10000.0));
    const __m128d y = _mm_mul_pd(x, _mm_set_pd(-inverse, inverse));
    __m128i counts;
    if (RoundScaledPair(_mm_mul_pd(y, _mm_set1_pd(10000.0)), counts)) {
      a.re[i] = FixedDecimal::FromRaw(_mm_cvtsi128_si64(counts));
      a.im[i] = FixedDecimal::FromRaw(_mm_cvtsi128_si64(_mm_unpackhi_epi64(counts, counts)));
      out[i] = a.re[i] + a.im[i] + zeroLine;
      continue;
    }
#endif
    a.re[i] = ToFixed(a.re[i].ToDouble() * inverse);
    a.im[i] = ToFixed(-a.im[i].ToDouble() * inverse);
    out[i] = a.re[i] + a.im[i] + zeroLine;
  }
}

}  // namespace velqor
