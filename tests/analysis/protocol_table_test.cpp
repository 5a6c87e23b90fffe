// The feedback protocols' table by what its rows do: the value each protocol forms on a
// known block, the names it is found by, and the scale of a page read from a file.
#include "analysis/protocol_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analysis/feedback_protocol.h"

namespace velqor {
namespace {

// Each protocol chosen with its defaults, on one block whose channel 1 holds k µV at line
// k and channel 2 twice that, and whose synchrony is 37.5 %: the value, the threshold and
// the names are worked out here by hand from what the protocol means.
TEST(ProtocolTable, EachProtocolsDefaultsGiveItsOwnValueOnAKnownBlock) {
  auto block = std::make_unique<FeedbackBlockState>();
  for (int k = 1; k <= 64; ++k) {
    block->BlockSpectrum[1][k] = FixedDecimal(k);
    block->BlockSpectrum[2][k] = FixedDecimal(2 * k);
  }
  block->SynchronyValues[1] = FixedDecimal::FromRaw(375000);
  struct Case {
    FeedbackProtocol id;
    float value;  // (sum of 3k over the band) / lines, or the synchrony
    float threshold;
    const char* stored;
    const char* unit;
  };
  const Case cases[] = {
      {FeedbackProtocol::kAlpha, 30.0f, 1, "Alpha Rhythm", "uV"},  // 8..12 Hz: 3 × 50 / 5
      {FeedbackProtocol::kTheta, 18.0f, 2, "Theta Rhythm", "uV"},  // 4..8 Hz: 3 × 30 / 5
      {FeedbackProtocol::kBeta, 67.5f, 1, "Beta band", "uV"},      // 13..32 Hz: 3 × 450 / 20
      {FeedbackProtocol::kSyncro, 37.5f, 45, "Syncro EEG", ""},    // the hemispheres' correlation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    FeedbackSettings settings;
    FeedbackProtocolState state;
    ApplyProtocolDefaults(c.id, settings, state);
    // Its flag alone is set, and the flags give it back.
    EXPECT_EQ(settings.Protocol(), c.id);
    for (int p = 1; p <= kProtocolCount; ++p) EXPECT_EQ(settings.ProtocolFlags[p], p == static_cast<int>(c.id)) << p;
    EXPECT_EQ(state.ProtocolName, c.stored);
    EXPECT_EQ(state.Unit, c.unit);
    EXPECT_EQ(settings.Threshold, c.threshold);
    ComputeFeedbackValue(1, *block, settings, state);
    EXPECT_EQ(state.FeedbackValues[1], c.value);
    // A band wider than the protocol's own is brought back to it.
    settings.LowerFrequency = 1;
    settings.UpperFrequency = 64;
    ComputeFeedbackValue(1, *block, settings, state);
    EXPECT_EQ(state.FeedbackValues[1], c.value);
  }
}

// What a fifth row must not break: every name a window, a file or a command knows a
// protocol by is its own, and each row stands in its identity's place.
TEST(ProtocolTable, EveryNameIsOneRowsAndEveryRowIsFoundByItsIdentity) {
  for (int i = 0; i < kProtocolCount; ++i) {
    const ProtocolRow& r = FeedbackProtocols()[i];
    SCOPED_TRACE(r.storedName);
    EXPECT_EQ(&RowOf(r.id), &r);
    for (int j = i + 1; j < kProtocolCount; ++j) {
      const ProtocolRow& other = FeedbackProtocols()[j];
      EXPECT_STRNE(r.optionName, other.optionName);
      EXPECT_STRNE(r.caption, other.caption);
      EXPECT_STRNE(r.storedName, other.storedName);
      EXPECT_STRNE(r.commandName, other.commandName);
    }
    // The band lies within the feedback spectrum, and the threshold list holds the default.
    EXPECT_GE(r.f1, 1);
    EXPECT_LE(r.f1, r.f2);
    EXPECT_LE(r.f2, 64);
    EXPECT_GE(r.threshold, 1);
    EXPECT_LE(r.threshold, r.thresholdChoices);
  }
}

TEST(ProtocolTable, StoredAndCommandNamesFindTheirProtocolAndNothingElseDoes) {
  for (const ProtocolRow& r : FeedbackProtocols()) {
    EXPECT_EQ(ProtocolOfStoredName(r.storedName), r.id) << r.storedName;
    EXPECT_EQ(ProtocolOfCommandName(r.commandName), r.id) << r.commandName;
    // A caption is shown, never stored or typed.
    EXPECT_EQ(ProtocolOfStoredName(r.caption), std::nullopt) << r.caption;
  }
  for (const char* name : {"Free band", "alpha rhythm", "Syncro EEG ", "", "Beta"})
    EXPECT_EQ(ProtocolOfStoredName(name), std::nullopt) << '"' << name << '"';
  for (const char* name : {"Alpha", "sync", "", "alpha "}) EXPECT_EQ(ProtocolOfCommandName(name), std::nullopt) << name;
  EXPECT_EQ(CommandNames(", ", " or "), "alpha, theta, beta or syncro");
  EXPECT_EQ(CommandNames("|", "|"), "alpha|theta|beta|syncro");
}

TEST(ProtocolTable, APageReadFromAFileIsScaledAndLabelledByItsProtocol) {
  // Beta is drawn at 2 live and at 3.33 from a file; Syncro at 2 both ways.
  EXPECT_EQ(ReplayScaleOf(FeedbackProtocol::kBeta), 3.33);
  EXPECT_EQ(RowOf(FeedbackProtocol::kBeta).liveScale, 2.0);
  EXPECT_EQ(ReplayScaleOf(FeedbackProtocol::kSyncro), 2.0);
  EXPECT_EQ(ReplayUnitOf(FeedbackProtocol::kSyncro), "");
  EXPECT_EQ(ReplayUnitOf(FeedbackProtocol::kTheta), "uV");
  // A name the program never writes ("Free band" of older files) is drawn as a band page.
  EXPECT_EQ(ReplayScaleOf(ProtocolOfStoredName("Free band")), 3.33);
  EXPECT_EQ(ReplayUnitOf(ProtocolOfStoredName("Free band")), "uV");
  EXPECT_EQ(RowOf(FeedbackProtocol::kAlpha).replayMean, ReplayMean::AlphaMaxima);
  EXPECT_EQ(RowOf(FeedbackProtocol::kTheta).replayMean, ReplayMean::ThetaMaxima);
  EXPECT_EQ(RowOf(FeedbackProtocol::kBeta).replayMean, ReplayMean::Values);
}

}  // namespace
}  // namespace velqor
