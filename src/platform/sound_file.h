#pragma once
// The sounds the suite plays, decoded whole into memory as 16-bit samples: its own wave
// files and the music the trainee brings (WAV, FLAC, Ogg Vorbis, Opus, MP3), the melodies
// and the tracks of a music folder or an audio disc.
#include <cstdint>
#include <string>
#include <vector>

namespace velqor {

struct DecodedSound {
  int rate = 0;
  int channels = 0;  // 1 or 2
  std::vector<int16_t> samples;  // interleaved by channel
  int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// Decodes the bytes of a sound file. False with the reason in *error (Italian, for the
// user) when they are no sound the decoder knows or hold no samples.
bool DecodeSound(const std::string& bytes, DecodedSound* sound, std::string* error);

// Reads and decodes a file. False with the reason in *error.
bool ReadSoundFile(const std::string& path, DecodedSound* sound, std::string* error);

}  // namespace velqor
