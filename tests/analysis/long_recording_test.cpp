#include "analysis/long_recording_block.h"

#include <gtest/gtest.h>

#include "lane_width.h"
#include "recording_fixture.h"

#include <cmath>
#include <memory>
#include <random>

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

// The good samples' list and the replacements as first written, one sample at a time,
// on a block already centred: what every lane width must give.
void TextbookGoodSamples(SampleBlock& b, GoodSampleLists& good) {
  for (int c = 1; c <= 2; ++c) {
    int count = 0;
    for (int n = 1; n <= 256; ++n)
      if (std::fabs(b(n, c)) < 32.0f) good.list[c][++count] = b(n, c);
    int k = 0;
    for (int n = 1; n <= 256; ++n) {
      for (const bool high : {true, false}) {
        if (high ? b(n, c) > 36.0f : b(n, c) < -36.0f) {
          ++k;
          b(n - 1, c) = good.list[c][k];
          b(n, c) = good.list[c][k + 1];
        }
      }
    }
  }
}

class GoodSampleLanes : public testing::AtEachLaneWidth {};
VELQOR_AT_EACH_LANE_WIDTH(GoodSampleLanes);

// Blocks whose mean is exactly zero (each value and its negative), so that centring keeps
// the values: the edges of the good range and of the replaced one, negative zero, a block
// with nothing to replace and one with almost nothing good. The list's places past the good
// samples keep what they held.
TEST_P(GoodSampleLanes, ListAndReplacementsAreTheOneByOneOnes) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> tenThousandths(-450000, 450000);
  const float edges[] = {31.9999f, 32.0f, 35.9999f, 36.0f, 36.0001f, -0.0f, 0.0f};
  struct Case {
    const char* what;
    int span;  // values drawn within ±span / 10000, then some edges
    bool edgesToo;
  } cases[] = {{"mixed", 450000, true}, {"nothing to replace", 359999, false}, {"almost nothing good", 450000, false}};
  for (const Case& c : cases) {
    std::uniform_int_distribution<int> draw(-c.span, c.span);
    for (int trial = 0; trial < 20; ++trial) {
      SampleBlock b = testing::FilledBlock(0, 0);
      for (int ch = 1; ch <= 2; ++ch) {
        for (int n = 1; n <= 128; ++n) {
          int v = draw(rng);
          if (std::string(c.what) == "almost nothing good" && n % 37 != 0) v = v < 0 ? v - 320000 : v + 320000;
          float x = static_cast<float>(v) / 10000.0f;
          if (c.edgesToo && n % 5 == 0) x = edges[(n / 5 + trial) % 7];
          b(n, ch) = x;
          b(257 - n, ch) = -x;  // mirrored: the mean is zero
        }
      }
      GoodSampleLists good, want;
      for (int ch = 1; ch <= 2; ++ch) good.list[ch].fill(999.0f), want.list[ch].fill(999.0f);
      SampleBlock centred = b;
      RemoveOffsetAndArtefacts(centred, false, want);
      SampleBlock expected = centred;
      TextbookGoodSamples(expected, want);
      RemoveOffsetAndArtefacts(b, true, good);
      for (int ch = 1; ch <= 2; ++ch) {
        for (int n = 1; n <= 256; ++n) ASSERT_EQ(b(n, ch), expected(n, ch)) << c.what << " channel " << ch << " sample " << n;
        for (size_t k = 0; k < good.list[ch].size(); ++k) ASSERT_EQ(good.list[ch][k], want.list[ch][k]) << c.what << " place " << k;
      }
    }
  }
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
