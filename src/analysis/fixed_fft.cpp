#include "analysis/fixed_fft.h"

#include <cmath>
#include <cstdint>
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

void BitReverse(FftArrays& a, int n) {
  int j = 1;
  for (int i = 1; i <= n - 1; ++i) {
    if (i < j) {
      std::swap(a.re[i], a.re[j]);
      std::swap(a.im[i], a.im[j]);
    }
    int k = n / 2;
    while (k < j) {
      j -= k;
      k /= 2;
    }
    j += k;
  }
}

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
    for (int j = 2; j <= le2; ++j) {
      const double ur = tw.ur[le2 - 1 + j - 1];
      const double ui = tw.ui[le2 - 1 + j - 1];
#if defined(__SSE2__)
      // The same operations two lanes at a time: one division yields xr and xi, and
      // xr·ur − xi·ui is formed as xr·ur + xi·(−ui), which is the same IEEE result.
      const __m128d u = _mm_set_pd(ui, ur);
      const __m128d v = _mm_set_pd(ur, -ui);
      const __m128d scale = _mm_set1_pd(10000.0);
      for (int i = j; i <= n; i += le) {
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
#else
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
#endif
    }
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
  const double scale = static_cast<double>(n);
  const FixedDecimal zeroLine(128);
  for (int i = 0; i <= n; ++i) {
    a.re[i] = ToFixed(a.re[i].ToDouble() / scale);
    a.im[i] = ToFixed(-a.im[i].ToDouble() / scale);
    out[i] = a.re[i] + a.im[i] + zeroLine;
  }
}

}  // namespace velqor
