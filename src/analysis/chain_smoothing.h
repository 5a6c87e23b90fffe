#pragma once
// The feedback window's smoothings, s(i) := (s(i) + w·s(i + 1) + w·s(i − 1)) / d in place,
// ascending, so that s(i − 1) is already smoothed when s(i) is formed: products are
// FixedDecimal products, the division is Divided's (in double). Each value waits for the
// one before it; where the processor has eight lanes, most of that wait is taken away.
#include "common/fixed_decimal.h"

namespace velqor {

// The smoothing of x[1..n] for w / d = 0.1 / 1.2 (num/den = 6/5) or 0.3 / 1.6 (8/5), with
// x[0] and x[n + 1] set by the caller (the ends copied). a and b are the two channels.
template <int64_t num, int64_t den>
void SmoothChannels(FixedDecimal* a, FixedDecimal* b, int n, FixedDecimal w, double d);

// The lane form: smooths a[1..] and b[1..] as far as it can and answers, for each, the
// first sample it left (n + 1 when all are done, 1 when none); the caller smooths the rest.
void SmoothAheadEight(FixedDecimal* a, FixedDecimal* b, int n, FixedDecimal w, double d, int& doneA, int& doneB);

}  // namespace velqor
