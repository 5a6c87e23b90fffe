/*
 * Takes one block through its steps in sequence, each step in its own Guarded call, with the block
 * and the stores handed on from one to the next. The result is filled by the mains verdicts alone,
 * so a hook called at Cleaned still sees empty strings.
 */
#include "analysis/long_recording_tick.h"

#include "analysis/guarded_step.h"

namespace velqor {

LongRecordingTickResult RunLongRecordingTick(SampleBlock& block, bool removeArtefacts, const SpectralFactors& factors,
                                             int pageTick, GoodSampleLists& good, LongRecordingStores& s,
                                             const LongRecordingHook& hook) {
  LongRecordingTickResult r;
  auto at = [&](LongRecordingStage stage) {
    // An empty hook is skipped here, since calling an empty std::function throws.
    if (hook) Guarded([&] { hook(stage, r); });
  };
  Guarded([&] { RemoveOffsetAndArtefacts(block, removeArtefacts, good); });
  at(LongRecordingStage::Cleaned);
  Guarded([&] { ComputeBlockSpectrum(block, factors, pageTick, s); });
  Guarded([&] { FilterMains(block, s); });
  Guarded([&] { ComputeSynchrony(block, pageTick, s); });
  for (int c = 1; c <= instrument::kChannels; ++c) Guarded([&] { r.mains[c] = CheckMainsLevel(c, s); });
  at(LongRecordingStage::Spectra);
  Guarded([&] { ComputeBandValues(pageTick, s); });
  at(LongRecordingStage::Bands);
  return r;
}

}  // namespace velqor
