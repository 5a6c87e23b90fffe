#include "analysis/read_in.h"

#include "analysis/artefacts.h"
#include "analysis/block_spectrum.h"
#include "analysis/guarded_step.h"
#include "analysis/mains_filter.h"
#include "analysis/synchrony.h"

namespace velqor {

void AnalyseRecordedBlock(SampleBlock& block, const SpectralFactors& factors, int blockCount,
                          const BlockSteps& steps, AnalysisStores& s) {
  Guarded([&] { ComputeBlockSpectrum(block, factors, blockCount, s); });
  if (steps.mainsFilter) Guarded([&] { FilterMains(block, s); });
  if (steps.repair) Guarded([&] { RepairArtefacts(block, s.LastGoodBlock); });
  Guarded([&] { ComputeSynchrony(block, blockCount, s); });
  Guarded([&] { ComputeCoherence(blockCount, s); });
}

}  // namespace velqor
