/*
 * Checks the block spectrum, its running mean, the mains level and the mains filter on flat blocks
 * and pure sines, whose results can be worked out by hand. Each fixture test calls
 * ComputeBlockSpectrum, which leaves its results in the shared stores, and reads them there. The
 * filter test runs FilterMains on the same block and stores after that call. Many comparisons are
 * exact, so the order of rounding and narrowing in the expected values matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "analysis/block_spectrum.h"
#include "analysis/channel_transform.h"
#include "analysis/fixed_math.h"
#include "analysis/mains_filter.h"

namespace velqor {
namespace {

constexpr double kPi = 3.141592653589793;

SampleBlock Sine(double hz, double amplitude, int channels = 2) {
  SampleBlock b;
  for (int c = 1; c <= channels; ++c)
    for (int i = 1; i <= 256; ++i)
      b(i, c) = static_cast<float>(std::round(128 + amplitude * std::sin(2 * kPi * hz * (i - 1) / 128.0)));
  return b;
}

// GoogleTest builds the fixture anew for each test, so no running mean or changed factor passes
// from one test to the next.
struct SpectrumTest : ::testing::Test {
  std::unique_ptr<AnalysisStores> s = std::make_unique<AnalysisStores>();
  SpectralFactors factors = UnitSpectralFactors();
};

TEST_F(SpectrumTest, FlatBlockHasNoSpectrum) {
  SampleBlock b;
  for (int i = 1; i <= 256; ++i) b(i, 1) = b(i, 2) = 97;
  ComputeBlockSpectrum(b, factors, 1, *s);
  for (int c = 1; c <= 2; ++c) {
    for (int k = 1; k <= 128; ++k) ASSERT_EQ(s->BlockSpectrum[c][k], 0.0f);
    EXPECT_EQ(s->MainsLevel[c], FixedDecimal());
    EXPECT_EQ(s->BlockCoefficients.re[c][1], FixedDecimal());  // half of line 2
  }
  EXPECT_EQ(b(0, 1), 97.0f);  // sample 0 copies sample 1
}

TEST_F(SpectrumTest, EightHertzSinePeaksOnLine17) {
  SampleBlock b = Sine(8.0, 50.0);
  factors[17] = 1.25f;
  ComputeBlockSpectrum(b, factors, 1, *s);
  EXPECT_EQ(s->NormalisedMagnitude[1][17], FixedDecimal(150));
  for (int k = 1; k <= 128; ++k)
    if (k != 17) {
      EXPECT_LT(s->NormalisedMagnitude[1][k], FixedDecimal(150)) << k;
    }
  FixedDecimal x[257];
  for (int i = 1; i <= 256; ++i) x[i] = ToFixed(b(i, 1));
  const FixedDecimal deviation = MeanAndDeviation(x, 256).deviation;
  EXPECT_NEAR(deviation.ToDouble(), 2 / kPi * 50, 1.0);  // about 31.8 for a sampled sine
  // Raw 195 is 0.0195. A deviation near 31.8 gives a near 0.62, times 150 about 93, times 1.25
  // about 116. The fixed products round to four decimals before the factor is applied in double,
  // and the exact comparison depends on that order.
  const FixedDecimal a = deviation * FixedDecimal::FromRaw(195);
  const float expected = static_cast<float>((a * FixedDecimal(150)).ToDouble() * 1.25);
  EXPECT_EQ(s->BlockSpectrum[1][17], expected);
  // Store and the first block's running mean hold the block spectrum.
  EXPECT_EQ(s->SpectrumStore[1][1][17], expected);
  EXPECT_EQ(s->MeanSpectrum[1][17], expected);
}

TEST_F(SpectrumTest, RunningMeanAveragesTheBlocks) {
  SampleBlock a = Sine(8.0, 50.0), b = Sine(10.0, 20.0);
  ComputeBlockSpectrum(a, factors, 1, *s);
  const auto first = s->BlockSpectrum;
  ComputeBlockSpectrum(b, factors, 2, *s);
  for (int k = 1; k <= 64; ++k) {
    // The step is taken in double and narrowed once at the end. A mean of 8 and a new value of 2
    // give 8 + (2 - 8) / 2 = 5.
    const double m = first[1][k];
    EXPECT_EQ(s->MeanSpectrum[1][k], static_cast<float>(m + (static_cast<double>(s->BlockSpectrum[1][k]) - m) / 2));
  }
}

TEST_F(SpectrumTest, MainsLevelIsTheLargestLineAround50Hz) {
  SampleBlock b = Sine(50.0, 40.0);
  ComputeBlockSpectrum(b, factors, 1, *s);
  float largest = 0;
  int at = 0;
  for (int k = 1; k <= 128; ++k)
    if (s->BlockSpectrum[1][k] > largest) largest = s->BlockSpectrum[1][k], at = k;
  EXPECT_EQ(at, 101);
  EXPECT_EQ(s->MainsLevel[1], ToFixed(largest));
}

TEST(MainsClass, BoundsBelongToTheMiddleClass) {
  using instrument::MainsClass;
  constexpr instrument::MainsClassEdges edges = instrument::kAnalysisMainsClasses;
  EXPECT_EQ(edges.Of(FixedDecimal(30)), MainsClass::Middle);
  EXPECT_EQ(edges.Of(FixedDecimal(50)), MainsClass::Middle);
  // One count outside each bound: 29.9999 is already Low and 50.0001 already High.
  EXPECT_EQ(edges.Of(FixedDecimal::FromRaw(299999)), MainsClass::Low);
  EXPECT_EQ(edges.Of(FixedDecimal::FromRaw(500001)), MainsClass::High);
}

// The filter keeps what lies below 39.5 Hz and removes the rest, leaving one decimal.
TEST_F(SpectrumTest, MainsFilterPassesBelow39HzAndRemovesAbove) {
  struct Case {
    double hz;
    bool passes;
  } cases[] = {{50.0, false}, {45.0, false}, {39.0, true}, {10.0, true}};
  for (const Case& c : cases) {
    SampleBlock b = Sine(c.hz, 40.0);
    const SampleBlock received = b;
    ComputeBlockSpectrum(b, factors, 1, *s);
    FilterMains(b, *s);
    // worst is the largest change from the received block, which must stay small for a sine that
    // passes; spread is the largest distance from the 128 base line, small only when the sine is
    // gone.
    double worst = 0, spread = 0;
    for (int i = 1; i <= 256; ++i) {
      ASSERT_EQ(b(i, 1), static_cast<float>(std::round(10.0 * b(i, 1)) / 10.0));  // one decimal
      worst = std::max(worst, std::fabs(static_cast<double>(b(i, 1)) - received(i, 1)));
      spread = std::max(spread, std::fabs(static_cast<double>(b(i, 1)) - 128.0));
    }
    if (c.passes)
      EXPECT_LT(worst, 1.5) << c.hz;
    else
      EXPECT_LT(spread, 1.5) << c.hz;
  }
}

}  // namespace
}  // namespace velqor
