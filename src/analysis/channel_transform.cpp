#include "analysis/channel_transform.h"

#include <cmath>

#include "analysis/fixed_math.h"
#include "analysis/lane_kernels.h"

namespace velqor {

ChannelMoments MeanAndDeviation(const FixedDecimal* x, int n) {
  ChannelMoments m;
  m.mean = Divided(SumOf(x + 1, n), n);
  m.deviation = Divided(SumOfDistances(x + 1, n, m.mean), n);
  return m;
}

void TransformChannel(const FixedDecimal* x, int n, FftArrays& work) {
  work.re[0] = x[0];
  FixedPointFftOf(x, work, n);
  work.re[1] = Divided(work.re[2], 2.0);
  work.im[1] = Divided(work.im[2], 2.0);
}

namespace {

// The scalar forms of a line: its scaling to 150 against the peak m, and the rounding
// down to whole units.
FixedDecimal ScaledLine(FixedDecimal v, double m) { return ToFixed(v.TimesInt(150).ToDouble() / m); }
FixedDecimal WholeUnits(FixedDecimal v) { return FixedDecimal::FromRaw(v.Floor() * FixedDecimal::kScale); }

#if defined(__SSE2__)
// √(re² + im²) of lines k and k + 1 in the lanes, as ToFixed gives it: each lane does
// ToDouble (the count to double, divided by 10000), r·r + i·i, the square root (correctly
// rounded, as std::sqrt) and ToFixed's scaling and rounding. False when a count or the
// result is outside the lanes' range; the caller then takes the scalar form.
inline bool MagnitudePair(const FixedDecimal* re, const FixedDecimal* im, int k, FixedDecimal* out) {
  const __m128d scale = _mm_set1_pd(10000.0);
  __m128d r, i;
  __m128i counts;
  if (!CountsToDoublePair(_mm_loadu_si128(reinterpret_cast<const __m128i*>(re + k)), r) ||
      !CountsToDoublePair(_mm_loadu_si128(reinterpret_cast<const __m128i*>(im + k)), i))
    return false;
  r = _mm_div_pd(r, scale);
  i = _mm_div_pd(i, scale);
  const __m128d root = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(r, r), _mm_mul_pd(i, i)));
  if (!RoundScaledPair(_mm_mul_pd(root, scale), counts)) return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), counts);
  return true;
}

// 150 × v / m of lines k and k + 1 as the scalar form below: TimesInt(150) is exact in the
// count and in its double (below 2^53 for counts under 2^45, which the lanes check), the
// double of a count × 150 is that count's double times 150 exactly, then / 10000, / m and
// ToFixed's rounding, in that order.
inline bool ScaledPair(FixedDecimal* out, int k, __m128d m) {
  const __m128d scale = _mm_set1_pd(10000.0);
  __m128d v;
  __m128i counts;
  if (!CountsToDoublePair(_mm_loadu_si128(reinterpret_cast<const __m128i*>(out + k)), v)) return false;
  if (!BothBelow(v, 35184372088832.0)) return false;  // 2^45
  const __m128d q = _mm_div_pd(_mm_div_pd(_mm_mul_pd(v, _mm_set1_pd(150.0)), scale), m);
  if (!RoundScaledPair(_mm_mul_pd(q, scale), counts)) return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), counts);
  return true;
}
#endif

FixedDecimal Magnitude(const FftArrays& work, int k) {
  const double r = work.re[static_cast<size_t>(k)].ToDouble();
  const double i = work.im[static_cast<size_t>(k)].ToDouble();
  return ToFixed(std::sqrt(r * r + i * i));
}

}  // namespace

void NormaliseMagnitudes(const FftArrays& work, int lines, bool roundDown, FixedDecimal* out) {
  FixedDecimal peak = FixedDecimal::FromRaw(1000);  // 0.1
  // The wider lanes do the lines they can with their peak, the pairs and lines below the rest.
  int k = VELQOR_WIDEST(1, Magnitudes(work.re.data(), work.im.data(), lines, out, peak));
  const int wideMagnitudes = k;
#if defined(__SSE2__)
  for (; k + 1 <= lines; k += 2) {
    if (!MagnitudePair(work.re.data(), work.im.data(), k, out)) {
      out[k] = Magnitude(work, k);
      out[k + 1] = Magnitude(work, k + 1);
    }
  }
#endif
  for (; k <= lines; ++k) out[k] = Magnitude(work, k);
  for (k = wideMagnitudes; k <= lines; ++k)
    if (out[k] > peak) peak = out[k];
  const double m = peak.ToDouble();
  k = VELQOR_WIDEST(1, ScaledLines(out, lines, m, roundDown));
  const int wideLines = k;
#if defined(__SSE2__)
  for (; k + 1 <= lines; k += 2) {
    if (!ScaledPair(out, k, _mm_set1_pd(m))) {
      out[k] = ScaledLine(out[k], m);
      out[k + 1] = ScaledLine(out[k + 1], m);
    }
  }
#endif
  for (; k <= lines; ++k) out[k] = ScaledLine(out[k], m);
  if (roundDown)
    for (k = wideLines; k <= lines; ++k) out[k] = WholeUnits(out[k]);
}

}  // namespace velqor
