#include "analysis/chain_smoothing.h"

#include <cstdint>

#include "analysis/fixed_math.h"
#include "analysis/lane_kernels.h"

namespace velqor {

namespace {

float Smoothed(float before, float here, float after) {
  return static_cast<float>((static_cast<double>(here) + 0.3 * static_cast<double>(before) +
                             0.3 * static_cast<double>(after)) / 1.6);
}

}  // namespace

void SmoothFloatChannels(float* a, float* b, int n) {
  // The wider lanes' plan (chain_plan.h) takes each chain as far as it can.
  int doneA = 1, doneB = 1;
#if defined(VELQOR_WIDE_LANES)
  if (LanesInUse() == 8)
    avx512::SmoothFloatChains(a, b, n, doneA, doneB);
  else if (LanesInUse() == 4)
    avx2::SmoothFloatChains(a, b, n, doneA, doneB);
#endif
  // The two chains side by side, so that the processor can overlap them.
  int i = doneA < doneB ? doneA : doneB;
  for (; i <= n; ++i) {
    if (i >= doneA) a[i] = Smoothed(a[i - 1], a[i], a[i + 1]);
    if (i >= doneB) b[i] = Smoothed(b[i - 1], b[i], b[i + 1]);
  }
}

template <int64_t num, int64_t den>
void SmoothChannels(FixedDecimal* a, FixedDecimal* b, int n, FixedDecimal w, double d) {
  int doneA = 1, doneB = 1;
#if defined(VELQOR_WIDE_LANES)
  if (LanesInUse() == 8)
    avx512::SmoothChains(a, b, n, w, d, doneA, doneB);
  else if (LanesInUse() == 4)
    avx2::SmoothChains(a, b, n, w, d, doneA, doneB);
#endif
  // The two chains side by side, so that the processor can overlap them.
  for (int i = doneA < doneB ? doneA : doneB; i <= n; ++i) {
    if (i >= doneA) a[i] = DividedByRatio<num, den>(a[i] + Times(w, a[i + 1]) + Times(w, a[i - 1]), d);
    if (i >= doneB) b[i] = DividedByRatio<num, den>(b[i] + Times(w, b[i + 1]) + Times(w, b[i - 1]), d);
  }
}

template void SmoothChannels<6, 5>(FixedDecimal*, FixedDecimal*, int, FixedDecimal, double);
template void SmoothChannels<8, 5>(FixedDecimal*, FixedDecimal*, int, FixedDecimal, double);

}  // namespace velqor
