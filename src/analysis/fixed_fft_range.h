#pragma once
// The range of counts the transform's lane forms take, from the stage count of the
// longest transform (the argument is in fixed_fft.cpp, beside FitsTheLanes). A longer
// block either still fits with a narrower range or stops the build here.
#include <cstdint>

#include "common/instrument.h"

namespace velqor::fft_range {

constexpr int StagesOf(int n) {
  int stages = 0;
  while ((1 << stages) < n) ++stages;
  return stages;
}
constexpr int kLongestStages = StagesOf(instrument::kLongestTransform);
static_assert((1 << kLongestStages) == instrument::kLongestTransform,
              "the transform is radix 2: the longest block must hold a power of two of samples");

// 1 + √2 rounded up: what one stage can multiply a bound on the counts by.
constexpr double kStageGrowth = 2.41421357;
constexpr double PowerOfTwo(int bits) { return static_cast<double>(int64_t{1} << bits); }
// A bound on the counts after `stages` stages from counts within ±2^bits: M becomes
// M(1 + √2) + 1 at each stage (the + 1 is the rounding of the products).
constexpr double BoundAfter(int bits, int stages) {
  double bound = PowerOfTwo(bits);
  for (int s = 0; s < stages; ++s) bound = bound * kStageGrowth + 1;
  return bound;
}

// CountsToDouble and the magic rounding are exact below 2^51; the lanes keep a factor of
// two to spare and so stay below 2^50.
constexpr int kExactBits = 51;
constexpr int kKeptBits = kExactBits - 1;
// The widest entry range whose counts stay below 2^50 through the longest transform: 39
// bits for the 8 stages of 256 samples, 38 for the 9 of 512.
constexpr int EntryBitsFor(int stages) {
  int bits = kKeptBits;
  while (bits > 0 && BoundAfter(bits, stages) >= PowerOfTwo(kKeptBits)) --bits;
  return bits;
}
constexpr int kEntryBits = EntryBitsFor(kLongestStages);
static_assert(2 * BoundAfter(kEntryBits, kLongestStages) <= PowerOfTwo(kExactBits),
              "the lane forms keep a factor of two below 2^51 through the longest transform's stages");
// A block's spectrum is at most its length times its largest sample (a byte, 10000 counts
// a unit): the inverse of it must still enter the lanes.
static_assert(int64_t{instrument::kLongestTransform} * 256 * 10000 < (int64_t{1} << kEntryBits),
              "the longest transform leaves the lane forms too narrow a range for a block's spectrum");

// A count x lies in [−2^kEntryBits, 2^kEntryBits) exactly when its bits kEntryBits to 63
// are all equal (the sign extended), that is when the bits of x ^ (x << 1) under this mask
// are all zero.
constexpr uint64_t kOutsideMask = ~uint64_t{0} << (kEntryBits + 1);

}  // namespace velqor::fft_range
