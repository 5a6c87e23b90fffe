#pragma once
// Reading of uncompressed wave files (RIFF "WAVE", PCM, 8 or 16 bits, mono or stereo):
// the feedback sounds, the melodies and the tracks of an audio disc.
#include <cstdint>
#include <string>
#include <vector>

namespace velqor {

struct WaveSound {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved by channel
  int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// Parses the bytes of a wave file. False with the reason in *error when the bytes are
// not a wave file of the kinds above.
bool ParseWave(const std::string& bytes, WaveSound* sound, std::string* error);

// Reads and parses a file. False with the reason in *error.
bool ReadWaveFile(const std::string& path, WaveSound* sound, std::string* error);

}  // namespace velqor
