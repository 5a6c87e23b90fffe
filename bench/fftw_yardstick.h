#pragma once
// The per-block work of the three windows done in double precision with FFTW: the
// yardstick of what the hardware allows, run in the same program as the real analysis.
#include "analysis/sample_block.h"

namespace velqor::bench {

class FftwYardstick {
 public:
  FftwYardstick();
  ~FftwYardstick();
  FftwYardstick(const FftwYardstick&) = delete;
  FftwYardstick& operator=(const FftwYardstick&) = delete;

  // Spectrum, filter, repair, synchrony, coherence of both channels (256 samples).
  double AnalysisBlock(const SampleBlock& block);
  // Smoothing, repair, spectrum, correlation, band maxima (128 samples).
  double FeedbackBlock(const SampleBlock& block);
  // Offset removal, spectrum, filter, synchrony, bands (256 samples).
  double LongRecordingTick(const SampleBlock& block);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace velqor::bench
