/*
 * Applies per-line formulas to whole arrays in two parts: a lane kernel goes first and returns how
 * many lines it finished, and the plain loop carries on from there. A kernel may stop early at
 * values outside its range, so the plain loop serves those lines as well as the tail.
 */
#include "analysis/spectrum_lines.h"

#include "analysis/fixed_math.h"
#include "analysis/lane_kernels.h"

namespace velqor {
namespace {

double WeightedLine(FixedDecimal a, FixedDecimal m, float factor) {
  return Times(a, m).ToDouble() * static_cast<double>(factor);
}

// The wider lanes take the factor's count as an exact double.
bool WideFor(FixedDecimal a) { return a.Raw() > -kExactProducts && a.Raw() < kExactProducts; }

}  // namespace

void WeightedLinesToFixed(FixedDecimal a, const FixedDecimal* m, const float* factor, FixedDecimal* out, int count) {
  // A count too large for the lanes starts k at 0, leaving every line to the plain loop.
  int k = WideFor(a) ? VELQOR_WIDEST(0, WeightedLinesToFixed(a, m, factor, out, count)) : 0;
  for (; k < count; ++k) out[k] = ToFixed(WeightedLine(a, m[k], factor[k]));
}

void WeightedLinesToFloat(FixedDecimal a, const FixedDecimal* m, const float* factor, float* out, int count) {
  int k = WideFor(a) ? VELQOR_WIDEST(0, WeightedLinesToFloat(a, m, factor, out, count)) : 0;
  for (; k < count; ++k) out[k] = static_cast<float>(WeightedLine(a, m[k], factor[k]));
}

void RunningMeanLines(const FixedDecimal* value, FixedDecimal* mean, double divisor, int count) {
  int k = VELQOR_WIDEST(0, RunningMeanLines(value, mean, divisor, count));
  // Mean 10, value 16 and divisor 3 give 10 + 6 / 3 = 12.
  for (; k < count; ++k) mean[k] += Divided(value[k] - mean[k], divisor);
}

}  // namespace velqor
