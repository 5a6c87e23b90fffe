#pragma once
// The feedback window's block analysis: one-second blocks of 128 samples analysed one
// tick late (or, as the trainer chooses, as they arrive), smoothed, optionally repaired, then the 64-line spectrum (lines treated
// as 1 Hz), the page's running mean, the mains level, the band maxima and the
// correlation of the hemispheres. Working values are FixedDecimal.
#include <array>

#include "analysis/fixed_fft.h"
#include "analysis/correlation.h"
#include "analysis/sample_block.h"
#include "common/fixed_decimal.h"
#include "common/instrument.h"
#include "common/spectral_factors.h"

namespace velqor {

constexpr int kFeedbackPageBlocks = instrument::kFeedbackPageBlocks;
// The 64 amplitude lines of a block of 128 samples, treated as 1 Hz each.
constexpr int kFeedbackLines = instrument::kFeedbackSpectrum.AmplitudeLines();
// The running mean keeps one line a sample, 0..128; lines 1..64 hold the mean.
constexpr int kFeedbackMeanLineSlots = kFeedbackSamples + 1;
// The factors of the analysis's band lines (0..31.5 Hz), averaged in pairs into the
// feedback window's lines 1..32.
constexpr int kPairedFactorLines = instrument::kAnalysisSpectrum.BandLines() / 2;

// The lines of the band maxima: delta 1-3, theta 4-7, alpha 8-13, beta 14-32.
inline constexpr instrument::LineRange kFeedbackBands[4] = {
    instrument::FeedbackLines(instrument::kFeedbackBandsHz[0]), instrument::FeedbackLines(instrument::kFeedbackBandsHz[1]),
    instrument::FeedbackLines(instrument::kFeedbackBandsHz[2]), instrument::FeedbackLines(instrument::kFeedbackBandsHz[3])};

// Lines 1..32 average the factor pairs 2k−1, 2k; lines 33..128 are 1.0.
using FeedbackFactors = std::array<float, kFeedbackMeanLineSlots>;
FeedbackFactors DeriveFeedbackFactors(const SpectralFactors& factors);

// [channel][sample 1..128], samples 0 and 129 the scratch copies of the ends.
using FeedbackSamples = std::array<std::array<float, kFeedbackSamples + 2>, kChannelSlots>;

// Everything the feedback window keeps for its block analysis.
// Each channel's band maxima: delta, theta, alfa, beta.
using FeedbackBandMaxima = std::array<std::array<FixedDecimal, 4>, kChannelSlots>;

struct FeedbackBlockState {
  FeedbackSamples PreviousBlock{};  // the block received one tick earlier
  FeedbackSamples LastGoodBlock{};  // the last block the repair accepted
  std::array<std::array<FixedDecimal, kFeedbackSamples + 2>, kChannelSlots> WorkingBlock{};  // [channel][0..129]
  std::array<std::array<FixedDecimal, kFeedbackLines + 1>, kChannelSlots> BlockSpectrum{};  // [channel][line 1..64]
  std::array<std::array<float, kFeedbackMeanLineSlots>, kChannelSlots> MeanSpectrum{};     // [channel][line 1..128]
  std::array<FixedDecimal, kChannelSlots> MainsLevel{};
  FeedbackBandMaxima BandMaxima{};
  std::array<FixedDecimal, kFeedbackPageBlocks + 3> SynchronyValues{};  // [block of the page]
  FftArrays Fft;
};

// At Start: LastGoodBlock := 128.
void ResetFeedbackRepair(FeedbackBlockState& s);
// At every page start: PreviousBlock := 128, MeanSpectrum and SynchronyValues := 0.
void StartFeedbackPageAnalysis(FeedbackBlockState& s);

// Which block a tick analyses: the one received a tick earlier (the window's own way,
// the page's first block analysed twice), or the one just received.
enum class FeedbackTiming { OneBlockLate, Immediate };

// The one-block delay and its smoothing: WorkingBlock := PreviousBlock (the new block
// itself at the page's first block, and at every block when Immediate), PreviousBlock :=
// received, then the 0.1/1/0.1 filter.
void PrepareFeedbackBlock(const SampleBlock& received, int blockCounter, FeedbackBlockState& s,
                          FeedbackTiming timing = FeedbackTiming::OneBlockLate);

// The pair repair on WorkingBlock with LastGoodBlock as fallback, then the 0.3/1/0.3
// smoothing. The caller skips it while the repair box is clear.
void RepairArtefacts(FeedbackBlockState& s);

// BlockSpectrum of both channels, the running MeanSpectrum (divisor blockCounter) and
// MainsLevel (lines 47..53).
void ComputeFeedbackSpectrum(const FeedbackFactors& factors, int blockCounter, FeedbackBlockState& s);

// The correlation's three sums over samples 1..n of the working block: centred cross
// products and squares, FixedDecimal products, means as quotients in double.
CorrelationSums::Of<FixedDecimal> FixedCorrelationSums(const FixedDecimal* x1, const FixedDecimal* x2, int n);

// SynchronyValues(blockCounter) := the correlation in percent with one decimal.
void ComputeHemisphereCorrelation(int blockCounter, FeedbackBlockState& s);

// BandMaxima: lines 1-3, 4-7, 8-13, 14-32, each cut to one decimal.
void ComputeBandMaxima(FeedbackBlockState& s);

}  // namespace velqor
