// sound-formats: the music formats the suite decodes, made and decoded by this platform's
// libsndfile, so that a test can compare the samples two platforms decode.
//   sound-formats write DIR          tone.flac, tone.ogg (Vorbis), tone.opus and tone.mp3
//   sound-formats decode FILE...     per file: its name, rate, channels, frames and a
//                                    hash of the samples, or the decoder's refusal
//   sound-formats samples FILE OUT   the decoded samples, 16-bit little-endian, into OUT
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "platform/sound_file.h"

namespace {

struct Format {
  const char* name;
  int format;
};
const Format kFormats[] = {{"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                           {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                           {"tone.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
                           {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}};

// Half a second of two tones, one a channel, at 48 kHz (the rate Opus keeps).
int Write(const std::string& folder) {
  constexpr int kRate = 48000, kFrames = kRate / 2;
  constexpr double kPi = 3.14159265358979323846;
  std::vector<short> samples(2 * kFrames);
  for (int i = 0; i < kFrames; ++i) {
    samples[2 * i] = static_cast<short>(12000 * std::sin(2 * kPi * 440.0 * i / kRate));
    samples[2 * i + 1] = static_cast<short>(9000 * std::sin(2 * kPi * 660.0 * i / kRate));
  }
  for (const Format& f : kFormats) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = f.format;
    const std::string path = folder + "/" + f.name;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file || sf_writef_short(file, samples.data(), kFrames) != kFrames) {
      std::fprintf(stderr, "sound-formats: cannot write %s: %s\n", path.c_str(), sf_strerror(file));
      if (file) sf_close(file);
      return 1;
    }
    sf_close(file);
  }
  return 0;
}

int Decode(int count, char** files) {
  int status = 0;
  for (int i = 0; i < count; ++i) {
    const std::string path = files[i];
    const std::string name = velqor::PathFromUtf8(path).filename().u8string();
    velqor::DecodedSound sound;
    std::string error;
    if (!velqor::ReadSoundFile(path, &sound, &error)) {
      std::printf("%s refused: %s\n", name.c_str(), error.c_str());
      status = 1;
      continue;
    }
    uint64_t hash = 14695981039346656037ull;  // FNV-1a over the samples' bytes
    for (int16_t s : sound.samples)
      for (int b = 0; b < 2; ++b) hash = (hash ^ ((static_cast<uint16_t>(s) >> (8 * b)) & 0xFF)) * 1099511628211ull;
    std::printf("%s %d %d %lld %016llx\n", name.c_str(), sound.rate, sound.channels,
                static_cast<long long>(sound.Frames()), static_cast<unsigned long long>(hash));
  }
  return status;
}

int Samples(const std::string& path, const std::string& out) {
  velqor::DecodedSound sound;
  std::string error;
  if (!velqor::ReadSoundFile(path, &sound, &error)) {
    std::fprintf(stderr, "sound-formats: %s\n", error.c_str());
    return 1;
  }
  std::string bytes;
  for (int16_t s : sound.samples) {
    bytes += static_cast<char>(static_cast<uint16_t>(s) & 0xFF);
    bytes += static_cast<char>(static_cast<uint16_t>(s) >> 8);
  }
  return velqor::WriteWholeFile(velqor::PathFromUtf8(out), bytes) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "samples") return Samples(argv[2], argv[3]);
  if (argc == 3 && std::string(argv[1]) == "write") return Write(argv[2]);
  if (argc >= 3 && std::string(argv[1]) == "decode") return Decode(argc - 2, argv + 2);
  std::fprintf(stderr, "sound-formats write DIR | decode FILE...\n");
  return 2;
}
