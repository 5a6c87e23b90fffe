#pragma once
// One block of samples as the instrument delivers them: byte values 0..255 held in
// 32-bit floats, zero line 128. Indexed (sample, channel) from 1; sample 0 and the
// sample after the last are scratch copies of the ends, used when neighbours are read.
#include <array>

namespace velqor {

constexpr int kBlockSamples = 256;     // analysis and long recording windows
constexpr int kFeedbackSamples = 128;  // feedback window

struct SampleBlock {
  // Room for samples 0..260 of channels 0..4 (four-channel recordings use 1..4).
  std::array<std::array<float, 261>, 5> ch{};

  float& operator()(int i, int c) { return ch[c][i]; }
  float operator()(int i, int c) const { return ch[c][i]; }
};

}  // namespace velqor
