#pragma once
// The pair replacement shared by the analysis and feedback repairs: samples outside
// 88..168 are replaced by in-range sample pairs of the same block, then the block is
// judged by the 58..198 limits. Works on any sample type (floats in the analysis
// window, FixedDecimal in the feedback window).
#include <array>

#include "common/instrument.h"

namespace velqor {

// w1[1..n], w2[1..n] are repaired in place. Returns true when the result lies within
// 58..198 everywhere (the block is accepted).
template <typename T>
bool ReplaceArtefactPairs(T* w1, T* w2, int n) {
  const T lo(88), hi(168);
  // A block with every sample within 88..168 has nothing to replace, and lies within
  // 58..198: accepted as it is, without the lists.
  bool inside = true;
  for (int i = 1; i <= n; ++i) inside &= !(w1[i] > hi || w1[i] < lo) & !(w2[i] > hi || w2[i] < lo);
  if (inside) return true;
  // Good pairs G(1..n); entries beyond those filled read as (0, 0).
  std::array<T, instrument::kLongestTransform + 1> g1{}, g2{};
  int count = 0;
  for (int i = 1; i <= n; ++i) {
    if (lo < w1[i] && w1[i] < hi && lo < w2[i] && w2[i] < hi) {
      ++count;
      g1[count] = w1[i];
      g2[count] = w2[i];
    }
  }
  int c1 = 0, c2 = 0;
  for (int i = 1; i <= n; ++i) {
    if (w1[i] > hi || w1[i] < lo) {
      ++c1;
      w1[i] = g1[c1];
      w2[i] = g2[c1];
    }
    if (w2[i] > hi || w2[i] < lo) {
      ++c2;
      w2[i] = g2[c2];
      w1[i] = g1[c2];
    }
  }
  const T bottom(58), top(198);
  for (int i = 1; i <= n; ++i) {
    if (w1[i] > top || w1[i] < bottom || w2[i] > top || w2[i] < bottom) return false;
  }
  return true;
}

}  // namespace velqor
