/*
 * Runs the band calculations on hand-made spectra, so that the expected figures can be worked out
 * on paper. Spectra are indexed by channel and then by line, both from 1. Single blocks come
 * first, then an interval of stored blocks, the background curve and the line colours.
 */
#include "analysis/bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "analysis/background_curve.h"

namespace velqor {
namespace {

std::array<ChannelLines, 5> Spectrum(float value) {
  std::array<ChannelLines, 5> s{};
  for (int c = 1; c <= 2; ++c)
    for (int k = 1; k <= 128; ++k) s[c][k] = value;
  return s;
}

// Columns 1 and 2 are the channel means, 3 and 4 the maxima; 2.96 must give 2.9, where rounding
// would give 3.0.
TEST(ComputeBlockBands, MeansAndMaximaAreCutNotRounded) {
  struct Case {
    float line, mean, max;
  } cases[] = {{1.0f, 1.0f, 1.0f}, {2.96f, 2.9f, 2.9f}, {0.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    BandTable bands{};
    ComputeBlockBands(Spectrum(c.line), bands);
    for (int b = 0; b < 4; ++b) {
      EXPECT_EQ(bands[b][1], c.mean);
      EXPECT_EQ(bands[b][2], c.mean);
      EXPECT_EQ(bands[b][3], c.max);
      EXPECT_EQ(bands[b][4], c.max);
    }
  }
}

TEST(ComputeBlockBands, DeltaExample) {
  auto s = Spectrum(0);
  const float delta[8] = {0, 3, 5, 5, 2, 1, 0, 0};
  for (int k = 1; k <= 7; ++k) s[1][k] = delta[k];
  BandTable bands{};
  ComputeBlockBands(s, bands);
  EXPECT_EQ(bands[kDelta][1], 2.2f);  // Int(10 × 16 / 7) / 10
  EXPECT_EQ(bands[kDelta][3], 5.0f);
}

TEST(ComputeIntervalStatistics, OneBlockIsItsStoredSpectrumCut) {
  auto s = std::make_unique<AnalysisStores>();
  for (int c = 1; c <= 2; ++c)
    for (int k = 1; k <= 64; ++k) s->SpectrumStore[7][c][k] = 1.0f + 0.037f * k;
  ComputeIntervalStatistics(7, 7, *s);
  for (int k = 1; k <= 64; ++k)
    EXPECT_EQ(s->MeanSpectrum[2][k], static_cast<float>(std::floor(10.0 * (1.0f + 0.037f * k)) / 10.0)) << k;
  EXPECT_EQ(s->MeanSpectrum[1][0], 0.0f);
}

TEST(FitBackgroundCurve, PeakAtLine3) {
  ChannelLines a{};
  for (int k = 1; k <= 64; ++k) a[k] = 2.0f;
  a[3] = 10.0f;
  CurveLines curve{};
  int e = 0;
  FitChannelBackground(a, curve, &e);
  EXPECT_EQ(curve[3], FixedDecimal(8));
  // Raw counts are ten-thousandths, so 35776 is 3.5776.
  EXPECT_EQ(curve[1], FixedDecimal::FromRaw(35776));  // 8 × 0.4472
  EXPECT_GE(e, 3);
  EXPECT_LE(e, 10);
}

TEST(FitBackgroundCurve, EmptySpectrumIsZeroWithTheLargestExponent) {
  ChannelLines a{};
  CurveLines curve{};
  int e = 0;
  FitChannelBackground(a, curve, &e);
  EXPECT_EQ(e, 10);
  for (int k = 1; k <= 64; ++k) EXPECT_EQ(curve[k], FixedDecimal());
}

TEST(BandColourOfLine, BandEdges) {
  // The lines go in pairs, first and last of a band, so an edge moved by one line changes a
  // colour.
  const int lines[] = {1, 7, 8, 16, 17, 26, 27, 53, 54, 64};
  const int colours[] = {4, 4, 12, 12, 10, 10, 9, 9, 13, 13};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(BandColourOfLine(lines[i]), colours[i]) << lines[i];
}

}  // namespace
}  // namespace velqor
