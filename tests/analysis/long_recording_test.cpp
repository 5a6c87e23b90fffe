/*
 * Checks the analysis steps of a long recording on inputs whose results can be worked out by hand.
 * A test fills a block or some spectrum lines, runs one step, and reads the result back from the
 * block itself or from a LongRecordingStores made for that test. Samples, channels, ticks and
 * spectrum lines are counted from 1.
 */
#include "analysis/long_recording_block.h"

#include <gtest/gtest.h>

#include "recording_fixture.h"

#include <cmath>
#include <memory>

namespace velqor {
namespace {

SampleBlock Filled(float v1, float v2) { return testing::FilledBlock(v1, v2); }

TEST(RemoveOffsetAndArtefacts, CentresAndReplacesASpikeAndItsPredecessor) {
  SampleBlock b = Filled(128, 128);
  for (int i = 1; i <= 256; ++i) b(i, 1) = static_cast<float>(120 + i % 16);  // mean 127.5
  // Sample 50 held 122, so the mean rises by 85.5 / 256, about 0.33, and the centred spike is
  // about 79.67.
  b(50, 1) = 127.5f + 80;  // 80 after centring (the mean moves by 80/256 minus what sample 50 held)
  GoodSampleLists good;
  SampleBlock plain = b;
  // Run without the repair, this copy is only centred and serves as the reference for the repaired
  // block below.
  RemoveOffsetAndArtefacts(plain, false, good);
  FixedDecimal sum;
  for (int i = 1; i <= 256; ++i) sum += FixedDecimal::FromDouble(b(i, 1));
  // The mean is brought to a fixed decimal before it is subtracted, because the comparison below
  // is exact and a mean kept in double could differ in the last digits.
  const FixedDecimal mean = FixedDecimal::FromDouble(sum.ToDouble() / 256);
  for (int i = 1; i <= 256; ++i) EXPECT_EQ(plain(i, 1), (FixedDecimal::FromDouble(b(i, 1)) - mean).ToFloat());

  RemoveOffsetAndArtefacts(b, true, good);
  EXPECT_EQ(b(49, 1), plain(1, 1));  // good sample 1
  EXPECT_EQ(b(50, 1), plain(2, 1));  // good sample 2
  EXPECT_EQ(b(51, 1), plain(51, 1));
  // One sample is left out of the list, so sample 256 lands in slot 255, although two samples of
  // the block were replaced.
  EXPECT_EQ(good.list[1][255], plain(256, 1));  // 255 good samples listed
  EXPECT_EQ(good.list[1][256], 0.0f);            // never written
}

TEST(LongRecordingSynchrony, FlatChannelGivesZero) {
  auto s = std::make_unique<LongRecordingStores>();
  SampleBlock b = Filled(128, 128);
  for (int i = 1; i <= 256; ++i) b(i, 2) = static_cast<float>(100 + i % 7);
  // Channel 1 does not vary, so its deviation is zero and no correlation can be formed; the result
  // has to be 0.
  ComputeSynchrony(b, 3, *s);
  EXPECT_EQ(s->CurrentSynchrony, 0.0f);
  EXPECT_EQ(s->TrendTable[3][1], FixedDecimal());
  for (int i = 1; i <= 256; ++i) b(i, 1) = b(i, 2);
  ComputeSynchrony(b, 3, *s);
  EXPECT_EQ(s->CurrentSynchrony, 100.0f);
}

TEST(CheckMainsLevel, Verdicts) {
  struct Case {
    int level;
    const char* text;
  } cases[] = {{30, "C2=basso"}, {31, "C2=medio"}, {49, "C2=medio"}, {50, "C2=alto!"}};
  for (const Case& c : cases) {
    auto s = std::make_unique<LongRecordingStores>();
    // The level must come out as the middle value, not the largest of the three lines. Neither
    // limit belongs to medio here: 30 is still basso and 50 already alto.
    s->TickSpectrum[2][99] = FixedDecimal(c.level - 1);
    s->TickSpectrum[2][100] = FixedDecimal(c.level);
    s->TickSpectrum[2][101] = FixedDecimal(c.level + 1);
    EXPECT_EQ(CheckMainsLevel(2, *s), c.text);
    EXPECT_EQ(s->MainsLevel[2], FixedDecimal(c.level));
  }
}

TEST(ComputeBandValues, MeansPeaksAndTrendRow) {
  auto s = std::make_unique<LongRecordingStores>();
  // Alpha (15..24) of channel 1: 1..10 -> mean 5.5, peak 10; channel 2: all 2.96.
  for (int k = 15; k <= 24; ++k) {
    s->TickSpectrum[1][k] = FixedDecimal(k - 14);
    s->TickSpectrum[2][k] = FixedDecimal::FromRaw(29600);
  }
  ComputeBandValues(4, *s);
  EXPECT_EQ(s->BandMean[1][2], 5.5f);
  EXPECT_EQ(s->BandPeak[1][2], 10.0f);
  // 2.96 is cut to one decimal, not rounded to 3.0, and the trend row averages the cut values: 4.2
  // rather than 4.23.
  EXPECT_EQ(s->BandMean[2][2], 2.9f);
  EXPECT_EQ(s->BandPeak[1][0], 0.0f);  // an all-zero band
  EXPECT_EQ(s->TrendTable[4][4], FixedDecimal::FromRaw(42000));  // (5.5 + 2.9) / 2
  EXPECT_EQ(s->TrendTable[4][9], FixedDecimal::FromRaw(64500));  // (10 + 2.9) / 2
}

TEST(LongRecordingSpectrum, PeakLineReads150AndThePageMeanRuns) {
  auto s = std::make_unique<LongRecordingStores>();
  SpectralFactors f = UnitSpectralFactors();
  SampleBlock b;
  for (int i = 1; i <= 256; ++i)
    b(i, 1) = b(i, 2) = static_cast<float>(std::round(40 * std::sin(2 * 3.141592653589793 * 10 * (i - 1) / 128.0)));
  ComputeBlockSpectrum(b, f, 1, *s);
  const FixedDecimal first = s->TickSpectrum[1][21];
  EXPECT_EQ(s->PageMeanSpectrum[1][21], first);
  for (int k = 1; k <= 128; ++k) EXPECT_LE(s->TickSpectrum[1][k], first) << k;
  SampleBlock flat;
  ComputeBlockSpectrum(flat, f, 2, *s);
  EXPECT_EQ(s->TickSpectrum[1][21], FixedDecimal());
  // Tick 2 moves the page mean by half the difference, (0 - first) / 2, rounded to a fixed decimal
  // before it is added.
  EXPECT_EQ(s->PageMeanSpectrum[1][21], first + FixedDecimal::FromDouble((-first).ToDouble() / 2));
}

}  // namespace
}  // namespace velqor
