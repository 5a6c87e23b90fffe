// The eight-lane forms of the array conversions (AVX-512), each lane doing the two-lane
// form's operations in its order. The zero-masked conversions are the plain ones with
// every lane kept (GCC 12 warns about the plain ones' unset pass-through operand).
#include "analysis/fixed_math.h"

namespace velqor {

#if defined(VELQOR_WIDE_LANES)
// A float's double is exact, times 10000, then ToFixed's rounding below 2^51.
VELQOR_EIGHT_LANES int ToFixedEights(const float* x, FixedDecimal* out, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m512d s = _mm512_mul_pd(_mm512_maskz_cvtps_pd(0xFF, _mm256_loadu_ps(x + i)), _mm512_set1_pd(10000.0));
    if (AllEightBelow(s, kLaneLimit))
      _mm512_storeu_si512(out + i, RoundScaled8(s));
    else
      for (int j = i; j < i + 8; ++j) out[j] = ToFixed(x[j]);  // throws where it must
  }
  return i;
}

// The count's double (exact below 2^51, which is checked), divided by 10000, rounded to
// float to nearest as static_cast rounds.
VELQOR_EIGHT_LANES int ToFloatEights(const FixedDecimal* x, float* out, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m512d d = CountsToDouble8(_mm512_loadu_si512(x + i));
    if (AllEightBelow(d, kLaneLimit))
      _mm256_storeu_ps(out + i, _mm512_maskz_cvtpd_ps(0xFF, _mm512_div_pd(d, _mm512_set1_pd(10000.0))));
    else
      for (int j = i; j < i + 8; ++j) out[j] = x[j].ToFloat();
  }
  return i;
}
#else
int ToFixedEights(const float*, FixedDecimal*, int) { return 0; }
int ToFloatEights(const FixedDecimal*, float*, int) { return 0; }
#endif

}  // namespace velqor
