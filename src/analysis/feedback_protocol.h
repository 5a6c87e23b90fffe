#pragma once
// Feedback protocols: the defaults of each protocol, the feedback value of a block,
// the sound decision against the threshold, and the automatic threshold.
#include <array>
#include <cstdint>
#include <string>

#include "analysis/feedback_block.h"
#include "analysis/feedback_reward.h"
#include "analysis/protocol_table.h"
#include "common/fixed_decimal.h"

namespace velqor {

constexpr int16_t kFlagSet = 10;  // flags of FeedbackSettings hold 10 or 0

// The record shared by the feedback window and its settings dialog.
struct FeedbackSettings {
  std::array<int16_t, kProtocolCount + 1> ProtocolFlags{0, 1};  // entries 1..kProtocolCount, the chosen one holds 1
  int16_t SoundOneSecond = 0;
  int16_t SoundMelody = kFlagSet;
  int16_t SoundCd = 0;
  int16_t SoundAbove = kFlagSet;
  int16_t SoundBelow = 0;
  float LowerFrequency = 8.0f;  // F1
  float UpperFrequency = 12.0f;  // F2
  float Threshold = 1.0f;
  float CurrentValue = 0.0f;
  std::string SoundFile = "MELODY1.WAV";
  std::string PreviousSoundFile = "MELODY1.WAV";
  int16_t SoundCode = 0;
  int16_t SoundListIndex = 0;
  int16_t SoundLoaded = 0;
  int16_t DeviceChangePending = 0;
  // The music of the "CD musicale" type: the tracks of a disc as the system shows them,
  // or a folder of wave files chosen in the settings dialog; empty when none was found.
  std::string CdFolder;
  // The loudness of the feedback sound, 0 to 100 %.
  int16_t Volume = 100;
  // The system's audio output the sound plays on, by its name; empty for the default.
  std::string SoundOutput;
  // "Feedback immediato": each block analysed as it arrives rather than a tick later,
  // so the reward follows the EEG by one block less. Not a protocol default.
  int16_t ImmediateFeedback = 0;
  // The target share and the inhibit bands; off by default. Not protocol defaults.
  RewardSettings Reward;

  FeedbackProtocol Protocol() const;
};

// The per-session state of the protocol step, owned by the feedback window.
struct FeedbackProtocolState {
  std::string ProtocolName = RowOf(FeedbackProtocol::kAlpha).storedName;
  std::string Unit = RowOf(FeedbackProtocol::kAlpha).unit;
  std::array<float, kFeedbackPageBlocks + 3> FeedbackValues{};  // [block of the page]
  int16_t ManualThreshold = 1;
  FixedDecimal ThresholdSum;
  int16_t ThresholdCount = 0;
  int16_t SoundWanted = 0;
  RewardState Reward;  // Reward.Rewarded: the sound wanted and no inhibit holding it back
};

// Flags, name, unit, threshold, band and sound settings of the protocol's defaults.
void ApplyProtocolDefaults(FeedbackProtocol p, FeedbackSettings& settings, FeedbackProtocolState& state);

// FeedbackValues(t) and CurrentValue by the protocol's value rule: from BlockSpectrum
// (F1 and F2 exchanged when reversed and kept within the default band first) or
// SynchronyValues(t).
// Returns the value.
float ComputeFeedbackValue(int t, const FeedbackBlockState& block, const FeedbackSettings& settings,
                           FeedbackProtocolState& state);
// The band a value is measured in: F1 and F2 in order, within the protocol's default band
// for a band protocol. The settings keep what the user chose; the window shows this.
struct FeedbackBand {
  float lower = 0, upper = 0;
};
FeedbackBand MeasuredBand(const FeedbackSettings& settings);

// SoundWanted from FeedbackValues(t) against Threshold; a value equal to the threshold
// keeps the previous state.
void DecideFeedbackSound(int t, const FeedbackSettings& settings, FeedbackProtocolState& state);

// Rewarded for this block: the sound against the threshold, the inhibits under theirs.
void DecideFeedbackReward(const FeedbackBlockState& block, const FeedbackSettings& settings,
                          FeedbackProtocolState& state);

// The threshold after a block of that value in target-share mode: see UpdateTargetShareThreshold.
float UpdateShareThreshold(float value, const FeedbackSettings& settings, FeedbackProtocolState& state);

// The threshold after a block of that value: in automatic mode, every 30 blocks
// Int(mean + 0.5) − 2, at least 1; else `threshold` as it was.
float UpdateAutomaticThreshold(float value, float threshold, FeedbackProtocolState& state);

}  // namespace velqor
