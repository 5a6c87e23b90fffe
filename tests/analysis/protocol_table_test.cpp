// The feedback protocols' table: the figures each protocol is known by, and the look-ups
// that turn a stored or typed name into a protocol.
#include "analysis/protocol_table.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/feedback_protocol.h"

namespace velqor {
namespace {

TEST(ProtocolTable, EachProtocolsFiguresAsTheWindowAndTheFilesKnowThem) {
  struct Expected {
    FeedbackProtocol id;
    std::string caption, stored, command, unit, valueCaption;
    double live, replay;
    float threshold, f1, f2;
    int choices;
    std::string suffix;
  };
  const Expected rows[] = {
      {FeedbackProtocol::kAlpha, "Alpha band", "Alpha Rhythm", "alpha", "uV", " Alfa", 3.33, 3.33, 1, 8, 12, 60, " uV"},
      {FeedbackProtocol::kTheta, "Theta band", "Theta Rhythm", "theta", "uV", " Theta", 3.33, 3.33, 2, 4, 8, 60, " uV"},
      {FeedbackProtocol::kBeta, "Beta   band", "Beta band", "beta", "uV", " Beta", 2.0, 3.33, 1, 13, 32, 60, " uV"},
      {FeedbackProtocol::kSyncro, "Syncro emisferica", "Syncro EEG", "syncro", "", " Sync", 2.0, 2.0, 45, 1, 32, 100,
       " Sync"},
  };
  ASSERT_EQ(static_cast<int>(std::size(rows)), kProtocolCount);
  for (int i = 0; i < kProtocolCount; ++i) {
    const Expected& e = rows[i];
    const ProtocolRow& r = FeedbackProtocols()[i];
    SCOPED_TRACE(e.stored);
    EXPECT_EQ(r.id, e.id);
    EXPECT_EQ(&RowOf(e.id), &r);
    EXPECT_EQ(r.optionName, "Option" + std::to_string(i + 1));
    EXPECT_EQ(r.caption, e.caption);
    EXPECT_EQ(r.storedName, e.stored);
    EXPECT_EQ(r.commandName, e.command);
    EXPECT_EQ(r.unit, e.unit);
    EXPECT_EQ(r.valueCaption, e.valueCaption);
    EXPECT_EQ(r.liveScale, e.live);
    EXPECT_EQ(r.replayScale, e.replay);
    EXPECT_EQ(r.threshold, e.threshold);
    EXPECT_EQ(r.f1, e.f1);
    EXPECT_EQ(r.f2, e.f2);
    EXPECT_EQ(r.thresholdChoices, e.choices);
    EXPECT_EQ(r.thresholdSuffix, e.suffix);
    // Choosing the protocol sets its flag alone, and the flags give it back.
    FeedbackSettings settings;
    FeedbackProtocolState state;
    ApplyProtocolDefaults(e.id, settings, state);
    EXPECT_EQ(settings.Protocol(), e.id);
    EXPECT_EQ(state.ProtocolName, e.stored);
    EXPECT_EQ(state.Unit, e.unit);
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
