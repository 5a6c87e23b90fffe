#include "analysis/mains_filter.h"

#include "analysis/fixed_math.h"

namespace velqor {

namespace {
// Lines 80..129 are 39.5..64 Hz; 130..176 mirror 63.5 down to 40.5 Hz. The mirrors of
// 40 and 39.5 Hz (lines 177 and 178) are kept, as the filter has always kept them.
constexpr int kFirstZeroedLine = instrument::HalfHertzLineOf(39.5);
constexpr int kLastZeroedLine = kBlockSamples - kFirstZeroedLine;
static_assert(kFirstZeroedLine == 80 && kLastZeroedLine == 176);
}  // namespace

void FilterChannel(const CoefficientTable& coefficients, int channel, FftArrays& work, SampleLines& out) {
  InverseFixedPointFftOf(coefficients.re[channel].data(), coefficients.im[channel].data(), kFirstZeroedLine,
                         kLastZeroedLine, work, kBlockSamples, out);
}

void FilterMains(SampleBlock& block, AnalysisStores& s) {
  for (int c = 1; c <= instrument::kChannels; ++c) {
    FilterChannel(s.BlockCoefficients, c, s.Fft, s.FilterOutput);
    ToFloatArray(s.FilterOutput.data() + 1, block.ch[c].data() + 1, kBlockSamples);
  }
  for (int c = 1; c <= instrument::kChannels; ++c) CutFloatsToOneDecimal(block.ch[c].data() + 1, kBlockSamples);
}

}  // namespace velqor
