#pragma once
// Hemispheric synchrony of the analysis window: the per-block correlation of the two
// channels in percent, the per-line phase coherence, and the angle function they use.
#include "analysis/analysis_stores.h"
#include "analysis/sample_block.h"

namespace velqor {

// Angle of the point (x, y) in radians, −π < angle ≤ π, with π taken as 3.14159265.
double ATan2(double x, double y);

// Correlation of samples 1..256 of channels 1 and 2 in percent, rounded down and kept
// within −100..100; 0 when a channel is flat.
float BlockSynchrony(const SampleBlock& block);

// SynchronyValues(blockCount) := BlockSynchrony. Does nothing while blockCount is 0.
void ComputeSynchrony(const SampleBlock& block, int blockCount, AnalysisStores& s);

// CoherenceStore(blockCount, 1..64) from the phases of BlockCoefficients, and the
// running MeanCoherence.
void ComputeCoherence(int blockCount, AnalysisStores& s);

}  // namespace velqor
