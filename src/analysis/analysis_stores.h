#pragma once
// The stores of the analysis window that the signal analysis fills and reads. The
// window owns one of these for as long as it is loaded. Indices are the instrument
// software's own: channels 1 and 2, lines and blocks from 1, index 0 spare.
#include <array>

#include "analysis/fixed_fft.h"
#include "analysis/sample_block.h"
#include "common/fixed_decimal.h"

namespace velqor {

// The analysis spectrum's lines: the amplitude lines 1..128 (0..63.5 Hz) and the band
// lines 1..64 (0..31.5 Hz) that the stores, bands and panels keep.
constexpr int kAmplitudeLines = instrument::kAnalysisSpectrum.AmplitudeLines();
constexpr int kBandLines = instrument::kAnalysisSpectrum.BandLines();
constexpr int kAmplitudeLineSlots = kAmplitudeLines + 3;  // lines 0..130
constexpr int kBandLineSlots = kBandLines + 1;            // lines 0..64

constexpr int kMaxStoredBlocks = 262;  // rows 0..262 of the block stores
constexpr int kClearedBlocks = 200;    // rows cleared when a run starts or a file is opened

// Per band: entry c = channel c's mean, c + channels = its maximum (1 = channel 1 mean,
// 2 = channel 2 mean, 3 = channel 1 maximum, 4 = channel 2 maximum); microvolts cut to
// one decimal.
enum Band { kDelta = 0, kTheta = 1, kAlpha = 2, kBeta = 3 };
constexpr int kBandEntries = 2 * instrument::kChannels;
using BandTable = std::array<std::array<float, kBandEntries + 1>, 4>;
using ChannelLines = std::array<float, kAmplitudeLineSlots>;  // lines 0..130 of one channel
using ChannelSpectra = std::array<ChannelLines, kRecordedChannelSlots>;

struct CoefficientTable {
  std::array<std::array<FixedDecimal, kSampleSlots>, kChannelSlots> re{};  // [channel][line], lines 1..256
  std::array<std::array<FixedDecimal, kSampleSlots>, kChannelSlots> im{};
};

struct AnalysisStores {
  // Latest block (Part of the spectrum step).
  CoefficientTable BlockCoefficients;
  std::array<std::array<FixedDecimal, kAmplitudeLineSlots>, kRecordedChannelSlots> NormalisedMagnitude{};
  ChannelSpectra BlockSpectrum{};
  std::array<FixedDecimal, kChannelSlots> MainsLevel{};
  // Run or file.
  std::array<std::array<std::array<float, kBandLineSlots>, kChannelSlots>, kMaxStoredBlocks + 1> SpectrumStore{};  // [block][ch][line]
  ChannelSpectra MeanSpectrum{};
  std::array<float, kMaxStoredBlocks + 1> SynchronyValues{};                     // row 1, [block]
  std::array<std::array<float, kBandLineSlots>, kMaxStoredBlocks + 1> CoherenceStore{};     // row 1, [block][line]
  std::array<float, kAmplitudeLineSlots> MeanCoherence{};                                       // row 1, [line]
  float SynchronyMean = 0.0f;
  BandTable BandValues{};
  std::array<std::array<FixedDecimal, kBandLineSlots>, kChannelSlots> BackgroundCurve{};  // [ch][line]
  // Lives across runs and files: the block the repair falls back on.
  SampleBlock LastGoodBlock;
  // Work arrays of the transform and the inverse transform's output.
  FftArrays Fft;
  SampleLines FilterOutput{};
};

// The run accumulators, cleared when acquisition starts or a file is opened:
// MeanSpectrum and MeanCoherence lines 1..64, SynchronyValues, SpectrumStore and
// CoherenceStore for blocks 1..200.
void ClearRunAccumulators(AnalysisStores& s);

}  // namespace velqor
