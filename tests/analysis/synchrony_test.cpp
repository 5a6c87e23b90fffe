/*
 * Checks the measures of how alike the two channels are. BlockSynchrony correlates the samples of
 * a block, ComputeCoherence compares the phases line by line, and ComputeIntervalStatistics
 * averages both over a range of blocks and fits the coherence curve to the synchrony mean.
 * ComputeCoherence works on the stores, so ComputeBlockSpectrum must have run for the same block
 * first.
 */
#include "analysis/synchrony.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "analysis/bands.h"
#include "analysis/block_spectrum.h"

namespace velqor {
namespace {

// Both channels get the same values. The range 60 to 196 is symmetrical around 128, so the
// mirrored value 256 - x stays within it.
SampleBlock Noise(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(60, 196);
  SampleBlock b;
  for (int i = 1; i <= 256; ++i) b(i, 1) = b(i, 2) = static_cast<float>(byte(rng));
  return b;
}

// The arguments come as x, y, the reverse of std::atan2. The comparison is exact and rests on π
// written with eight decimals, and the origin gives 0.
TEST(ATan2, Cases) {
  struct Case {
    double x, y, expected;
  } cases[] = {
      {-1, 0, 3.14159265}, {0, -2, -3.14159265 / 2}, {0, 0, 0}, {0, 3, 3.14159265 / 2},
      {1, 1, std::atan(1.0)}, {2, 0, 0}, {-1, 1, 3.14159265 - std::atan(1.0)}, {-1, -1, -(3.14159265 - std::atan(1.0))},
  };
  for (const Case& c : cases) EXPECT_EQ(ATan2(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

TEST(BlockSynchrony, IdenticalMirroredAndFlatChannels) {
  // The result is rounded down, so a correlation a hair under 100 would read 99; many seeds make
  // such a case likely to show.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SampleBlock same = Noise(seed);
    EXPECT_EQ(BlockSynchrony(same), 100.0f);
    SampleBlock mirror = same;
    for (int i = 1; i <= 256; ++i) mirror(i, 2) = 256 - mirror(i, 1);
    EXPECT_EQ(BlockSynchrony(mirror), -100.0f);  // kept within −100 .. 100
    SampleBlock flat = same;
    // A channel without deviation would mean a division by zero; the answer has to be 0.
    for (int i = 1; i <= 256; ++i) flat(i, 1) = 128;
    EXPECT_EQ(BlockSynchrony(flat), 0.0f);
  }
}

TEST(BlockSynchrony, RoundsDownToAWholeNumber) {
  // Channel 2 = channel 1 plus independent noise: the correlation is fractional.
  SampleBlock b = Noise(5);
  std::mt19937 rng(9);
  std::uniform_int_distribution<int> d(-60, 60);
  for (int i = 1; i <= 256; ++i) b(i, 2) = b(i, 1) + static_cast<float>(d(rng));
  // The same correlation worked out in plain doubles: the means first, then the products of the
  // distances from them.
  double m1 = 0, m2 = 0, s12 = 0, s11 = 0, s22 = 0;
  for (int i = 1; i <= 256; ++i) m1 += b(i, 1) / 256.0, m2 += b(i, 2) / 256.0;
  for (int i = 1; i <= 256; ++i) {
    s12 += (b(i, 1) - m1) * (b(i, 2) - m2);
    s11 += (b(i, 1) - m1) * (b(i, 1) - m1);
    s22 += (b(i, 2) - m2) * (b(i, 2) - m2);
  }
  EXPECT_EQ(BlockSynchrony(b), static_cast<float>(std::floor(100 * s12 / std::sqrt(s11 * s22))));
  for (int i = 1; i <= 256; ++i) b(i, 2) = 256 - b(i, 2);  // negative: rounded towards minus infinity
  // Mirroring channel 2 only turns the sign of s12, so the sums above still serve. A correlation
  // of 42.3 reads 42, but -42.3 reads -43.
  EXPECT_EQ(BlockSynchrony(b), static_cast<float>(std::floor(-100 * s12 / std::sqrt(s11 * s22))));
}

TEST(ComputeCoherence, EqualPhasesGive100AndOppositePhasesMinus100) {
  auto s = std::make_unique<AnalysisStores>();
  SampleBlock b;
  for (int i = 1; i <= 256; ++i) {
    const double t = (i - 1) / 128.0;
    b(i, 1) = static_cast<float>(128 + 30 * std::sin(2 * 3.141592653589793 * 10 * t));
    b(i, 2) = b(i, 1);
  }
  SpectralFactors f = UnitSpectralFactors();
  ComputeBlockSpectrum(b, f, 1, *s);
  ComputeCoherence(1, *s);
  // Holds on all 64 lines, also those that carry almost nothing of the sine, because equal
  // channels have equal phases everywhere.
  for (int k = 1; k <= 64; ++k) EXPECT_EQ(s->CoherenceStore[1][k], 100.0f) << k;
  for (int i = 1; i <= 256; ++i) b(i, 2) = 256 - b(i, 1);  // phase π on every line but the mean
  ComputeBlockSpectrum(b, f, 2, *s);
  ComputeCoherence(2, *s);
  EXPECT_NEAR(s->CoherenceStore[2][21], -100.0f, 1e-3);  // 10 Hz
  EXPECT_EQ(s->CoherenceStore[2][1], s->CoherenceStore[2][2]);  // line 1 repeats line 2
  EXPECT_NEAR(s->MeanCoherence[21], 0.0f, 1e-3);  // running mean of +100 and −100
}

TEST(IntervalStatistics, SynchronyMeanAndCoherenceShift) {
  auto s = std::make_unique<AnalysisStores>();
  s->SynchronyValues[1] = 10;
  s->SynchronyValues[2] = 20;
  s->SynchronyValues[3] = 31;
  for (int t = 1; t <= 3; ++t)
    for (int k = 1; k <= 64; ++k) s->CoherenceStore[t][k] = 40;
  ComputeIntervalStatistics(1, 3, *s);
  // (10 + 20 + 31) / 3 is 20.33, kept to one decimal.
  EXPECT_EQ(s->SynchronyMean, 20.3f);
  // Curve mean 40, synchrony mean 20.3: every line lowered by 19.7.
  for (int k = 1; k <= 64; ++k) EXPECT_EQ(s->MeanCoherence[k], 20.3f) << k;

  // Mean 40 (one line 130, one −50, the rest 40) and synchrony 30: lowered by 10, then the
  // line at 120 brings the whole curve down by 100/120.
  for (int k = 1; k <= 64; ++k) s->CoherenceStore[1][k] = 40;
  s->CoherenceStore[1][5] = 130;
  s->CoherenceStore[1][6] = -50;
  s->SynchronyValues[1] = 30;
  // Only block 1 is in the interval, so the values left in blocks 2 and 3 do not count.
  ComputeIntervalStatistics(1, 1, *s);
  EXPECT_EQ(s->SynchronyMean, 30.0f);
  EXPECT_EQ(s->MeanCoherence[5], 100.0f);
  EXPECT_EQ(s->MeanCoherence[6], -50.0f);
  EXPECT_EQ(s->MeanCoherence[1], 25.0f);
}

}  // namespace
}  // namespace velqor
