// The target share and the inhibit bands on whole pages of the simulator's signal
// models and of real EEG, through the same block step the window and the tool run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analysis/feedback_step.h"
#include "common/spectral_factors.h"
#include "recording_fixture.h"
#include "signal_source.h"
#include "tool_run.h"

namespace velqor {
namespace {

// One block of 128 sample pairs from a source.
SampleBlock NextBlock(sim::SignalSource& source) {
  SampleBlock b;
  for (int i = 1; i <= 128; ++i) {
    const auto [c1, c2] = source.NextPair();
    b(i, 1) = c1;
    b(i, 2) = c2;
  }
  return b;
}

// Eyes open and eyes closed by turns, a minute each.
class Alternating : public sim::SignalSource {
 public:
  explicit Alternating(uint64_t seed) {
    sim::ModelSettings open, closed;
    sim::ModelByName("eyes-open", &open);
    sim::ModelByName("eyes-closed", &closed);
    open_ = std::make_unique<sim::ModelSignal>(open, seed);
    closed_ = std::make_unique<sim::ModelSignal>(closed, seed + 1);
  }
  std::pair<uint8_t, uint8_t> NextPair() override {
    const bool closed = (n_++ / (60 * 128)) % 2 == 1;
    return closed ? closed_->NextPair() : open_->NextPair();
  }

 private:
  std::unique_ptr<sim::ModelSignal> open_, closed_;
  long n_ = 0;
};

std::unique_ptr<sim::SignalSource> Source(const std::string& name) {
  if (name == "alternating") return std::make_unique<Alternating>(7);
  sim::ModelSettings m;
  if (sim::ModelByName(name, &m)) return std::make_unique<sim::ModelSignal>(m, 11);
  auto edf = std::make_unique<sim::EdfSignal>();
  std::string error;
  if (!edf->Open(std::string(VELQOR_EEG_DATA) + "/" + name, "", 1.0, &error)) ADD_FAILURE() << error;
  return edf;
}

// A session of pages as the window runs it: the threshold each block leaves is the
// next block's.
struct Session {
  FeedbackSettings settings;
  FeedbackProtocolState protocol;
  std::unique_ptr<FeedbackBlockState> s = std::make_unique<FeedbackBlockState>();
  FeedbackFactors factors = DeriveFeedbackFactors(UnitSpectralFactors());
  // Per block of the page: rewarded, the value of the watched inhibit, its threshold.
  int watched = 0;
  std::vector<int> rewarded;
  std::vector<float> inhibitValue, inhibitThreshold;

  explicit Session(FeedbackProtocol p) {
    ApplyProtocolDefaults(p, settings, protocol);
    ResetFeedbackRepair(*s);
    protocol.Reward.Restart();
  }
  std::vector<float> thresholds;  // after each block
  std::vector<SampleBlock> received;

