/*
 * Takes one block through its analysis, calling the hook as each stage is reached; the synchrony
 * reads the samples as filter and repair left them, while the coherence reads the coefficients in
 * s.
 */
#include "analysis/read_in.h"

#include "analysis/artefacts.h"
#include "analysis/block_spectrum.h"
#include "analysis/guarded_step.h"
#include "analysis/mains_filter.h"
#include "analysis/synchrony.h"

namespace velqor {

void AnalyseBlock(SampleBlock& block, const SpectralFactors& factors, int blockCount, const BlockSteps& steps,
                  AnalysisStores& s, const AnalysisHook& hook) {
  auto at = [&](AnalysisStage stage) {
    if (hook) Guarded([&] { hook(stage); });
  };
  at(AnalysisStage::Received);
  Guarded([&] { ComputeBlockSpectrum(block, factors, blockCount, s); });
  at(AnalysisStage::Spectrum);
  // The filter rebuilds the samples from coefficients, so a repair made before it would be lost.
  if (steps.mainsFilter) Guarded([&] { FilterMains(block, s); });
  if (steps.repair) Guarded([&] { RepairArtefacts(block, s.LastGoodBlock); });
  at(AnalysisStage::Repaired);
  Guarded([&] { ComputeSynchrony(block, blockCount, s); });
  at(AnalysisStage::Synchrony);
  Guarded([&] { ComputeCoherence(blockCount, s); });
  at(AnalysisStage::Coherence);
}

}  // namespace velqor
