#pragma once
// The smoothing chains' lane plan, shared by its four- and eight-lane forms
// (chain_smoothing_avx2.cpp, chain_smoothing_avx512.cpp).
//
// The chain is y(i) = Divided(S(i) + t(i − 1), d) with S(i) = x(i) + Times(w, x(i + 1))
// (known from the start) and t(i) = Times(w, y(i)), t(0) from x(0). Only t(i − 1) ties a
// sample to the one before, and it is a whole count close to what the same recurrence in
// real numbers gives. So:
//  1. the same recurrence in real numbers (in double, a first-order scan in the lanes)
//     gives each t(i) as a real number u, and p(i) = round(u − 0.45);
//  2. for every sample at once, y and t are worked out for t(i − 1) = p(i − 1) and
//     p(i − 1) + 1, in the lanes, with the same operations and roundings as Divided and
//     Times (DividedCounts and TimesCounts of the lane headers, whose counts as doubles
//     are exact);
//  3. one pass along the chain picks, from the t it has, the worked-out y and t.
// Step 3 follows the real chain exactly; the prediction only decides which two cases are
// worked out. The chain's y strays from the real-number one by its roundings: half a
// count in y and half a count in t (which enters y divided by d) a step, shrunk by w / d
// (1/12 or 3/16) a step after, so about a count at most; w·y then lies within 0.3 (plus
// the double's own tiny error) of u, and the chain's t, its rounding, is round(u − 0.45)
// or the next count. Where it is neither, the pass stops there and the caller goes on
// with the plain form from that sample.
//
// The float chain follows the same plan with floats for counts: the real-number
// recurrence (shrinking by 0.3 / 1.6 a step) predicts each sample as the float p(i)
// nearest to it; every sample is worked out for s(i − 1) = p(i − 1) and the floats next
// to it on either side, each lane doing the plain form's operations in its order on the
// same doubles; the pass along the chain picks by the float it has. Each step's rounding
// to float strays by half a float step, shrunk by 3/16 a step after, so the chain stays
// within 0.62 of a step of the real recurrence, and within 1.12 of p: the next float on
// either side at most. Where a float is not among the three (a step of a different size
// across a power of two), the pass stops and the plain form goes on.
#include <cstdint>
#include <cstring>

#include "common/fixed_decimal.h"
#include "common/instrument.h"

namespace velqor::chain_plan {

// The chains smooth one window's block, no longer than its transform.
constexpr int kMaxSamples = instrument::kLongestTransform;

// What steps 1 and 2 work out for one channel, by sample.
struct Cases {
  alignas(64) int64_t p[kMaxSamples + 8];
  alignas(64) int64_t y[2][kMaxSamples + 8];
  alignas(64) int64_t t[2][kMaxSamples + 8];
  int64_t t0;
};

struct FloatCases {
  alignas(64) int32_t p[kMaxSamples + 8];     // the predicted floats' bits
  alignas(64) int32_t y[3][kMaxSamples + 8];  // the smoothed floats' bits, by case
};

// One step of step 3: the case the chain's t(i − 1) falls in, chosen without a branch
// (both cases' values are loaded before t is known); false when it is neither.
inline bool Follow(const Cases& c, int i, int64_t& t, FixedDecimal* x) {
  const int64_t p = c.p[i - 1];
  const int64_t second = -static_cast<int64_t>(t != p);  // all ones for the second case: a mask, not a branch
  const int64_t y = c.y[0][i] ^ ((c.y[0][i] ^ c.y[1][i]) & second);
  const int64_t next = c.t[0][i] ^ ((c.t[0][i] ^ c.t[1][i]) & second);
  if (static_cast<uint64_t>(t - p) > 1) return false;
  x[i] = FixedDecimal::FromRaw(y);
  t = next;
  return true;
}

// One step along a float chain: the case its float falls in, chosen with masks.
inline bool FollowFloat(const FloatCases& c, int i, int32_t& bits, float* x) {
  const int64_t k = static_cast<int64_t>(bits) - c.p[i - 1];  // −1, 0 or 1
  const int32_t first = -static_cast<int32_t>(k < 0), last = -static_cast<int32_t>(k > 0);
  const int32_t middle = c.y[1][i];
  const int32_t y = middle ^ ((middle ^ c.y[0][i]) & first) ^ ((middle ^ c.y[2][i]) & last);
  if (static_cast<uint64_t>(k + 1) > 2) return false;
  std::memcpy(x + i, &y, sizeof y);
  bits = y;
  return true;
}

// Step 3 along both chains side by side, so that the processor overlaps them; a chain
// whose t is none of its cases stops there.
inline void FollowChains(const Cases& ca, const Cases& cb, FixedDecimal* a, FixedDecimal* b, int n, int& doneA,
                         int& doneB) {
  int64_t ta = ca.t0, tb = cb.t0;
  doneA = doneB = n + 1;
  for (int i = 1; i <= n; ++i) {
    if (doneA > n && !Follow(ca, i, ta, a)) doneA = i;
    if (doneB > n && !Follow(cb, i, tb, b)) doneB = i;
  }
}

inline void FollowFloatChains(const FloatCases& ca, const FloatCases& cb, float* a, float* b, int n, int& doneA,
                              int& doneB) {
  int32_t ta, tb;
  std::memcpy(&ta, a, sizeof ta);
  std::memcpy(&tb, b, sizeof tb);
  doneA = doneB = n + 1;
  for (int i = 1; i <= n; ++i) {
    if (doneA > n && !FollowFloat(ca, i, ta, a)) doneA = i;
    if (doneB > n && !FollowFloat(cb, i, tb, b)) doneB = i;
  }
}

}  // namespace velqor::chain_plan
