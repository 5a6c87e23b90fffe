#pragma once
// The long recording window's tick analysis: offset removal (and the artefact
// replacement), the block spectrum in FixedDecimal, the page's running mean, the mains
// filter, the synchrony of the filtered block, the mains verdict and the five bands
// that form the tick's trend row.
#include <array>
#include <iterator>
#include <string>

#include "analysis/analysis_stores.h"
#include "analysis/fixed_fft.h"
#include "analysis/sample_block.h"
#include "common/fixed_decimal.h"
#include "common/instrument.h"
#include "common/spectral_factors.h"

namespace velqor {

constexpr int kPageTicks = instrument::kLongRecordingPageTicks;
constexpr int kTrendColumns = 11;

// delta 1-6, theta 7-14, alpha 15-24, beta1 25-50, beta2 51-64.
struct LongBandLines {
  int first, last, count;
};
constexpr LongBandLines LongRecordingBandLines(int band) {
  const instrument::LineRange r = instrument::HalfHertzLines(instrument::kLongRecordingBandsHz[band]);
  return {r.first, r.last, r.Count()};
}
constexpr int kLongRecordingBandCount = static_cast<int>(std::size(instrument::kLongRecordingBandsHz));
inline constexpr LongBandLines kLongRecordingBands[kLongRecordingBandCount] = {LongRecordingBandLines(0), LongRecordingBandLines(1),
                                                         LongRecordingBandLines(2), LongRecordingBandLines(3),
                                                         LongRecordingBandLines(4)};

// Each channel's five band values.
using LongBandValues = std::array<std::array<float, kLongRecordingBandCount>, kChannelSlots>;

// One tick's eleven values: synchrony, five band means, five band peaks (channel averages).
using TrendRow = std::array<FixedDecimal, kTrendColumns + 2>;  // columns 1..11 used

// Lists of good samples per channel, kept across ticks and pages while the window
// is loaded. Unwritten entries are 0.
struct GoodSampleLists {
  std::array<std::array<float, 2 * kBlockSamples + 3>, kChannelSlots> list{};  // [channel][1..]
};

// The window's stores for the current tick and page.
struct LongRecordingStores {
  CoefficientTable BlockCoefficients;
  std::array<std::array<FixedDecimal, kAmplitudeLines + 1>, kChannelSlots> TickSpectrum{};  // [ch][line 1..128]
  std::array<std::array<FixedDecimal, kBandLineSlots>, kChannelSlots> PageMeanSpectrum{};  // [ch][line 1..64]
  std::array<TrendRow, kPageTicks + 1> TrendTable{};               // [page tick]
  float CurrentSynchrony = 0.0f;
  LongBandValues BandMean{};  // [ch][band]
  LongBandValues BandPeak{};
  std::array<FixedDecimal, kChannelSlots> MainsLevel{};  // this window's own 50 Hz level
  FftArrays Fft;
  SampleLines FilterOutput{};
};

// At every page start: PageMeanSpectrum and TrendTable cleared.
void ClearPageData(LongRecordingStores& s);

// Each channel centred on 0 (sample := float(FixedDecimal(sample) − mean)); with
// removeArtefacts ("Rimuovi Artefatti") samples beyond ±36 and their predecessors are
// replaced from the channel's list of good samples.
void RemoveOffsetAndArtefacts(SampleBlock& block, bool removeArtefacts, GoodSampleLists& good);

// TickSpectrum lines 1..128, the coefficients kept for the filter and the running
// PageMeanSpectrum (divisor pageTick).
void ComputeBlockSpectrum(const SampleBlock& block, const SpectralFactors& factors, int pageTick,
                          LongRecordingStores& s);

// Always applied: samples 1..256 of both channels := filtered, not cut.
void FilterMains(SampleBlock& block, LongRecordingStores& s);

// CurrentSynchrony and TrendTable(pageTick, 1).
void ComputeSynchrony(const SampleBlock& block, int pageTick, LongRecordingStores& s);

// MainsLevel := mean of TickSpectrum lines 99..101; the verdict text "C1=basso" etc.
std::string CheckMainsLevel(int channel, LongRecordingStores& s);

// Band means and peaks per channel and TrendTable(pageTick, 2..11).
void ComputeBandValues(int pageTick, LongRecordingStores& s);

}  // namespace velqor
