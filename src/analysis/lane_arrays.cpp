// The array conversions and sums of counts: the plain forms, two lanes at a time (SSE2)
// where there are lanes, and the choice of a wider form.
#include "analysis/fixed_math.h"
#include "analysis/lane_kernels.h"
#include "common/rounding.h"

#include <cstdint>

namespace velqor {

// Two at a time in the lanes: a float's double is exact, then ToFixed's scaling and
// rounding (RoundScaledPair). A pair out of the lanes' range, and an odd last value, go
// through ToFixed, which throws where it must.
void ToFixedArray(const float* x, FixedDecimal* out, int count) {
  int i = VELQOR_WIDEST(0, ToFixedArray(x, out, count));
#if defined(__SSE2__)
  for (; i + 1 < count; i += 2) {
    const __m128d d = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(x + i))));
    __m128i counts;
    if (RoundScaledPair(_mm_mul_pd(d, _mm_set1_pd(10000.0)), counts)) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), counts);
    } else {
      out[i] = ToFixed(x[i]);
      out[i + 1] = ToFixed(x[i + 1]);
    }
  }
#endif
  for (; i < count; ++i) out[i] = ToFixed(x[i]);
}

// Two at a time in the lanes: the count's double (exact in the range CountsToDoublePair
// checks), divided by 10000, rounded to float to nearest as static_cast rounds. Pairs out
// of that range and an odd last value take ToFloat.
void ToFloatArray(const FixedDecimal* x, float* out, int count) {
  int i = VELQOR_WIDEST(0, ToFloatArray(x, out, count));
#if defined(__SSE2__)
  for (; i + 1 < count; i += 2) {
    __m128d d;
    if (CountsToDoublePair(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i)), d)) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_castps_si128(_mm_cvtpd_ps(_mm_div_pd(d, _mm_set1_pd(10000.0)))));
    } else {
      out[i] = x[i].ToFloat();
      out[i + 1] = x[i + 1].ToFloat();
    }
  }
#endif
  for (; i < count; ++i) out[i] = x[i].ToFloat();
}

namespace {

// Both sums one value at a time; the counts added as unsigned numbers so that a total
// past 64 bits wraps as the lanes' does.
FixedDecimal Sum(const FixedDecimal* x, int count, FixedDecimal from, bool distances) {
  int64_t laneTotal = 0;
  int i = VELQOR_WIDEST(0, SumOf(x, count, from.Raw(), distances, laneTotal));
  uint64_t total = static_cast<uint64_t>(laneTotal);
  for (; i < count; ++i) {
    if (!distances) {
      total += static_cast<uint64_t>(x[i].Raw());
      continue;
    }
    const uint64_t d = static_cast<uint64_t>(from.Raw()) - static_cast<uint64_t>(x[i].Raw());
    total += static_cast<int64_t>(d) < 0 ? 0 - d : d;
  }
  return FixedDecimal::FromRaw(static_cast<int64_t>(total));
}

}  // namespace

FixedDecimal SumOf(const FixedDecimal* x, int count) { return Sum(x, count, FixedDecimal(), false); }

FixedDecimal SumOfDistances(const FixedDecimal* x, int count, FixedDecimal from) {
  return Sum(x, count, from, true);
}

void SubtractFromEach(FixedDecimal* x, int count, FixedDecimal v) {
  int i = VELQOR_WIDEST(0, SubtractFromEach(x, count, v.Raw()));
  for (; i < count; ++i)
    x[i] = FixedDecimal::FromRaw(static_cast<int64_t>(static_cast<uint64_t>(x[i].Raw()) - static_cast<uint64_t>(v.Raw())));
}

void CutFloatsToOneDecimal(float* x, int count) {
  int i = VELQOR_WIDEST(0, CutFloatsToOneDecimal(x, count));
  for (; i < count; ++i) x[i] = static_cast<float>(CutToOneDecimal(x[i]));
}

}  // namespace velqor
