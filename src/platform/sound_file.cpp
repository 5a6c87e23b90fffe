#include "platform/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/file_io.h"

namespace velqor {
namespace {

// The decoder reads the file's bytes from memory: the file was read once, within its bound.
struct Bytes {
  const std::string& data;
  sf_count_t at = 0;
};

sf_count_t Length(void* user) { return static_cast<sf_count_t>(static_cast<Bytes*>(user)->data.size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto* b = static_cast<Bytes*>(user);
  const sf_count_t size = static_cast<sf_count_t>(b->data.size());
  const sf_count_t base = whence == SEEK_CUR ? b->at : whence == SEEK_END ? size : 0;
  b->at = std::clamp<sf_count_t>(base + offset, 0, size);
  return b->at;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
  auto* b = static_cast<Bytes*>(user);
  const sf_count_t n = std::clamp<sf_count_t>(static_cast<sf_count_t>(b->data.size()) - b->at, 0, count);
  std::memcpy(out, b->data.data() + b->at, static_cast<size_t>(n));
  b->at += n;
  return n;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* user) { return static_cast<Bytes*>(user)->at; }

// More decoded samples than a sound file may hold bytes: a longer piece is refused
// rather than filling the memory.
constexpr size_t kMostSamples = file_bound::kSound.bytes / sizeof(int16_t);
constexpr sf_count_t kChunkFrames = 16384;

}  // namespace

bool DecodeSound(const std::string& bytes, DecodedSound* sound, std::string* error) {
  Bytes source{bytes};
  SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &source);
  if (!file) {
    *error = "formato audio non riconosciuto";
    return false;
  }
  auto fail = [&](const char* why) {
    sf_close(file);
    *error = why;
    return false;
  };
  if (info.channels < 1 || info.samplerate < 1000 || info.samplerate > 384000)
    return fail("formato audio non riproducibile");
  // Lossy formats decode to floating point; what overshoots full scale is clipped, not wrapped.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // More than two channels: the first two, the front left and right.
  const int kept = std::min(info.channels, 2);
  std::vector<int16_t> chunk(static_cast<size_t>(kChunkFrames * info.channels));
  std::vector<int16_t> samples;
  if (info.frames > 0) samples.reserve(std::min(static_cast<size_t>(info.frames) * kept, kMostSamples));
  for (;;) {
    const sf_count_t frames = sf_readf_short(file, chunk.data(), kChunkFrames);
    if (frames <= 0) break;
    if (samples.size() + static_cast<size_t>(frames) * kept > kMostSamples) return fail("brano troppo lungo");
    for (sf_count_t f = 0; f < frames; ++f)
      for (int c = 0; c < kept; ++c) samples.push_back(chunk[static_cast<size_t>(f * info.channels + c)]);
  }
  // A file cut short plays what could be decoded of it; one with nothing in it is no sound.
  if (samples.empty()) return fail(sf_error(file) != SF_ERR_NO_ERROR ? "file audio danneggiato" : "file audio vuoto");
  sf_close(file);
  sound->rate = info.samplerate;
  sound->channels = kept;
  sound->samples = std::move(samples);
  return true;
}

bool ReadSoundFile(const std::string& path, DecodedSound* sound, std::string* error) {
  std::string bytes;
  if (const FileResult r = ReadWholeFile(path, bytes, file_bound::kSound); !r) {
    *error = r.code == EFBIG ? r.reason : "file non leggibile";
    return false;
  }
  return DecodeSound(bytes, sound, error);
}

}  // namespace velqor
