#include "analysis/channel_transform.h"

#include <cmath>

#include "analysis/fixed_math.h"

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

#if defined(VELQOR_WIDE_LANES)
// MagnitudePair and ScaledPair four lines at a time, each lane doing their operations in
// their order, with the same range checks (AVX2 only, no FMA: nothing is fused).
__attribute__((target("avx2"))) inline bool CountsToDoubleQuad(const FixedDecimal* p, __m256d& values) {
  const __m256d d = CountsToDouble4(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  if (!AllFourBelow(d, kLaneLimit)) return false;
  values = d;
  return true;
}

// RoundScaledPair four lanes wide, storing the counts.
__attribute__((target("avx2"))) inline bool RoundScaledQuad(__m256d s, FixedDecimal* out) {
  if (!AllFourBelow(s, kLaneLimit)) return false;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), RoundScaled4(s));
  return true;
}

__attribute__((target("avx2"))) inline bool MagnitudeQuad(const FixedDecimal* re, const FixedDecimal* im, int k,
                                                          FixedDecimal* out) {
  const __m256d scale = _mm256_set1_pd(10000.0);
  __m256d r, i;
  if (!CountsToDoubleQuad(re + k, r) || !CountsToDoubleQuad(im + k, i)) return false;
  r = _mm256_div_pd(r, scale);
  i = _mm256_div_pd(i, scale);
  const __m256d root = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(r, r), _mm256_mul_pd(i, i)));
  return RoundScaledQuad(_mm256_mul_pd(root, scale), out + k);
}

__attribute__((target("avx2"))) inline bool ScaledQuad(FixedDecimal* out, int k, double m) {
  const __m256d scale = _mm256_set1_pd(10000.0);
  __m256d v;
  if (!CountsToDoubleQuad(out + k, v)) return false;
  if (!AllFourBelow(v, 35184372088832.0)) return false;  // 2^45, as ScaledPair
  const __m256d q = _mm256_div_pd(_mm256_div_pd(_mm256_mul_pd(v, _mm256_set1_pd(150.0)), scale), _mm256_set1_pd(m));
  return RoundScaledQuad(_mm256_mul_pd(q, scale), out + k);
}

FixedDecimal Magnitude(const FftArrays& work, int k);

// The magnitudes' two passes four lines at a time up to the last whole four, a four the
// lanes refuse through the scalar forms. Answers the line where the caller goes on.
__attribute__((target("avx2"))) int MagnitudesWide(const FftArrays& work, int lines, FixedDecimal* out) {
  int k = 1;
  for (; k + 3 <= lines; k += 4)
    if (!MagnitudeQuad(work.re.data(), work.im.data(), k, out))
      for (int j = k; j < k + 4; ++j) out[j] = Magnitude(work, j);
  return k;
}

__attribute__((target("avx2"))) int ScaledWide(FixedDecimal* out, int lines, double m) {
  int k = 1;
  for (; k + 3 <= lines; k += 4)
    if (!ScaledQuad(out, k, m))
      for (int j = k; j < k + 4; ++j) out[j] = ScaledLine(out[j], m);
  return k;
}
#endif

#if defined(VELQOR_WIDE_LANES)
// The magnitudes' passes eight lines at a time, each lane doing MagnitudeQuad's and
// ScaledQuad's operations in their order with their range checks, and the peak and the
// rounding down in the lanes too. Each answers the line where the caller goes on; an
// eight the lanes refuse goes through the scalar forms.
VELQOR_EIGHT_LANES int MagnitudesEight(const FftArrays& work, int lines, FixedDecimal* out, FixedDecimal& peak) {
  const __m512d scale = _mm512_set1_pd(10000.0);
  __m512i top = _mm512_set1_epi64(peak.Raw());
  int k = 1;
  for (; k + 7 <= lines; k += 8) {
    __m512d root;
    const bool inRange = MagnitudesOfCounts8(work.re.data() + k, work.im.data() + k, root);
    const __m512d s = _mm512_mul_pd(root, scale);
    if (inRange && AllEightBelow(s, kLaneLimit)) {
      _mm512_storeu_si512(out + k, RoundScaled8(s));
    } else {
      for (int j = k; j < k + 8; ++j) out[j] = Magnitude(work, j);
    }
    top = _mm512_maskz_max_epi64(0xFF, top, _mm512_loadu_si512(out + k));
  }
  peak = LaneLargest8(top, peak);
  return k;
}

// Rounding down to whole units: below 2^45 the quotient of a count by 10000 is within
// 2^-20 of the exact one, and an exact quotient that is not whole lies at least 10^-4
// below the next whole, so the floor of the double is the count's Floor(); the whole
// number times 10000 is exact in double.
VELQOR_EIGHT_LANES int ScaledEight(FixedDecimal* out, int lines, double m, bool roundDown) {
  const __m512d scale = _mm512_set1_pd(10000.0);
  int k = 1;
  for (; k + 7 <= lines; k += 8) {
    const __m512d v = CountsToDouble8(_mm512_loadu_si512(out + k));
    const __m512d q = _mm512_div_pd(_mm512_div_pd(_mm512_mul_pd(v, _mm512_set1_pd(150.0)), scale), _mm512_set1_pd(m));
    const __m512d s = _mm512_mul_pd(q, scale);
    if (AllEightBelow(v, 35184372088832.0) && AllEightBelow(s, 35184372088832.0)) {  // 2^45, as ScaledPair
      __m512i counts = RoundScaled8(s);
      if (roundDown) {
        const __m512d whole = _mm512_maskz_roundscale_pd(0xFF, _mm512_div_pd(CountsToDouble8(counts), scale),
                                                         _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        counts = _mm512_cvtpd_epi64(_mm512_mul_pd(whole, scale));
      }
      _mm512_storeu_si512(out + k, counts);
    } else {
      for (int j = k; j < k + 8; ++j) {
        out[j] = ScaledLine(out[j], m);
        if (roundDown) out[j] = WholeUnits(out[j]);
      }
    }
  }
  return k;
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
#if defined(VELQOR_WIDE_LANES)
  if (LanesInUse() == 8) {
    int k = MagnitudesEight(work, lines, out, peak);
    for (; k <= lines; ++k) {
      out[k] = Magnitude(work, k);
      if (out[k] > peak) peak = out[k];
    }
    const double m = peak.ToDouble();
    for (k = ScaledEight(out, lines, m, roundDown); k <= lines; ++k) {
      out[k] = ScaledLine(out[k], m);
      if (roundDown) out[k] = WholeUnits(out[k]);
    }
    return;
  }
#endif
  int k = 1;
#if defined(VELQOR_WIDE_LANES)
  if (LanesInUse() >= 4) k = MagnitudesWide(work, lines, out);
#endif
#if defined(__SSE2__)
  for (; k + 1 <= lines; k += 2) {
    if (!MagnitudePair(work.re.data(), work.im.data(), k, out)) {
      out[k] = Magnitude(work, k);
      out[k + 1] = Magnitude(work, k + 1);
    }
  }
#endif
  for (; k <= lines; ++k) out[k] = Magnitude(work, k);
  for (k = 1; k <= lines; ++k)
    if (out[k] > peak) peak = out[k];
  const double m = peak.ToDouble();
  k = 1;
#if defined(VELQOR_WIDE_LANES)
  if (LanesInUse() >= 4) k = ScaledWide(out, lines, m);
#endif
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
    for (k = 1; k <= lines; ++k) out[k] = WholeUnits(out[k]);
}

}  // namespace velqor
