/*
 * Reduces spectra to band means and maxima, and an interval of stored blocks to its averages. The
 * interval's mean spectrum is averaged from SpectrumStore into MeanSpectrum and then goes through
 * the same band routine as a single block. Coherence and synchrony follow from their own stores,
 * and the coherence curve is finally fitted to the synchrony mean.
 */
#include "analysis/bands.h"

#include <cmath>

#include "analysis/fixed_math.h"
#include "common/rounding.h"

namespace velqor {

int BandColourOfLine(int k) {
  if (k <= kAnalysisBands[0].last) return 4;
  if (k <= kAnalysisBands[1].last) return 12;
  if (k <= kAnalysisBands[2].last) return 10;
  if (k <= instrument::HalfHertzLineOf(instrument::kAnalysisBetaColourSplitHz)) return 9;
  return 13;
}

void ComputeBlockBands(const ChannelSpectra& spectrum, BandTable& bands) {
  for (int c = 1; c <= instrument::kChannels; ++c) {
    for (int b = 0; b < 4; ++b) {
      const BandLines& band = kAnalysisBands[b];
      FixedDecimal sum;
      for (int k = band.first; k <= band.last; ++k) sum += ToFixed(spectrum[c][k]);
      bands[b][c] = static_cast<float>(CutFixedToOneDecimal(Divided(sum, band.divisor)));
    }
    for (int b = 0; b < 4; ++b) {
      const BandLines& band = kAnalysisBands[b];
      // Starts at zero, so a band without a positive line reports 0.
      FixedDecimal peak;
      for (int k = band.first; k <= band.last; ++k) {
        const FixedDecimal v = ToFixed(spectrum[c][k]);
        if (v > peak) peak = v;
      }
      bands[b][c + instrument::kChannels] = static_cast<float>(CutFixedToOneDecimal(peak));
    }
  }
}

namespace {

void IntervalCoherence(int first, int last, AnalysisStores& s) {
  const int n = last - first + 1;
  for (int k = 0; k <= kBandLines; ++k) s.MeanCoherence[k] = 0.0f;
  for (int t = first; t <= last; ++t)
    for (int k = 1; k <= kBandLines; ++k) s.MeanCoherence[k] += s.CoherenceStore[t][k];
  for (int k = 1; k <= kBandLines; ++k) {
    s.MeanCoherence[k] = static_cast<float>(static_cast<double>(s.MeanCoherence[k]) / n);
    s.MeanCoherence[k] = static_cast<float>(CutToOneDecimal(s.MeanCoherence[k]));
  }
  FixedDecimal sum;
  for (int t = first; t <= last; ++t) sum += ToFixed(s.SynchronyValues[t]);
  // floor goes towards minus infinity, which matters for a negative synchrony: a sum of -7.02 over
  // 3 blocks gives floor(-23.4) / 10 = -2.4.
  s.SynchronyMean = static_cast<float>(std::floor(sum.TimesInt(10).ToDouble() / n) / 10.0);

  FixedDecimal lines;
  for (int k = 1; k <= kBandLines; ++k) lines += ToFixed(s.MeanCoherence[k]);
  const FixedDecimal mean = Divided(lines, kBandLines);
  // The curve keeps its shape; its mean becomes the interval's mean synchrony.
  const FixedDecimal shift = ToFixed(s.SynchronyMean) - mean;
  for (int k = 1; k <= kBandLines; ++k) s.MeanCoherence[k] = (ToFixed(s.MeanCoherence[k]) + shift).ToFloat();
  FixedDecimal peak;
  for (int k = 1; k <= kBandLines; ++k) {
    const FixedDecimal v = ToFixed(s.MeanCoherence[k]);
    if (v > peak) peak = v;
  }
  // The shift can push lines past 100. With a peak of 105 every line is multiplied by 100 / 105,
  // so 63 becomes 60, and the curve's mean then drops below SynchronyMean.
  if (peak >= FixedDecimal(100)) {
    const double m = peak.ToDouble();
    for (int k = 1; k <= kBandLines; ++k)
      s.MeanCoherence[k] = static_cast<float>(static_cast<double>(s.MeanCoherence[k]) * 100.0 / m);
  }
}

}  // namespace

// Overwrites MeanSpectrum, where ComputeBlockSpectrum keeps the running mean of the run.
void ComputeIntervalStatistics(int first, int last, AnalysisStores& s) {
  const int n = last - first + 1;
  for (int c = 1; c <= instrument::kChannels; ++c)
    for (int k = 0; k <= kBandLines; ++k) s.MeanSpectrum[c][k] = 0.0f;
  for (int t = first; t <= last; ++t)
    for (int c = 1; c <= instrument::kChannels; ++c)
      for (int k = 1; k <= kBandLines; ++k) s.MeanSpectrum[c][k] += s.SpectrumStore[t][c][k];
  for (int c = 1; c <= instrument::kChannels; ++c) {
    for (int k = 1; k <= kBandLines; ++k) {
      s.MeanSpectrum[c][k] = static_cast<float>(static_cast<double>(s.MeanSpectrum[c][k]) / n);
      s.MeanSpectrum[c][k] = static_cast<float>(CutToOneDecimal(s.MeanSpectrum[c][k]));
    }
  }
  // Must follow the averaging: the bands are formed from mean lines already cut to one decimal.
  ComputeBlockBands(s.MeanSpectrum, s.BandValues);
  IntervalCoherence(first, last, s);
}

// blockTotal is the divisor and must be at least 1.
float RecordSynchronyMean(const AnalysisStores& s, int blockTotal) {
  FixedDecimal sum;
  for (int t = 1; t <= blockTotal; ++t) sum += ToFixed(s.SynchronyValues[t]);
  return static_cast<float>(std::floor(sum.TimesInt(10).ToDouble() / blockTotal) / 10.0);
}

}  // namespace velqor
