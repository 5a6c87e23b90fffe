#pragma once
// The analysis window's block spectrum: per channel the fixed-point transform of the
// 256 samples as received, amplitudes in microvolts, the run's store and running mean,
// and the 50 Hz level.
#include "analysis/analysis_stores.h"
#include "analysis/sample_block.h"
#include "common/spectral_factors.h"

namespace velqor {

// After BlockCount has been advanced (1..241). Reads samples 1..256 of channels 1, 2;
// sets sample 0 of each channel to a copy of sample 1; writes BlockCoefficients,
// NormalisedMagnitude, BlockSpectrum, SpectrumStore(blockCount), MeanSpectrum, MainsLevel.
void ComputeBlockSpectrum(SampleBlock& block, const SpectralFactors& factors, int blockCount,
                          AnalysisStores& s);

// Before recording: every sample 1..256 of both channels cut to one decimal.
void ConditionForRecording(SampleBlock& block);

}  // namespace velqor
