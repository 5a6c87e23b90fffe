#pragma once
// One block of samples as the instrument delivers them: byte values 0..255 held in
// 32-bit floats, zero line 128. Indexed (sample, channel) from 1; sample 0 and the
// sample after the last are scratch copies of the ends, used when neighbours are read.
#include <array>

#include "common/instrument.h"

namespace velqor {

constexpr int kBlockSamples = instrument::kAnalysisBlock.pairsUsed;     // analysis and long recording windows
constexpr int kFeedbackSamples = instrument::kFeedbackBlock.pairsUsed;  // feedback window
static_assert(instrument::kLongRecordingBlock.pairsUsed == kBlockSamples);
// Samples 0..260: every pair the analysis block's request is answered with, from 1.
constexpr int kSampleSlots = instrument::kAnalysisBlock.SentPairs() + 1;
// Channels 0..2: the instrument's from 1, 0 spare.
constexpr int kChannelSlots = instrument::kChannels + 1;
// Channels 0..4 of a block read from a recording, which holds up to four.
constexpr int kRecordedChannelSlots = 5;
static_assert(kChannelSlots <= kRecordedChannelSlots);

struct SampleBlock {
  // Room for samples 0..260 of channels 0..4 (four-channel recordings use 1..4).
  std::array<std::array<float, kSampleSlots>, kRecordedChannelSlots> ch{};

  float& operator()(int i, int c) { return ch[c][i]; }
  float operator()(int i, int c) const { return ch[c][i]; }
};

}  // namespace velqor