  void Page(sim::SignalSource& source, int blocks) {
    StartFeedbackPageAnalysis(*s);
    thresholds.clear();
    received.clear();
    protocol.Reward.StartPage();
    rewarded.clear();
    inhibitValue.clear();
    inhibitThreshold.clear();
    for (int t = 1; t <= blocks; ++t) {
      const SampleBlock b = NextBlock(source);
      received.push_back(b);
      PrepareFeedbackStep(&b, t, FeedbackTiming::OneBlockLate, *s);
      const FeedbackBlockResult r = RunFeedbackBlock(t, true, factors, settings, protocol, *s);
      settings.CurrentValue = r.value;
      settings.LowerFrequency = r.lowerFrequency;
      settings.UpperFrequency = r.upperFrequency;
      settings.Threshold = r.threshold;
      thresholds.push_back(settings.Threshold);
      rewarded.push_back(protocol.Reward.Rewarded);
      inhibitValue.push_back(protocol.Reward.inhibits[watched].value);
      inhibitThreshold.push_back(protocol.Reward.inhibits[watched].threshold);
    }
  }
  double ShareFrom(int first) const {
    int n = 0, r = 0;
    for (size_t i = first; i < rewarded.size(); ++i, ++n) r += rewarded[i];
    return n ? static_cast<double>(r) / n : 0.0;
  }
};

TEST(TargetShare, EachPageRewardsTheTargetShareAfterTheBaseline) {
  struct Case {
    const char* source;
    FeedbackProtocol protocol;
    bool soundBelow;
  };
  const Case cases[] = {
      {"eyes-open", FeedbackProtocol::kAlpha, false},   {"eyes-closed", FeedbackProtocol::kTheta, false},
      {"alternating", FeedbackProtocol::kAlpha, false}, {"alternating", FeedbackProtocol::kSyncro, false},
      {"eyes-closed", FeedbackProtocol::kBeta, true},   {"S001R01.edf", FeedbackProtocol::kAlpha, false},
      {"Subject00_1.edf", FeedbackProtocol::kSyncro, true},
  };
  for (const Case& c : cases) {
    for (double target : {0.3, 0.5, 0.8}) {
      SCOPED_TRACE(std::string(c.source) + " " + RowOf(c.protocol).storedName + " " + std::to_string(target));
      auto source = Source(c.source);
      Session run(c.protocol);
      if (c.soundBelow) {
        run.settings.SoundAbove = 0;
        run.settings.SoundBelow = kFlagSet;
      }
      run.settings.Reward.targetShareOn = true;
      run.settings.Reward.targetShare = static_cast<float>(target);
      const int window = run.settings.Reward.shareWindowSeconds;
      // The first page holds the baseline; the second is judged whole.
      run.Page(*source, kFeedbackPageBlocks);
      EXPECT_NEAR(run.ShareFrom(window + 1), target, 0.05);
      run.Page(*source, kFeedbackPageBlocks);
      EXPECT_NEAR(run.ShareFrom(0), target, 0.05);
      EXPECT_NEAR(run.protocol.Reward.PageShare(), run.ShareFrom(0), 1e-12);
    }
  }
}

TEST(TargetShare, BeforeTheWindowIsFullTheThresholdStaysAsSet) {
  auto source = Source("eyes-closed");
  Session run(FeedbackProtocol::kAlpha);
  run.settings.Reward.targetShareOn = true;
  run.settings.Reward.shareWindowSeconds = 20;
  const float set = run.settings.Threshold;
  run.Page(*source, 19);
  EXPECT_EQ(run.settings.Threshold, set);
  run.Page(*source, 1);
  EXPECT_NE(run.settings.Threshold, set);
}

TEST(Inhibits, NoBlockOverAnInhibitIsRewarded) {
  for (const char* name : {"eyes-open", "drowsy", "S001R02_repaired.edf"}) {
    SCOPED_TRACE(name);
    auto source = Source(name);
    Session run(FeedbackProtocol::kAlpha);
    run.settings.Threshold = 0;  // every block past the reward threshold: the inhibit decides
    InhibitSetting& theta = run.settings.Reward.inhibits[0];
    theta.on = true;
    theta.lower = RowOf(FeedbackProtocol::kTheta).f1;
    theta.upper = RowOf(FeedbackProtocol::kTheta).f2;
    // A threshold inside the page's theta values, so both outcomes occur.
    Session probe(FeedbackProtocol::kTheta);
    auto again = Source(name);
    probe.Page(*again, 120);
    theta.threshold = ShareThreshold(
        std::vector<float>(probe.protocol.FeedbackValues.begin() + 1, probe.protocol.FeedbackValues.begin() + 121),
        0.5, false);
    run.Page(*source, 120);
    int held = 0, rewarded = 0;
    for (size_t i = 0; i < run.rewarded.size(); ++i) {
      // The inhibit measures theta as the theta protocol does.
      EXPECT_EQ(run.inhibitValue[i], probe.protocol.FeedbackValues[i + 1]);
      if (run.inhibitValue[i] >= theta.threshold) {
        EXPECT_EQ(run.rewarded[i], 0) << "block " << i + 1;
        ++held;
      } else {
        rewarded += run.rewarded[i];
      }
    }
    EXPECT_GT(held, 20);
    EXPECT_GT(rewarded, 20);
  }
}

TEST(Inhibits, ABaselineThresholdIsSetOnceAtItsShare) {
  auto source = Source("eyes-closed");
  Session run(FeedbackProtocol::kAlpha);
  InhibitSetting& beta = run.settings.Reward.inhibits[1];
  beta.on = true;
  beta.lower = 20;
  beta.upper = 30;
  beta.fromBaseline = true;
  beta.share = 0.8f;
  run.watched = 1;
  run.Page(*source, 200);
  const InhibitState& in = run.protocol.Reward.inhibits[1];
  ASSERT_TRUE(in.thresholdSet);
  // Set from the first 30 values, 24 of them under it, and kept after.
  const std::vector<float> first(run.inhibitValue.begin(), run.inhibitValue.begin() + 30);
  const float expected = ShareThreshold(first, 0.8, false);
  EXPECT_EQ(in.threshold, expected);
  for (size_t i = 29; i < run.inhibitThreshold.size(); ++i) EXPECT_EQ(run.inhibitThreshold[i], expected);
  int under = 0;
  for (float v : first) under += v < expected;
  EXPECT_EQ(under, 24);
  EXPECT_FALSE(run.protocol.Reward.inhibits[0].thresholdSet);
}

// The number after `key` from `at` on, and where it ended.
float NumberAfter(const std::string& text, const std::string& key, size_t& at) {
  at = text.find(key, at);
  if (at == std::string::npos) return -1e30f;
  at += key.size();
  char* end = nullptr;
  const float v = std::strtof(text.c_str() + at, &end);
  at = static_cast<size_t>(end - text.c_str());
  return v;
}

using ToolAgrees = testing::ToolFolderTest;

// velqor-tool feedback with the same options gives, block by block, the threshold, the
// reward and the inhibit the session gave.
TEST_F(ToolAgrees, BlockByBlockWithTargetShareAndInhibit) {
  auto source = Source("alternating");
  Session run(FeedbackProtocol::kAlpha);
  run.settings.Reward.targetShareOn = true;
  run.settings.Reward.targetShare = 0.6f;
  run.settings.Reward.shareWindowSeconds = 20;
  InhibitSetting& theta = run.settings.Reward.inhibits[0];
  theta.on = true;
  theta.lower = 4;
  theta.upper = 8;
  theta.threshold = 30;
  run.Page(*source, 150);
  const std::string blocks = Write("FB.TXT", testing::BlocksText(run.received, 128));
  const testing::ToolRun r = Tool("feedback --target-share 0.6 --share-window 20 --inhibit 4-8:30 " + blocks);
  ASSERT_EQ(r.status, 0) << r.err;
  size_t at = 0;
  int held = 0;
  for (size_t i = 0; i < run.rewarded.size(); ++i) {
    SCOPED_TRACE("block " + std::to_string(i + 1));
    EXPECT_EQ(NumberAfter(r.out, "\"threshold\": ", at), run.thresholds[i]);
    EXPECT_EQ(NumberAfter(r.out, "\"rewarded\": ", at), run.rewarded[i]);
    ASSERT_NE(r.out.find("\"inhibits\": [{\"band\": [4, 8], \"value\": ", at), std::string::npos);
    EXPECT_EQ(NumberAfter(r.out, "\"value\": ", at), run.inhibitValue[i]);
    EXPECT_EQ(NumberAfter(r.out, "\"threshold\": ", at), 30.0f);
    held += run.inhibitValue[i] >= 30.0f;
  }
  EXPECT_GT(held, 0);
  EXPECT_LT(held, 150);
}

TEST(ShareThreshold, CutsBetweenDistinctValuesClosestToTheShare) {
  struct Case {
    std::vector<float> values;
    double share;
    bool above;
    float threshold;
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.3, true, 7.5f},  // 8, 9, 10 over it
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.3, false, 3.5f},  // 1, 2, 3 under it
      {{5, 1, 5, 5, 2, 5}, 0.5, true, 3.5f},  // ties: the four 5s are the nearest to half
      {{5, 5, 5, 5}, 1.0, true, 4.0f},  // all of them: under the lowest
      {{5, 5, 5, 5}, 0.0, true, 6.0f},  // none: over the highest
      {{2, 4}, 0.5, false, 3.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(ShareThreshold(c.values, c.share, c.above), c.threshold);
}

}  // namespace
}  // namespace velqor
