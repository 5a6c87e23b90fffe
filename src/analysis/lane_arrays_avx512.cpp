// The array conversions and sums of counts eight lanes wide, each lane doing the plain
// form's operations in its order.
#include "analysis/lane_kernels.h"
#include "analysis/lanes_avx512.h"

#pragma GCC target("avx512f,avx512dq")

namespace velqor::avx512 {

// A float's double is exact, times 10000, then ToFixed's rounding below 2^51.
int ToFixedArray(const float* x, FixedDecimal* out, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m512d s = _mm512_mul_pd(FloatsToDouble8(x + i), _mm512_set1_pd(10000.0));
    if (!AllEightBelow(s, kLaneLimit)) break;
    Store8(out + i, RoundScaled8(s));
  }
  return i;
}

// The count's double (exact below 2^51, which is checked), divided by 10000, rounded to
// float to nearest as static_cast rounds.
int ToFloatArray(const FixedDecimal* x, float* out, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m512d d = CountsToDouble8(Load8(x + i));
    if (!AllEightBelow(d, kLaneLimit)) break;
    _mm256_storeu_ps(out + i, DoubleToFloats8(_mm512_div_pd(d, _mm512_set1_pd(10000.0))));
  }
  return i;
}

int SumOf(const FixedDecimal* x, int count, int64_t start, bool distances, int64_t& total) {
  const __m512i from = _mm512_set1_epi64(start);
  __m512i sum = _mm512_setzero_si512();
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m512i v = Load8(x + i);
    sum = _mm512_add_epi64(sum, distances ? _mm512_maskz_abs_epi64(0xFF, _mm512_sub_epi64(from, v)) : v);
  }
  total = LaneTotal8(sum);
  return i;
}

int SubtractFromEach(FixedDecimal* x, int count, int64_t v) {
  int i = 0;
  for (; i + 8 <= count; i += 8) Store8(x + i, _mm512_sub_epi64(Load8(x + i), _mm512_set1_epi64(v)));
  return i;
}

int CutFloatsToOneDecimal(float* x, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m512d tenfold = _mm512_mul_pd(FloatsToDouble8(x + i), _mm512_set1_pd(10.0));
    const __m512d whole = _mm512_maskz_roundscale_pd(0xFF, tenfold, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    _mm256_storeu_ps(x + i, DoubleToFloats8(_mm512_div_pd(whole, _mm512_set1_pd(10.0))));
  }
  return i;
}

}  // namespace velqor::avx512
