#include "analysis/artefacts.h"
#include "analysis/block_spectrum.h"

#include <gtest/gtest.h>

#include "recording_fixture.h"

namespace velqor {
namespace {

SampleBlock Filled(float v1, float v2) { return testing::FilledBlock(v1, v2); }

TEST(CheckArtefactThreshold, BandEdgesAreAccepted) {
  struct Case {
    int16_t threshold;
    float sample;
    bool rejected;
  } cases[] = {
      {130, 0, false}, {130, 255, false}, {127, 0, true}, {127, 255, false},
      {70, 58, false}, {70, 198, false},  {70, 57, true}, {70, 199, true},
  };
  for (const Case& c : cases) {
    for (int ch = 1; ch <= 2; ++ch) {
      SampleBlock b = Filled(128, 128);
      b(200, ch) = c.sample;
      EXPECT_EQ(CheckArtefactThreshold(b, c.threshold), c.rejected)
          << "T=" << c.threshold << " sample " << c.sample << " channel " << ch;
    }
  }
}

TEST(RepairArtefacts, OneSpikeTakesTheFirstGoodPair) {
  SampleBlock b = Filled(128, 128), last = Filled(5, 5);
  b(10, 1) = 250;
  RepairArtefacts(b, last);
  for (int i = 1; i <= 256; ++i) {
    EXPECT_EQ(last(i, 1), 128.0f) << i;  // accepted: becomes the last good block
    EXPECT_NEAR(b(i, 1), 128.0f, 1e-4) << i;
  }
}

TEST(RepairArtefacts, SpikesOnBothChannelsAtOneIndexUseOneReplacement) {
  SampleBlock b = Filled(128, 128), last;
  for (int i = 1; i <= 256; ++i) b(i, 2) = static_cast<float>(100 + i % 50);  // pairs differ on channel 2
  b(5, 1) = 250;
  b(5, 2) = 10;
  b(7, 2) = 20;  // channel 2's own counter: its first replacement must be pair 1
  RepairArtefacts(b, last);
  EXPECT_EQ(last(5, 2), 101.0f);  // pair 1 (sample 1) by channel 1's counter
  EXPECT_EQ(last(7, 2), 101.0f);  // channel 2's counter did not move at sample 5
  EXPECT_EQ(last(7, 1), 128.0f);
}

// Samples on the limits 88 and 168 are neither good pairs nor replaced; just past a
// limit they are replaced, while every other sample of the block is left as it was.
TEST(RepairArtefacts, SamplesOnTheLimitsStayAndJustPastThemAreReplaced) {
  for (const float past : {168.01f, 87.99f}) {
    SampleBlock b = Filled(128, 128), last;
    b(1, 1) = 120;  // the first good pair
    b(3, 1) = 88;
    b(4, 2) = 168;
    b(9, 2) = past;
    RepairArtefacts(b, last);
    EXPECT_EQ(last(3, 1), 88.0f) << past;
    EXPECT_EQ(last(4, 2), 168.0f) << past;
    EXPECT_EQ(last(9, 2), 128.0f) << past;  // pair 1's channel 2
    EXPECT_EQ(last(9, 1), 120.0f) << past;  // and its channel 1 with it
  }
  SampleBlock b = Filled(128, 128), last;
  b(3, 1) = 88;
  b(4, 2) = 168;
  RepairArtefacts(b, last);
  EXPECT_EQ(last(3, 1), 88.0f);
  EXPECT_EQ(last(4, 2), 168.0f);
  EXPECT_EQ(last(5, 1), 128.0f);
}

TEST(RepairArtefacts, NoGoodPairFallsBackOnTheLastGoodBlock) {
  SampleBlock b = Filled(128, 30), last;  // last good block all 0, as at load
  RepairArtefacts(b, last);
  for (int i = 1; i <= 256; ++i) {
    EXPECT_EQ(b(i, 1), 0.0f);
    EXPECT_EQ(b(i, 2), 0.0f);
    EXPECT_EQ(last(i, 1), 0.0f);
  }
}

TEST(RepairArtefacts, SmoothsAStepInPlace) {
  SampleBlock b = Filled(128, 128), last;
  for (int i = 101; i <= 256; ++i) b(i, 1) = 138;
  RepairArtefacts(b, last);
  EXPECT_EQ(b(100, 1), 129.875f);
  EXPECT_EQ(b(101, 1), 136.4765625f);
  EXPECT_EQ(last(101, 1), 138.0f);  // the last good block is kept before smoothing
}

TEST(ConditionForRecording, CutsToOneDecimal) {
  SampleBlock b = Filled(128, 128);
  b(1, 1) = 127.96f;
  b(2, 2) = -0.05f;
  ConditionForRecording(b);
  EXPECT_EQ(b(1, 1), 127.9f);
  EXPECT_EQ(b(2, 2), -0.1f);
  EXPECT_EQ(b(3, 1), 128.0f);
}

}  // namespace
}  // namespace velqor
