#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/feedback_block.h"
#include "analysis/feedback_protocol.h"
#include "analysis/feedback_step.h"
#include "analysis/fixed_math.h"
#include "analysis/lanes.h"
#include "lane_width.h"
#include "common/spectral_factors.h"

namespace velqor {
namespace {

struct FeedbackTest : ::testing::Test {
  std::unique_ptr<FeedbackBlockState> s = std::make_unique<FeedbackBlockState>();
  FeedbackSettings settings;
  FeedbackProtocolState protocol;
  void SetUp() override {
    ResetFeedbackRepair(*s);
    StartFeedbackPageAnalysis(*s);
  }
  // Repair has to come before the spectrum and the correlation, because both read the WorkingBlock
  // that it rewrites. The tick t also steers preparation: tick 1 analyses b itself, a later tick
  // the block handed in before it.
  void Analyse(const SampleBlock& b, int t, bool repair = true) {
    PrepareFeedbackBlock(b, t, *s);
    if (repair) RepairArtefacts(*s);
    ComputeFeedbackSpectrum(DeriveFeedbackFactors(UnitSpectralFactors()), t, *s);
    ComputeHemisphereCorrelation(t, *s);
    ComputeBandMaxima(*s);
  }
};

// Both channels get the same whole-numbered samples around 128; amplitude 40 spans 88 to 168. The
// argument hz counts cycles per 128 samples, so a whole number closes the wave at the block's end.
SampleBlock Wave(double amplitude, double hz = 10.0) {
  SampleBlock b;
  for (int i = 1; i <= 128; ++i)
    b(i, 1) = b(i, 2) = static_cast<float>(std::round(128 + amplitude * std::sin(2 * 3.141592653589793 * hz * i / 128)));
  return b;
}

TEST_F(FeedbackTest, FlatBlockGivesZeros) {
  Analyse(Wave(0), 1);
  for (int c = 1; c <= 2; ++c) {
    for (int k = 1; k <= 64; ++k) EXPECT_EQ(s->BlockSpectrum[c][k], FixedDecimal());
    EXPECT_EQ(s->MainsLevel[c], FixedDecimal());
    for (int b = 0; b < 4; ++b) EXPECT_EQ(s->BandMaxima[c][b], FixedDecimal());
  }
  EXPECT_EQ(s->SynchronyValues[1], FixedDecimal());
}

TEST_F(FeedbackTest, IdenticalChannelsCorrelateJustBelowOrAt100) {
  // One unit of swing: the 0.1 under the root shows in the first decimal.
  SampleBlock small = Wave(0);
  // Samples alternate between 129 and 128 around a mean of 128.5, so each deviates by 0.5 and the
  // squares add up to only 128 × 0.25 = 32 per channel.
  for (int i = 1; i <= 128; i += 2) small(i, 1) = small(i, 2) = 129;
  Analyse(small, 1, false);
  EXPECT_EQ(s->SynchronyValues[1], FixedDecimal::FromRaw(999000));
  Analyse(Wave(40), 1, false);  // the first block of a page is analysed at once
  EXPECT_EQ(s->SynchronyValues[1], FixedDecimal(100));
}

TEST_F(FeedbackTest, FirstBlockIsAnalysedTwiceThenOneTickLate) {
  SampleBlock a = Wave(30, 10), b = Wave(30, 20);
  Analyse(a, 1);
  // A copy, since the later calls overwrite the spectrum in the state.
  const auto first = s->BlockSpectrum;
  EXPECT_EQ(s->MeanSpectrum[1][11], first[1][11].ToFloat());  // the mean of one block
  Analyse(b, 2);
  EXPECT_EQ(s->BlockSpectrum, first);  // still block a
  Analyse(a, 3);
  EXPECT_NE(s->BlockSpectrum, first);  // now block b
}

// Which received block each tick analyses, the timing chosen tick by tick as the window
// reads it: a switch to Immediate skips the block still waiting, a switch back analyses
// the last block again, as a page's first block is.
TEST(FeedbackTiming, EachTickAnalysesTheBlockItsTimingChooses) {
  constexpr auto L = FeedbackTiming::OneBlockLate, I = FeedbackTiming::Immediate;
  struct Case {
    std::vector<FeedbackTiming> timing;
    std::vector<int> analysed;  // the received block (1-based) each tick analyses
  } cases[] = {
      {{L, L, L, L}, {1, 1, 2, 3}},
      {{I, I, I, I}, {1, 2, 3, 4}},
      {{L, L, I, I}, {1, 1, 3, 4}},
      {{I, I, L, L}, {1, 2, 2, 3}},
  };
  std::vector<SampleBlock> received;
  for (int k = 1; k <= 4; ++k) received.push_back(Wave(10 * k, 2 + 3 * k));
  // Block k as the first of a page: its own smoothed samples.
  std::vector<std::unique_ptr<FeedbackBlockState>> alone;
  for (const SampleBlock& b : received) {
    alone.push_back(std::make_unique<FeedbackBlockState>());
    PrepareFeedbackBlock(b, 1, *alone.back());
  }
  for (const Case& c : cases) {
    auto s = std::make_unique<FeedbackBlockState>();
    StartFeedbackPageAnalysis(*s);
    for (size_t t = 1; t <= c.timing.size(); ++t) {
      PrepareFeedbackStep(&received[t - 1], static_cast<int>(t), c.timing[t - 1], *s);
      EXPECT_EQ(s->WorkingBlock, alone[static_cast<size_t>(c.analysed[t - 1] - 1)]->WorkingBlock)
          << "case " << &c - cases << " tick " << t;
    }
  }
}

// The whole step both ways on the same blocks: at once, each tick gives what the late
// analysis gives a tick later (the same spectrum, correlation, value and decision), so a
// burst of alpha is rewarded at its own block instead of the next.
TEST(FeedbackTiming, ImmediateRewardsTheBlockItselfOneTickSooner) {
  std::vector<SampleBlock> received(8, Wave(0));
  received[3] = Wave(30, 10);  // block 4
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> noise(120, 136);
  for (int k : {6, 7})
    for (int i = 1; i <= 128; ++i)
      for (int c = 1; c <= 2; ++c) received[static_cast<size_t>(k)](i, c) = static_cast<float>(noise(rng));
  struct Run {
    std::vector<int16_t> wanted;
    std::vector<float> value;
    std::vector<FixedDecimal> synchrony;
    std::vector<std::array<std::array<FixedDecimal, 65>, 3>> spectrum;
  };
  auto run = [&](FeedbackTiming timing) {
    auto s = std::make_unique<FeedbackBlockState>();
    FeedbackSettings settings;
    FeedbackProtocolState protocol;
    ApplyProtocolDefaults(FeedbackProtocol::kAlpha, settings, protocol);
    ResetFeedbackRepair(*s);
    StartFeedbackPageAnalysis(*s);
    const FeedbackFactors factors = DeriveFeedbackFactors(UnitSpectralFactors());
    Run r;
    for (int t = 1; t <= static_cast<int>(received.size()); ++t) {
      PrepareFeedbackStep(&received[static_cast<size_t>(t - 1)], t, timing, *s);
      RunFeedbackBlock(t, true, factors, settings, protocol, *s);
      r.wanted.push_back(protocol.SoundWanted);
      r.value.push_back(protocol.FeedbackValues[t]);
      r.synchrony.push_back(s->SynchronyValues[t]);
      r.spectrum.push_back(s->BlockSpectrum);
    }
    return r;
  };
  const Run late = run(FeedbackTiming::OneBlockLate), now = run(FeedbackTiming::Immediate);
  EXPECT_EQ(late.wanted, (std::vector<int16_t>{0, 0, 0, 0, 1, 0, 0, 1}));
  EXPECT_EQ(now.wanted, (std::vector<int16_t>{0, 0, 0, 1, 0, 0, 1, 1}));
  for (size_t t = 1; t + 1 < received.size(); ++t) {
    EXPECT_EQ(now.value[t - 1], late.value[t]) << "block " << t;
    EXPECT_EQ(now.synchrony[t - 1], late.synchrony[t]) << "block " << t;
    EXPECT_EQ(now.spectrum[t - 1], late.spectrum[t]) << "block " << t;
  }
}

TEST_F(FeedbackTest, RepairFallsBackOnTheFlatZeroLine) {
  SampleBlock bad = Wave(0);
  // Only channel 2 is flat away from 128. No block has gone before it in this fixture, so repair
  // has no earlier signal to draw on.
  for (int i = 1; i <= 128; ++i) bad(i, 2) = 20;
  PrepareFeedbackBlock(bad, 1, *s);
  RepairArtefacts(*s);
  for (int i = 1; i <= 128; ++i) EXPECT_EQ(s->WorkingBlock[2][i], FixedDecimal(128)) << i;
}

// The spectrum and the correlation with eight lanes against the narrower forms, which
// are those written one value at a time: bytes and one-decimal working samples, spectral
// factors other than one, blocks whose products fall on exact halves of a count, and a
// sample whose square is past the lanes' exact products (the scalar forms take over).
// The wide widths against the two lanes of the plain forms.
class FeedbackLanes : public testing::AtEachLaneWidth {};
INSTANTIATE_TEST_SUITE_P(, FeedbackLanes, ::testing::Values(8, 4), testing::LanesName);

TEST_P(FeedbackLanes, SpectrumAndCorrelationGiveTheOneByOneBits) {
  std::mt19937_64 rng(43);
  std::uniform_int_distribution<int64_t> byte(0, 2550000), tenth(880, 1680);
  SpectralFactors spectral = UnitSpectralFactors();
  for (int k = 1; k <= 128; ++k) spectral[k] = 0.5f + static_cast<float>(k % 7) * 0.25f;
  const FeedbackFactors factors = DeriveFeedbackFactors(spectral);
  for (int kind = 0; kind < 4; ++kind) {
    auto wide = std::make_unique<FeedbackBlockState>(), narrow = std::make_unique<FeedbackBlockState>();
    for (int c = 1; c <= 2; ++c)
      for (int i = 0; i <= kFeedbackSamples + 1; ++i) {
        int64_t v = kind == 0 ? byte(rng) : kind == 1 ? tenth(rng) * 1000 : 1280000 + 5 * (i % 2) + 10000 * (i % 9);
        // A sample whose square is far past 2^52 beside a flat channel (so that the
        // window's own products stay in range).
        if (kind == 3) v = c == 2 ? 1280000 : i == 40 ? (int64_t{1} << 35) + 12345 : byte(rng);
        wide->WorkingBlock[c][i] = narrow->WorkingBlock[c][i] = FixedDecimal::FromRaw(c == 2 && kind < 3 ? v / 2 + i : v);
      }
    CorrelationSums::Of<FixedDecimal> sums[2];
    for (const int lanes : {GetParam(), 2}) {
      FeedbackBlockState& st = lanes == 2 ? *narrow : *wide;
      LimitLanes(lanes);
      sums[lanes == 2 ? 1 : 0] = FixedCorrelationSums(st.WorkingBlock[1].data(), st.WorkingBlock[2].data(), kFeedbackSamples);
      ComputeFeedbackSpectrum(factors, 3, st);
      ComputeHemisphereCorrelation(3, st);
    }
    SCOPED_TRACE("kind " + std::to_string(kind));
    EXPECT_EQ(sums[0].s12.Raw(), sums[1].s12.Raw());
    EXPECT_EQ(sums[0].s11.Raw(), sums[1].s11.Raw());
    EXPECT_EQ(sums[0].s22.Raw(), sums[1].s22.Raw());
    for (int c = 1; c <= 2; ++c)
      for (int k = 1; k <= 64; ++k) {
        ASSERT_EQ(wide->BlockSpectrum[c][k].Raw(), narrow->BlockSpectrum[c][k].Raw()) << c << " " << k;
        ASSERT_EQ(std::memcmp(&wide->MeanSpectrum[c][k], &narrow->MeanSpectrum[c][k], sizeof(float)), 0);
      }
    EXPECT_EQ(wide->SynchronyValues[3].Raw(), narrow->SynchronyValues[3].Raw());
    EXPECT_EQ(wide->MainsLevel[1].Raw(), narrow->MainsLevel[1].Raw());
  }
}

TEST(FeedbackFactors, PairsAreAveraged) {
  SpectralFactors f = UnitSpectralFactors();
  EXPECT_EQ(DeriveFeedbackFactors(f)[17], 1.0f);
  f[3] = 2.0f;
  f[4] = 3.0f;
  // Factors 3 and 4 merge into entry 2, (2 + 3) / 2 = 2.5, while entry 33 keeps its 1.
  const FeedbackFactors ff = DeriveFeedbackFactors(f);
  EXPECT_EQ(ff[2], 2.5f);
  EXPECT_EQ(ff[33], 1.0f);
}

TEST(FeedbackProtocol, AutomaticThresholds) {
  struct Case {
    FeedbackProtocol protocol;
    float value, threshold;
  } cases[] = {{FeedbackProtocol::kAlpha, 7.49f, 5},
               {FeedbackProtocol::kAlpha, 2.6f, 1},
               {FeedbackProtocol::kAlpha, 1.2f, 1},
               {FeedbackProtocol::kSyncro, 60.0f, 58}};
  for (const Case& c : cases) {
    FeedbackSettings settings;
    FeedbackProtocolState state;
    ApplyProtocolDefaults(c.protocol, settings, state);
    state.ManualThreshold = 0;
    const float start = settings.Threshold;
    for (int i = 1; i <= 30; ++i) {
      EXPECT_EQ(settings.Threshold, start);
      settings.Threshold = UpdateAutomaticThreshold(c.value, settings.Threshold, state);
    }
    EXPECT_EQ(settings.Threshold, c.threshold) << c.value;
    EXPECT_EQ(state.ThresholdCount, 0);
  }
}

TEST(FeedbackProtocol, SoundDecisionKeepsItsStateAtTheThreshold) {
  FeedbackSettings settings;
  FeedbackProtocolState state;
  settings.Threshold = 4;
  const float values[] = {4, 5, 4, 4, 6, 3, 4};
  // Above 4 switches the sound on and below 4 switches it off. Exactly 4 holds the last state: on
  // after the 5, off after the 3 and at the start.
  const int16_t wanted[] = {0, 1, 1, 1, 1, 0, 0};
  for (int t = 1; t <= 7; ++t) {
    state.FeedbackValues[t] = values[t - 1];
    DecideFeedbackSound(t, settings, state);
    EXPECT_EQ(state.SoundWanted, wanted[t - 1]) << t;
  }
  // With the two flags exchanged, the 3 that switched the sound off above now switches it on.
  settings.SoundAbove = 0;
  settings.SoundBelow = kFlagSet;
  state.FeedbackValues[8] = 3;
  DecideFeedbackSound(8, settings, state);
  EXPECT_EQ(state.SoundWanted, 1);
}

TEST(FeedbackProtocol, BandLimitsAndValue) {
  auto block = std::make_unique<FeedbackBlockState>();
  for (int k = 1; k <= 64; ++k) {
    block->BlockSpectrum[1][k] = FixedDecimal(k);
    block->BlockSpectrum[2][k] = FixedDecimal::FromRaw(1234);
  }
  struct Case {
    float f1, f2, limitedF1, limitedF2, value;
  } cases[] = {
      {10, 20, 10, 12, 11.12f},  // lines 10..12: (33 + 0.3702) / 3 = 11.1234
      {6, 9, 8, 9, 8.62f},       // lines 8, 9: (17 + 0.2468) / 2 = 8.6234
      {12, 8, 8, 12, 10.12f},    // exchanged first: (50 + 0.617) / 5 = 10.1234
  };
  for (const Case& c : cases) {
    FeedbackSettings settings;
    FeedbackProtocolState state;
    settings.LowerFrequency = c.f1;
    settings.UpperFrequency = c.f2;
    EXPECT_EQ(ComputeFeedbackValue(1, *block, settings, state), c.value) << c.f1 << "-" << c.f2;
    const FeedbackBand band = MeasuredBand(settings);
    EXPECT_EQ(band.lower, c.limitedF1);
    EXPECT_EQ(band.upper, c.limitedF2);
    EXPECT_EQ(state.FeedbackValues[1], c.value);
    EXPECT_EQ(settings.LowerFrequency, c.f1) << "the settings keep what was chosen";
    EXPECT_EQ(settings.UpperFrequency, c.f2);
  }
}

}  // namespace
}  // namespace velqor
