/*
 * Rebuilds both channels' samples from the coefficients in the stores, so the block's spectrum
 * must be computed first, and puts a mains level into words.
 */
#include "analysis/mains_filter.h"

#include "analysis/fixed_math.h"

namespace velqor {

void FilterChannel(const CoefficientTable& coefficients, int channel, FftArrays& work, SampleLines& out) {
  // Lines 80..129 are 39.5..64 Hz; 130..176 mirror 63.5 down to 40.5 Hz.
  InverseFixedPointFftOf(coefficients.re[channel].data(), coefficients.im[channel].data(), 80, 176, work,
                         kBlockSamples, out);
}

void FilterMains(SampleBlock& block, AnalysisStores& s) {
  for (int c = 1; c <= 2; ++c) {
    FilterChannel(s.BlockCoefficients, c, s.Fft, s.FilterOutput);
    // Both channels share FilterOutput, so it is copied out before the next pass overwrites it;
    // the + 1 leaves scratch sample 0 alone.
    ToFloatArray(s.FilterOutput.data() + 1, block.ch[c].data() + 1, kBlockSamples);
  }
  for (int c = 1; c <= 2; ++c) CutFloatsToOneDecimal(block.ch[c].data() + 1, kBlockSamples);
}

const char* MainsClassText(FixedDecimal level) {
  if (level < FixedDecimal(30)) return "=basso  ";
  if (level > FixedDecimal(50)) return "=alto!  ";
  return "=medio  ";
}

}  // namespace velqor
