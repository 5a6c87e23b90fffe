/*
 * Sets a protocol's defaults, measures a block's feedback value and compares it with the
 * threshold, which can also adapt itself. ComputeFeedbackValue writes FeedbackValues[t], and
 * DecideFeedbackSound reads the same slot to set SoundWanted. DecideFeedbackReward and
 * UpdateShareThreshold use that decision, so they come after it.
 */
#include "analysis/feedback_protocol.h"

#include <cmath>
#include <utility>

#include "analysis/fixed_math.h"
#include "common/rounding.h"

namespace velqor {

FeedbackProtocol FeedbackSettings::Protocol() const {
  // The first flag holding 1 wins, and with none set the protocol is alpha. These flags hold 1,
  // not kFlagSet.
  for (int p = 1; p <= kProtocolCount; ++p)
    if (ProtocolFlags[p] == 1) return static_cast<FeedbackProtocol>(p);
  return FeedbackProtocol::kAlpha;
}

void ApplyProtocolDefaults(FeedbackProtocol p, FeedbackSettings& settings, FeedbackProtocolState& state) {
  const ProtocolRow& d = RowOf(p);
  for (int i = 1; i <= kProtocolCount; ++i) settings.ProtocolFlags[i] = (i == static_cast<int>(p)) ? 1 : 0;
  state.ProtocolName = d.storedName;
  state.Unit = d.unit;
  settings.Threshold = d.threshold;
  settings.LowerFrequency = d.f1;
  settings.UpperFrequency = d.f2;
  settings.SoundMelody = kFlagSet;
  settings.SoundOneSecond = 0;
  settings.SoundCd = 0;
  settings.SoundAbove = kFlagSet;
  settings.SoundBelow = 0;
  settings.SoundFile = "MELODY1.WAV";
  settings.PreviousSoundFile = "MELODY1.WAV";
}

FeedbackBand MeasuredBand(const FeedbackSettings& settings) {
  FeedbackBand band{settings.LowerFrequency, settings.UpperFrequency};
  if (band.upper < band.lower) std::swap(band.lower, band.upper);
  const ProtocolRow& d = RowOf(settings.Protocol());
  if (d.rule != FeedbackValueRule::Synchrony) {
    // The limits are ordered before they are narrowed: with a default band of 8 to 12, a choice of
    // 14 and 6 becomes 6 to 14, then 8 to 12. A choice wholly outside comes out crossed, and
    // SpectrumBandValue gives 0 for it.
    if (band.lower < d.f1) band.lower = d.f1;
    if (band.upper > d.f2) band.upper = d.f2;
  }
  return band;
}

float ComputeFeedbackValue(int t, const FeedbackBlockState& block, const FeedbackSettings& settings,
                           FeedbackProtocolState& state) {
  const FeedbackBand band = MeasuredBand(settings);
  const float f1 = band.lower, f2 = band.upper;
  const ProtocolRow& d = RowOf(settings.Protocol());
  if (d.rule == FeedbackValueRule::Synchrony) {
    state.FeedbackValues[t] = block.SynchronyValues[t].ToFloat();
  } else {
    state.FeedbackValues[t] = SpectrumBandValue(block, f1, f2);
  }
  return state.FeedbackValues[t];
}

void DecideFeedbackSound(int t, const FeedbackSettings& settings, FeedbackProtocolState& state) {
  const float v = state.FeedbackValues[t];
  const float threshold = settings.Threshold;
  // SoundAbove takes precedence if both flags are set. With neither set, SoundWanted stays as it
  // was.
  if (settings.SoundAbove != 0) {
    if (v < threshold) state.SoundWanted = 0;
    if (v > threshold) state.SoundWanted = 1;
  } else if (settings.SoundBelow != 0) {
    if (v < threshold) state.SoundWanted = 1;
    if (v > threshold) state.SoundWanted = 0;
  }
}

void DecideFeedbackReward(const FeedbackBlockState& block, const FeedbackSettings& settings,
                          FeedbackProtocolState& state) {
  // The inhibits are measured first because DecideReward reads their `over` marks.
  MeasureInhibits(block, settings.Reward, state.Reward);
  DecideReward(state.SoundWanted, state.Reward);
}

float UpdateShareThreshold(float value, const FeedbackSettings& settings, FeedbackProtocolState& state) {
  // The sound below the threshold rewards the values under it.
  const bool above = settings.SoundAbove != 0 || settings.SoundBelow == 0;
  return UpdateTargetShareThreshold(value, state.SoundWanted, settings.Threshold, above, settings.Reward, state.Reward);
}

float UpdateAutomaticThreshold(float value, float threshold, FeedbackProtocolState& state) {
  if (state.ManualThreshold != 0) return threshold;
  ++state.ThresholdCount;
  state.ThresholdSum += ToFixed(value);
  if (state.ThresholdCount < 30) return threshold;
  const FixedDecimal mean = Divided(state.ThresholdSum, 30.0);
  // A mean of 10.6 gives floor(11.1) − 2 = 9. A mean of 2.4 gives 0, which the return raises to 1.
  threshold = static_cast<float>((mean + FixedDecimal::FromRaw(5000)).Floor() - 2);
  state.ThresholdSum = FixedDecimal();
  state.ThresholdCount = 0;
  return threshold <= 1.0f ? 1.0f : threshold;
}

}  // namespace velqor
