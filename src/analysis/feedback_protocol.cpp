#include "analysis/feedback_protocol.h"

#include <cmath>
#include <utility>

#include "analysis/fixed_math.h"
#include "common/rounding.h"

namespace velqor {

FeedbackProtocol FeedbackSettings::Protocol() const {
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
    const int64_t n = Rounded(static_cast<double>(f2) - f1 + 1.0);
    FixedDecimal sum;
    // Lines F1..F2 (whole hertz); the loop follows the stored limits.
    for (double k = f1; k <= f2; k += 1.0) {
      const int line = static_cast<int>(Rounded(k));
      if (line < 1 || line > kFeedbackLines) continue;
      sum += block.BlockSpectrum[1][line] + block.BlockSpectrum[2][line];
    }
    // A band of no lines (limits crossed by the band limits) has the value 0.
    FixedDecimal v = n == 0 ? FixedDecimal() : Divided(sum, static_cast<double>(n));
    if (v < FixedDecimal()) v = FixedDecimal();
    state.FeedbackValues[t] = static_cast<float>(static_cast<double>(v.TimesInt(100).Floor()) / 100.0);
  }
  return state.FeedbackValues[t];
}

void DecideFeedbackSound(int t, const FeedbackSettings& settings, FeedbackProtocolState& state) {
  const float v = state.FeedbackValues[t];
  const float threshold = settings.Threshold;
  if (settings.SoundAbove != 0) {
    if (v < threshold) state.SoundWanted = 0;
    if (v > threshold) state.SoundWanted = 1;
  } else if (settings.SoundBelow != 0) {
    if (v < threshold) state.SoundWanted = 1;
    if (v > threshold) state.SoundWanted = 0;
  }
}

float UpdateAutomaticThreshold(float value, float threshold, FeedbackProtocolState& state) {
  if (state.ManualThreshold != 0) return threshold;
  ++state.ThresholdCount;
  state.ThresholdSum += ToFixed(value);
  if (state.ThresholdCount < 30) return threshold;
  const FixedDecimal mean = Divided(state.ThresholdSum, 30.0);
  threshold = static_cast<float>((mean + FixedDecimal::FromRaw(5000)).Floor() - 2);
  state.ThresholdSum = FixedDecimal();
  state.ThresholdCount = 0;
  return threshold <= 1.0f ? 1.0f : threshold;
}

}  // namespace velqor
