#pragma once
// The per-channel steps every window's spectrum shares: mean and mean absolute
// deviation, the forward transform with line 1 replaced by half of line 2, and the
// magnitudes scaled so that the largest line reads 150.
#include <array>

#include "analysis/fixed_fft.h"
#include "common/fixed_decimal.h"

namespace velqor {

struct ChannelMoments {
  FixedDecimal mean;
  FixedDecimal deviation;  // MeanAbsDeviation
};

// x[1..n]: the mean Σx / n and the deviation Σ|mean − x| / n, sums exact, quotients in double.
ChannelMoments MeanAndDeviation(const FixedDecimal* x, int n);

// Loads x[1..n] into FftReal (index 0 copied too, it is carried along), runs the
// forward transform, then replaces line 1 (the direct component) by half of line 2.
void TransformChannel(const FixedDecimal* x, int n, FftArrays& work);

// NormalisedMagnitude of lines 1..lines: √(re² + im²) in double as FixedDecimal, then
// 150 × magnitude / M with M the largest magnitude (at least 0.1). With roundDown the
// result is rounded down to a whole number (the long recording's variant).
void NormaliseMagnitudes(const FftArrays& work, int lines, bool roundDown, FixedDecimal* out);

}  // namespace velqor
