#pragma once
// The per-line steps of the spectra that the windows share: the normalised magnitudes
// weighted by the deviation and the spectral factors, and the running means of the
// lines.
#include "common/fixed_decimal.h"

namespace velqor {

// out[k] = ToFixed(Times(a, m[k]).ToDouble() × factor[k]) for k in [0, count).
void WeightedLinesToFixed(FixedDecimal a, const FixedDecimal* m, const float* factor, FixedDecimal* out, int count);

// out[k] = float(Times(a, m[k]).ToDouble() × factor[k]) for k in [0, count).
void WeightedLinesToFloat(FixedDecimal a, const FixedDecimal* m, const float* factor, float* out, int count);

// mean[k] += Divided(value[k] − mean[k], divisor) for k in [0, count).
void RunningMeanLines(const FixedDecimal* value, FixedDecimal* mean, double divisor, int count);

}  // namespace velqor
