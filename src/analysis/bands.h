#pragma once
// Band amplitudes of a spectrum and the statistics of an interval of blocks.
#include "analysis/analysis_stores.h"
#include "common/instrument.h"

namespace velqor {

struct BandLines {
  int first, last, divisor;
};
constexpr BandLines AnalysisBandLines(int band) {
  const instrument::LineRange r = instrument::HalfHertzLines(instrument::kAnalysisBandsHz[band]);
  return {r.first, r.last, r.Count()};
}
// Delta 1-7, theta 8-16, alpha 17-26, beta 27-64 (lines 0.5 Hz apart).
inline constexpr BandLines kAnalysisBands[4] = {AnalysisBandLines(0), AnalysisBandLines(1), AnalysisBandLines(2),
                                                AnalysisBandLines(3)};

// Palette colour of spectral line k in the analysis window's spectrum drawings.
int BandColourOfLine(int k);

// BandValues entries 1..4 of every band from a spectrum's lines of channels 1 and 2.
void ComputeBlockBands(const ChannelSpectra& spectrum, BandTable& bands);

// Over blocks first..last (1 <= first <= last): MeanSpectrum, BandValues, MeanCoherence
// and SynchronyMean.
void ComputeIntervalStatistics(int first, int last, AnalysisStores& s);

// Int(10 × S / blockTotal) / 10 with S the FixedDecimal sum of SynchronyValues 1..blockTotal.
float RecordSynchronyMean(const AnalysisStores& s, int blockTotal);

}  // namespace velqor
