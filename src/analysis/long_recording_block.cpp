/*
 * Turns one tick's samples of each channel into a spectrum, a filtered block, a synchrony figure
 * and a trend row, passing results between steps through LongRecordingStores. ComputeBlockSpectrum
 * must come before FilterMains, which rebuilds the samples from the coefficients it kept, and
 * before CheckMainsLevel and ComputeBandValues, which read its TickSpectrum. ComputeSynchrony
 * works on whatever the block holds, so it sees filtered samples only after FilterMains. Channels,
 * samples and spectrum lines count from 1.
 */
#include "analysis/long_recording_block.h"

#include <algorithm>
#include <cmath>

#include "analysis/channel_transform.h"
#include "analysis/correlation.h"
#include "analysis/fixed_math.h"
#include "analysis/lane_kernels.h"
#include "analysis/mains_filter.h"
#include "analysis/spectrum_lines.h"

namespace velqor {
namespace {

// Every difference, product, sum and quotient in 32-bit floats.
struct FloatArithmetic {
  using Sample = float;
  using Mean = float;
  using Sum = float;
  static void MeansOf(const float* x1, const float* x2, int n, float& m1, float& m2) {
    float sum1, sum2;
    FloatSumsOf(x1, x2, n, sum1, sum2);
    m1 = sum1 / static_cast<float>(n);
    m2 = sum2 / static_cast<float>(n);
  }
  static void Accumulate(float& s12, float& s11, float& s22, float x1, float x2, float m1, float m2) {
    // The deviations are rounded to float before they are multiplied; merging these steps or
    // widening them to double would change the last bits of the sums.
    const float d1 = x1 - m1, d2 = x2 - m2;
    s12 += d1 * d2;
    s11 += d1 * d1;
    s22 += d2 * d2;
  }
};

}  // namespace

// The current tick's spectrum and coefficients are left alone, since ComputeBlockSpectrum writes
// them anew for each tick.
void ClearPageData(LongRecordingStores& s) {
  for (int c = 0; c <= instrument::kChannels; ++c) s.PageMeanSpectrum[c] = {};
  for (TrendRow& row : s.TrendTable) row = {};
}

void RemoveOffsetAndArtefacts(SampleBlock& block, bool removeArtefacts, GoodSampleLists& good) {
  for (int c = 1; c <= instrument::kChannels; ++c) {
    FixedDecimal x[kBlockSamples + 1];
    ToFixedArray(block.ch[c].data() + 1, x + 1, kBlockSamples);
    // The mean is taken and subtracted in fixed decimals, so the centred samples are whole counts
    // before they go back to float.
    SubtractFromEach(x + 1, kBlockSamples, Divided(SumOf(x + 1, kBlockSamples), kBlockSamples));
    ToFloatArray(x + 1, block.ch[c].data() + 1, kBlockSamples);
  }
  if (!removeArtefacts) return;
  for (int c = 1; c <= instrument::kChannels; ++c) {
    float* s = block.ch[c].data();
    float* list = good.list[c].data();
    // The good samples in order, without a branch per sample: each is written to the next
    // free place and kept by moving on; only the kept ones go to the list, whose places
    // beyond them keep what they held.
    // The wider lanes do the same from the start.
    float kept[kBlockSamples + 2];
    int count = 0;
    bool beyond = false;
    // The wide form advances count and beyond itself and answers how many samples it handled, so
    // the plain loop resumes at the next one with both still valid.
    int n = 1 + VELQOR_WIDEST(0, KeepSmallSamples(s + 1, kBlockSamples, 32.0f, 36.0f, kept + 1, count, beyond));
    for (; n <= kBlockSamples; ++n) {
      kept[count + 1] = s[n];
      // The two limits differ: a sample of 34 is too large to enter the list, yet small enough to
      // stay in the block.
      count += std::fabs(s[n]) < 32.0f ? 1 : 0;
      beyond |= s[n] > 36.0f || s[n] < -36.0f;
    }
    std::copy(kept + 1, kept + 1 + count, list + 1);
    if (!beyond) continue;  // no sample to replace: the loop below would change nothing
    int k = 0;
    // Each replaced sample moves k on by one but takes two list entries, so neighbours overlap
    // consistently. With samples 10 and 11 beyond the limit, 9 and 10 get list[1] and list[2],
    // then 10 gets list[2] again and 11 gets list[3]. When k passes this tick's count, the entries
    // come from earlier ticks, or are 0. At n = 1 the predecessor written is slot 0.
    for (n = 1; n <= kBlockSamples; ++n) {
      if (s[n] > 36.0f) {
        ++k;
        s[n - 1] = list[k];
        s[n] = list[k + 1];
      }
      if (s[n] < -36.0f) {
        ++k;
        s[n - 1] = list[k];
        s[n] = list[k + 1];
      }
    }
  }
}

void ComputeBlockSpectrum(const SampleBlock& block, const SpectralFactors& factors, int pageTick,
                          LongRecordingStores& s) {
  const FixedDecimal scale = FixedDecimal::FromRaw(instrument::kLongRecordingSpectrum.microvoltsPerUnitRaw);
  for (int c = 1; c <= instrument::kChannels; ++c) {
    FixedDecimal x[kBlockSamples + 1];
    ToFixedArray(block.ch[c].data(), x, kBlockSamples + 1);
    const ChannelMoments moments = MeanAndDeviation(x, kBlockSamples);
    TransformChannel(x, kBlockSamples, s.Fft);
    FixedDecimal magnitude[kAmplitudeLines + 1];
    NormaliseMagnitudes(s.Fft, kAmplitudeLines, true, magnitude);
    // Copied out because the next channel's transform reuses s.Fft.
    for (int k = 1; k <= kBlockSamples; ++k) {
      s.BlockCoefficients.re[c][k] = s.Fft.re[k];
      s.BlockCoefficients.im[c][k] = s.Fft.im[k];
    }
    const FixedDecimal a = Times(moments.deviation, scale);
    WeightedLinesToFixed(a, magnitude + 1, factors.data() + 1, s.TickSpectrum[c].data() + 1, kAmplitudeLines);
    // Only the first kBandLines lines enter the page mean, and pageTick is its divisor, so it must
    // start at 1.
    RunningMeanLines(s.TickSpectrum[c].data() + 1, s.PageMeanSpectrum[c].data() + 1, pageTick, kBandLines);
  }
}

void FilterMains(SampleBlock& block, LongRecordingStores& s) {
  for (int c = 1; c <= instrument::kChannels; ++c) {
    FilterChannel(s.BlockCoefficients, c, s.Fft, s.FilterOutput);
    ToFloatArray(s.FilterOutput.data() + 1, block.ch[c].data() + 1, kBlockSamples);
  }
}

void ComputeSynchrony(const SampleBlock& block, int pageTick, LongRecordingStores& s) {
  const auto sums = CorrelationSumsOf<FloatArithmetic>(block.ch[1].data(), block.ch[2].data(), kBlockSamples);
  const float n = static_cast<float>(kBlockSamples);
  const float c12 = sums.s12 / n;
  float c11 = sums.s11 / n;
  float c22 = sums.s22 / n;
  // A flat channel has no variance; 1 avoids dividing by zero, and as its covariance is then 0
  // too, the synchrony comes out as 0.
  if (c22 == 0.0f) c22 = 1.0f;
  if (c11 == 0.0f) c11 = 1.0f;
  // Floor rounds towards minus infinity, so 85.7 gives 85 but -12.3 gives -13.
  double r = std::floor(static_cast<double>(c12) * 100.0 /
                        std::sqrt(static_cast<double>(c11) * static_cast<double>(c22)));
  if (r < -100.0) r = -100.0;  // float sums can pass a perfect correlation
  if (r > 100.0) r = 100.0;
  s.CurrentSynchrony = static_cast<float>(r);
  s.TrendTable[pageTick][1] = ToFixed(r);
}

std::string CheckMainsLevel(int channel, LongRecordingStores& s) {
  constexpr instrument::LineRange lines = instrument::kLongRecordingMainsLines;
  FixedDecimal sum;
  // These lines lie above the band lines, so they are read from TickSpectrum; the page mean does
  // not reach them.
  for (int k = lines.first; k <= lines.last; ++k) sum += s.TickSpectrum[channel][k];
  const FixedDecimal level = Divided(sum, static_cast<double>(lines.Count()));
  s.MainsLevel[channel] = level;
  const std::string name = "C" + std::to_string(channel);
  switch (instrument::kLongRecordingMainsClasses.Of(level)) {
    case instrument::MainsClass::Low: return name + "=basso";
    case instrument::MainsClass::Middle: return name + "=medio";
    case instrument::MainsClass::High: break;
  }
  // Reached by the High class, which breaks out of the switch.
  return name + "=alto!";
}

void ComputeBandValues(int pageTick, LongRecordingStores& s) {
  for (int c = 1; c <= instrument::kChannels; ++c) {
    for (int b = 0; b < 5; ++b) {
      const LongBandLines& band = kLongRecordingBands[b];
      FixedDecimal peak, sum;
      for (int k = band.first; k <= band.last; ++k) {
        const FixedDecimal v = s.TickSpectrum[c][k];
        if (v > peak) peak = v;
        sum += v;
      }
      // Peak and mean are cut to one decimal per channel first, and the trend row averages the cut
      // values: 1.2 and 1.3 give 1.25, which is not cut again.
      s.BandPeak[c][b] = static_cast<float>(CutFixedToOneDecimal(peak));
      s.BandMean[c][b] = static_cast<float>(CutFixedToOneDecimal(Divided(sum, band.count)));
    }
  }
  TrendRow& row = s.TrendTable[pageTick];
  for (int b = 0; b < 5; ++b) {
    // Means fill columns 2 to 6 and peaks 7 to 11; column 1 belongs to ComputeSynchrony and is
    // left untouched.
    row[2 + b] = Divided(ToFixed(s.BandMean[1][b]) + ToFixed(s.BandMean[2][b]), 2.0);
    row[7 + b] = Divided(ToFixed(s.BandPeak[1][b]) + ToFixed(s.BandPeak[2][b]), 2.0);
  }
}

}  // namespace velqor
