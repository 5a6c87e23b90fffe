// The eight-lane forms of the array conversions (AVX-512), each lane doing the two-lane
// form's operations in its order, and the sums of counts. The zero-masked forms are the
// plain ones with every lane kept (GCC 12 warns about the plain ones' unset pass-through
// operand).
#include "analysis/fixed_math.h"
#include "common/rounding.h"

#include <cstdint>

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

namespace {

// Each function does whole eights from the start and answers how many values it did.
VELQOR_EIGHT_LANES int SumEights(const FixedDecimal* x, int count, int64_t start, bool distances, int64_t& total) {
  const __m512i from = _mm512_set1_epi64(start);
  __m512i sum = _mm512_setzero_si512();
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m512i v = _mm512_loadu_si512(x + i);
    sum = _mm512_add_epi64(sum, distances ? _mm512_maskz_abs_epi64(0xFF, _mm512_sub_epi64(from, v)) : v);
  }
  total = LaneTotal8(sum);
  return i;
}

VELQOR_EIGHT_LANES int SubtractEights(FixedDecimal* x, int count, int64_t v) {
  int i = 0;
  for (; i + 8 <= count; i += 8)
    _mm512_storeu_si512(x + i, _mm512_sub_epi64(_mm512_loadu_si512(x + i), _mm512_set1_epi64(v)));
  return i;
}

VELQOR_EIGHT_LANES int CutEights(float* x, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m512d tenfold = _mm512_mul_pd(_mm512_maskz_cvtps_pd(0xFF, _mm256_loadu_ps(x + i)), _mm512_set1_pd(10.0));
    const __m512d whole = _mm512_maskz_roundscale_pd(0xFF, tenfold, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    _mm256_storeu_ps(x + i, _mm512_maskz_cvtpd_ps(0xFF, _mm512_div_pd(whole, _mm512_set1_pd(10.0))));
  }
  return i;
}

}  // namespace
#else
int ToFixedEights(const float*, FixedDecimal*, int) { return 0; }
int ToFloatEights(const FixedDecimal*, float*, int) { return 0; }
#endif

namespace {

// Both sums one value at a time, from the first one the lanes left; the counts added as
// unsigned numbers so that a total past 64 bits wraps as the lanes' does.
int64_t SumFrom(const FixedDecimal* x, int i, int count, FixedDecimal from, bool distances, uint64_t total) {
  if (!distances) {
    for (; i < count; ++i) total += static_cast<uint64_t>(x[i].Raw());
    return static_cast<int64_t>(total);
  }
  for (; i < count; ++i) {
    const uint64_t d = static_cast<uint64_t>(from.Raw()) - static_cast<uint64_t>(x[i].Raw());
    total += static_cast<int64_t>(d) < 0 ? 0 - d : d;
  }
  return static_cast<int64_t>(total);
}

FixedDecimal Sum(const FixedDecimal* x, int count, FixedDecimal from, bool distances) {
  int i = 0;
  int64_t total = 0;
#if defined(VELQOR_WIDE_LANES)
  if (LanesInUse() == 8) i = SumEights(x, count, from.Raw(), distances, total);
#endif
  return FixedDecimal::FromRaw(SumFrom(x, i, count, from, distances, static_cast<uint64_t>(total)));
}

}  // namespace

FixedDecimal SumOf(const FixedDecimal* x, int count) { return Sum(x, count, FixedDecimal(), false); }

FixedDecimal SumOfDistances(const FixedDecimal* x, int count, FixedDecimal from) {
  return Sum(x, count, from, true);
}

void SubtractFromEach(FixedDecimal* x, int count, FixedDecimal v) {
  int i = 0;
#if defined(VELQOR_WIDE_LANES)
  if (LanesInUse() == 8) i = SubtractEights(x, count, v.Raw());
#endif
  for (; i < count; ++i) x[i] = FixedDecimal::FromRaw(static_cast<int64_t>(static_cast<uint64_t>(x[i].Raw()) - static_cast<uint64_t>(v.Raw())));
}

void CutFloatsToOneDecimal(float* x, int count) {
  int i = 0;
#if defined(VELQOR_WIDE_LANES)
  if (LanesInUse() == 8) i = CutEights(x, count);
#endif
  for (; i < count; ++i) x[i] = static_cast<float>(CutToOneDecimal(x[i]));
}

}  // namespace velqor
