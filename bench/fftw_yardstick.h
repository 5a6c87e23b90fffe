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

  // Each does what the window's block analysis does, step for step, in double precision.
  // Spectrum with the factors and running means, mains lines, filter cut to one decimal,
  // repair judged against the last good block, synchrony, coherence and its mean (256 samples).
  double AnalysisBlock(const SampleBlock& block);
  // The previous block smoothed, repair, spectrum with running means, mains lines, band
  // maxima to one decimal, correlation, the alpha value against its threshold (128 samples).
  double FeedbackBlock(const SampleBlock& block);
  // Offset removal, artefacts replaced from the good samples, spectrum in whole scale
  // steps with the page means, mains level, filter, synchrony, band peaks and means (256).
  double LongRecordingTick(const SampleBlock& block);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace velqor::bench
