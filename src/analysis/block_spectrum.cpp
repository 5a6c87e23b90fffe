/*
 * Turns a block of samples into amplitude lines per channel and feeds them into the run's store,
 * running mean and mains level. The run's accumulators are cleared first, then blocks are added
 * with a count rising from 1, which serves both as store row and as divisor of the mean.
 */
#include "analysis/block_spectrum.h"

#include "analysis/channel_transform.h"
#include "analysis/fixed_math.h"
#include "analysis/spectrum_lines.h"

namespace velqor {

void ClearRunAccumulators(AnalysisStores& s) {
  for (int c = 0; c <= instrument::kChannels; ++c)
    for (int k = 1; k <= kBandLines; ++k) s.MeanSpectrum[c][k] = 0.0f;
  for (int k = 1; k <= kBandLines; ++k) s.MeanCoherence[k] = 0.0f;
  for (int b = 1; b <= kClearedBlocks; ++b) {
    s.SynchronyValues[b] = 0.0f;
    s.SpectrumStore[b] = {};
    s.CoherenceStore[b] = {};
  }
}

void ConditionForRecording(SampleBlock& block) {
  for (int c = 1; c <= instrument::kChannels; ++c) CutFloatsToOneDecimal(block.ch[c].data() + 1, kBlockSamples);
}

void ComputeBlockSpectrum(SampleBlock& block, const SpectralFactors& factors, int blockCount,
                          AnalysisStores& s) {
  const FixedDecimal scale = FixedDecimal::FromRaw(instrument::kAnalysisSpectrum.microvoltsPerUnitRaw);
  for (int c = 1; c <= instrument::kChannels; ++c) {
    // The conversion below starts at index 0, so the spare sample needs a defined value.
    block(0, c) = block(1, c);
    FixedDecimal x[kBlockSamples + 1];
    ToFixedArray(block.ch[c].data(), x, kBlockSamples + 1);
    const ChannelMoments moments = MeanAndDeviation(x, kBlockSamples);
    TransformChannel(x, kBlockSamples, s.Fft);
    FixedDecimal* magnitude = s.NormalisedMagnitude[c].data();
    NormaliseMagnitudes(s.Fft, kAmplitudeLines, false, magnitude);
    // The next channel's transform reuses s.Fft, so the coefficients are copied out now.
    for (int k = 1; k <= kBlockSamples; ++k) {
      s.BlockCoefficients.re[c][k] = s.Fft.re[k];
      s.BlockCoefficients.im[c][k] = s.Fft.im[k];
    }
    // The magnitudes are normalised; the block's own deviation brings them back to microvolts.
    const FixedDecimal a = Times(moments.deviation, scale);
    WeightedLinesToFloat(a, magnitude + 1, factors.data() + 1, s.BlockSpectrum[c].data() + 1, kAmplitudeLines);
    for (int k = 1; k <= kBandLines; ++k) s.SpectrumStore[blockCount][c][k] = s.BlockSpectrum[c][k];
  }
  for (int c = 1; c <= instrument::kChannels; ++c) {
    for (int k = 1; k <= kBandLines; ++k) {
      // Running mean without a stored sum: a mean of 10 after 3 blocks and a new 14 give 10 + 4 /
      // 4 = 11. At block 1 the block itself becomes the mean.
      const double m = s.MeanSpectrum[c][k];
      s.MeanSpectrum[c][k] = static_cast<float>(m + (static_cast<double>(s.BlockSpectrum[c][k]) - m) / blockCount);
    }
  }
  for (int c = 1; c <= instrument::kChannels; ++c) {
    // The level is the largest mains line, or zero when none is positive.
    FixedDecimal level;
    for (int k = instrument::kAnalysisMainsLines.first; k <= instrument::kAnalysisMainsLines.last; ++k) {
      const FixedDecimal v = ToFixed(s.BlockSpectrum[c][k]);
      if (v > level) level = v;
    }
    s.MainsLevel[c] = level;
  }
}

}  // namespace velqor
