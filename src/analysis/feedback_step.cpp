/*
 * Takes one block through the feedback chain, each step leaving its results in the working block s
 * or the protocol state for the steps after it. PrepareFeedbackStep has to come first, because
 * RunFeedbackBlock is given no samples but those in s. The settings are read-only here, so a new
 * value, band or threshold goes back to the caller in the result.
 */
#include "analysis/feedback_step.h"

#include "analysis/guarded_step.h"

namespace velqor {

void PrepareFeedbackStep(const SampleBlock* received, int blockCounter, FeedbackTiming timing, FeedbackBlockState& s) {
  if (received) Guarded([&] { PrepareFeedbackBlock(*received, blockCounter, s, timing); });
}

FeedbackBlockResult RunFeedbackBlock(int t, bool repair, const FeedbackFactors& factors,
                                     const FeedbackSettings& settings, FeedbackProtocolState& protocol,
                                     FeedbackBlockState& s, const FeedbackHook& hook) {
  FeedbackBlockResult r{settings.CurrentValue, settings.LowerFrequency, settings.UpperFrequency, settings.Threshold};
  auto at = [&](FeedbackStage stage) {
    if (hook) Guarded([&] { hook(stage, r); });
  };
  at(FeedbackStage::Received);
  if (repair) Guarded([&] { RepairArtefacts(s); });
  at(FeedbackStage::Cleaned);
  Guarded([&] { ComputeFeedbackSpectrum(factors, t, s); });
  Guarded([&] { ComputeHemisphereCorrelation(t, s); });
  at(FeedbackStage::Correlated);
  Guarded([&] { ComputeBandMaxima(s); });
  at(FeedbackStage::Maxima);
  Guarded([&] {
    const FeedbackBand band = MeasuredBand(settings);
    r.lowerFrequency = band.lower;
    r.upperFrequency = band.upper;
    r.value = ComputeFeedbackValue(t, s, settings, protocol);
  });
  at(FeedbackStage::Valued);
  // r.value is not passed on: the decision is given only the block number, the settings and the
  // protocol state.
  DecideFeedbackSound(t, settings, protocol);
  Guarded([&] { DecideFeedbackReward(s, settings, protocol); });
  at(FeedbackStage::Decided);
  // Updating after the decision keeps the new threshold from judging the block it was derived
  // from. The hook at Decided still sees the old one; the new one is in the returned result.
  Guarded([&] {
    r.threshold = settings.Reward.targetShareOn ? UpdateShareThreshold(r.value, settings, protocol)
                                                : UpdateAutomaticThreshold(r.value, settings.Threshold, protocol);
  });
  return r;
}

}  // namespace velqor
