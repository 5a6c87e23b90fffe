#include "analysis/spectrum_lines.h"

#include "analysis/fixed_math.h"

namespace velqor {
namespace {

double WeightedLine(FixedDecimal a, FixedDecimal m, float factor) {
  return Times(a, m).ToDouble() * static_cast<double>(factor);
}

#if defined(VELQOR_WIDE_LANES)
// WeightedLine of eight lines, for a count a below 2^52 (its double exact): TimesCounts8,
// then ToDouble's division and the factor's product. False when a product is out of range.
VELQOR_EIGHT_LANES inline bool WeightedEight(__m512d a, const FixedDecimal* m, const float* factor, __m512d& v) {
  __mmask8 ok = 0xFF;
  const __m512d count = TimesCounts8(a, CountsToDouble8(_mm512_loadu_si512(m)), ok);
  if (ok != 0xFF) return false;
  v = _mm512_mul_pd(_mm512_div_pd(count, _mm512_set1_pd(10000.0)), _mm512_maskz_cvtps_pd(0xFF, _mm256_loadu_ps(factor)));
  return true;
}

VELQOR_EIGHT_LANES int WeightedToFixedEights(FixedDecimal a, const FixedDecimal* m, const float* factor,
                                             FixedDecimal* out, int count) {
  const __m512d ad = _mm512_set1_pd(static_cast<double>(a.Raw()));
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    __m512d v;
    if (WeightedEight(ad, m + k, factor + k, v)) {
      const __m512d s = _mm512_mul_pd(v, _mm512_set1_pd(10000.0));
      if (AllEightBelow(s, kLaneLimit)) {
        _mm512_storeu_si512(out + k, RoundScaled8(s));  // ToFixed's scaling and rounding
        continue;
      }
    }
    for (int j = k; j < k + 8; ++j) out[j] = ToFixed(WeightedLine(a, m[j], factor[j]));
  }
  return k;
}

VELQOR_EIGHT_LANES int WeightedToFloatEights(FixedDecimal a, const FixedDecimal* m, const float* factor, float* out,
                                             int count) {
  const __m512d ad = _mm512_set1_pd(static_cast<double>(a.Raw()));
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    __m512d v;
    if (WeightedEight(ad, m + k, factor + k, v))
      _mm256_storeu_ps(out + k, _mm512_maskz_cvtpd_ps(0xFF, v));  // rounded to float as static_cast rounds
    else
      for (int j = k; j < k + 8; ++j) out[j] = static_cast<float>(WeightedLine(a, m[j], factor[j]));
  }
  return k;
}

// Divided(value − mean, divisor) added to the mean, eight lines: the difference is an
// exact count, its double exact below 2^51 (checked), then ToDouble's division, the
// divisor's, and ToFixed's scaling and rounding, in that order.
VELQOR_EIGHT_LANES int RunningMeanEights(const FixedDecimal* value, FixedDecimal* mean, double divisor, int count) {
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    const __m512i before = _mm512_loadu_si512(mean + k);
    __mmask8 ok = 0xFF;
    const __m512i step = DividedCounts8(CountsToDouble8(_mm512_sub_epi64(_mm512_loadu_si512(value + k), before)), divisor, ok);
    if (ok == 0xFF) {
      _mm512_storeu_si512(mean + k, _mm512_add_epi64(before, step));
      continue;
    }
    for (int j = k; j < k + 8; ++j) mean[j] += Divided(value[j] - mean[j], divisor);
  }
  return k;
}
#endif

bool EightLanesFor(FixedDecimal a) {
#if defined(VELQOR_WIDE_LANES)
  return LanesInUse() == 8 && a.Raw() > -kExactProducts && a.Raw() < kExactProducts;
#else
  (void)a;
  return false;
#endif
}

}  // namespace

void WeightedLinesToFixed(FixedDecimal a, const FixedDecimal* m, const float* factor, FixedDecimal* out, int count) {
  int k = 0;
#if defined(VELQOR_WIDE_LANES)
  if (EightLanesFor(a)) k = WeightedToFixedEights(a, m, factor, out, count);
#endif
  for (; k < count; ++k) out[k] = ToFixed(WeightedLine(a, m[k], factor[k]));
}

void WeightedLinesToFloat(FixedDecimal a, const FixedDecimal* m, const float* factor, float* out, int count) {
  int k = 0;
#if defined(VELQOR_WIDE_LANES)
  if (EightLanesFor(a)) k = WeightedToFloatEights(a, m, factor, out, count);
#endif
  for (; k < count; ++k) out[k] = static_cast<float>(WeightedLine(a, m[k], factor[k]));
}

void RunningMeanLines(const FixedDecimal* value, FixedDecimal* mean, double divisor, int count) {
  int k = 0;
#if defined(VELQOR_WIDE_LANES)
  if (LanesInUse() == 8) k = RunningMeanEights(value, mean, divisor, count);
#endif
  for (; k < count; ++k) mean[k] += Divided(value[k] - mean[k], divisor);
}

}  // namespace velqor
