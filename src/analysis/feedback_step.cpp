/*
 * Runs the steps of one block in a fixed order and calls the hook between them, so a caller can
 * draw or play from results already stored. The sound decision and the threshold depend on the
 * value step having run before them. Hook calls go through Guarded too.
 */
#include "analysis/feedback_step.h"

#include "analysis/guarded_step.h"

namespace velqor {

void PrepareFeedbackStep(const SampleBlock* received, int blockCounter, FeedbackBlockState& s) {
  if (received) Guarded([&] { PrepareFeedbackBlock(*received, blockCounter, s); });
}

void RunFeedbackBlock(int t, bool repair, const FeedbackFactors& factors, FeedbackSettings& settings,
                      FeedbackProtocolState& protocol, FeedbackBlockState& s, const FeedbackHook& hook) {
  auto at = [&](FeedbackStage stage) {
    if (hook) Guarded([&] { hook(stage); });
  };
  at(FeedbackStage::Received);
  if (repair) Guarded([&] { RepairArtefacts(s); });
  at(FeedbackStage::Cleaned);
  Guarded([&] { ComputeFeedbackSpectrum(factors, t, s); });
  Guarded([&] { ComputeHemisphereCorrelation(t, s); });
  at(FeedbackStage::Correlated);
  Guarded([&] { ComputeBandMaxima(s); });
  at(FeedbackStage::Maxima);
  Guarded([&] { ComputeFeedbackValue(t, s, settings, protocol); });
  at(FeedbackStage::Valued);
  DecideFeedbackSound(t, settings, protocol);
  at(FeedbackStage::Decided);
  // Comes after the decision, so a new threshold first counts for the next block.
  Guarded([&] { UpdateAutomaticThreshold(settings, protocol); });
}

}  // namespace velqor
