#pragma once
// The windows' smoothings. The feedback window's, s(i) := (s(i) + w·s(i + 1) + w·s(i − 1)) / d in place,
// ascending, so that s(i − 1) is already smoothed when s(i) is formed: products are
// FixedDecimal products, the division is Divided's (in double). Each value waits for the
// one before it; where the processor has four or eight lanes, most of that wait is
// taken away (chain_plan.h).
#include "common/fixed_decimal.h"

namespace velqor {

// The smoothing of x[1..n] for w / d = 0.1 / 1.2 (num/den = 6/5) or 0.3 / 1.6 (8/5), with
// x[0] and x[n + 1] set by the caller (the ends copied). a and b are the two channels.
template <int64_t num, int64_t den>
void SmoothChannels(FixedDecimal* a, FixedDecimal* b, int n, FixedDecimal w, double d);

// The analysis repair's smoothing of floats, s(i) := float((s(i) + 0.3·s(i − 1) +
// 0.3·s(i + 1)) / 1.6) formed in double in that order, in place and ascending over x[1..n]
// of both channels, with x[0] and x[n + 1] set by the caller.
void SmoothFloatChannels(float* a, float* b, int n);

}  // namespace velqor
