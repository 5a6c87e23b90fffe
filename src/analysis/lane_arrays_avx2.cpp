// The array conversions and sums of counts four lanes wide, each lane doing the plain
// form's operations in its order.
#include "analysis/lane_kernels.h"
#include "analysis/lanes_avx2.h"

#pragma GCC target("avx2,fma")

namespace velqor::avx2 {

int ToFixedArray(const float* x, FixedDecimal* out, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m256d s = _mm256_mul_pd(FloatsToDouble4(x + i), _mm256_set1_pd(10000.0));
    if (!AllFourBelow(s, kLaneLimit)) break;
    Store4(out + i, RoundScaled4(s));
  }
  return i;
}

int ToFloatArray(const FixedDecimal* x, float* out, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m256d ok = AllOnes4();
    const __m256d d = CheckedCountsToDouble4(Load4(x + i), ok);
    if (!AllFour(ok)) break;
    _mm_storeu_ps(out + i, _mm256_cvtpd_ps(Tenthousandths4(d)));
  }
  return i;
}

// |d| of a count difference as the plain form takes it, wrapping: (d ^ s) − s with s the
// sign's mask is 0 − d for a negative d.
int SumOf(const FixedDecimal* x, int count, int64_t start, bool distances, int64_t& total) {
  const __m256i from = _mm256_set1_epi64x(start);
  __m256i sum = _mm256_setzero_si256();
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m256i v = Load4(x + i);
    if (distances) {
      const __m256i d = _mm256_sub_epi64(from, v);
      const __m256i sign = _mm256_cmpgt_epi64(_mm256_setzero_si256(), d);
      v = _mm256_sub_epi64(_mm256_xor_si256(d, sign), sign);
    }
    sum = _mm256_add_epi64(sum, v);
  }
  total = LaneTotal4(sum);
  return i;
}

int SubtractFromEach(FixedDecimal* x, int count, int64_t v) {
  int i = 0;
  for (; i + 4 <= count; i += 4) Store4(x + i, _mm256_sub_epi64(Load4(x + i), _mm256_set1_epi64x(v)));
  return i;
}

int CutFloatsToOneDecimal(float* x, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m256d tenfold = _mm256_mul_pd(FloatsToDouble4(x + i), _mm256_set1_pd(10.0));
    const __m256d whole = _mm256_round_pd(tenfold, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    _mm_storeu_ps(x + i, _mm256_cvtpd_ps(_mm256_div_pd(whole, _mm256_set1_pd(10.0))));
  }
  return i;
}

}  // namespace velqor::avx2
