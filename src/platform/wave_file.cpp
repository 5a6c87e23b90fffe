/*
 * Turns the bytes of a RIFF wave file into interleaved 16-bit samples. ReadWaveFile loads the file
 * within the sound bound and hands it to ParseWave, which walks the chunks in order and converts
 * the first data chunk it meets. The format chunk must come before it, and the sound is written
 * only on success.
 */
#include "platform/wave_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/file_io.h"

namespace velqor {
namespace {

// Builds the value from the last byte down: 44 AC gives 0xAC44, or 44100. The caller keeps the
// range inside the bytes.
uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

}  // namespace

bool ParseWave(const std::string& b, WaveSound* sound, std::string* error) {
  auto fail = [error](const char* why) {
    *error = why;
    return false;
  };
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    return fail("non e' un file WAV");
  int format = 0, channels = 0, rate = 0, bits = 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const size_t size = Le(b, at + 4, 4);
    const size_t body = at + 8;
    // The loop condition keeps body within the file, so this subtraction cannot wrap.
    if (size > b.size() - body) {
      if (id != "data") return fail("file WAV troncato");
    }
    if (id == "fmt ") {
      if (size < 16) return fail("intestazione WAV non valida");
      format = static_cast<int>(Le(b, body, 2));
      channels = static_cast<int>(Le(b, body + 2, 2));
      rate = static_cast<int>(Le(b, body + 4, 4));
      bits = static_cast<int>(Le(b, body + 14, 2));
    } else if (id == "data") {
      if (format != 1 || (bits != 8 && bits != 16) || channels < 1 || channels > 2 || rate < 1000 || rate > 192000)
        return fail("formato WAV non riproducibile (solo PCM a 8 o 16 bit, mono o stereo)");
      // A data chunk longer than the file (a recording cut short) plays what is there.
      const size_t bytes = std::min(size, b.size() - body);
      const size_t width = static_cast<size_t>(bits / 8);
      // Whole frames only: 7 bytes of 16-bit stereo give 3 samples, cut to 2.
      const size_t count = bytes / width / channels * channels;
      sound->rate = rate;
      sound->channels = channels;
      sound->samples.resize(count);
      for (size_t i = 0; i < count; ++i) {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 255 becomes 32512.
        sound->samples[i] = bits == 8 ? static_cast<int16_t>((static_cast<unsigned char>(b[body + i]) - 128) * 256)
                                      : static_cast<int16_t>(Le(b, body + 2 * i, 2));
      }
      return true;
    }
    // An odd-sized chunk is followed by a pad byte.
    at = body + size + (size & 1);
  }
  return fail(format == 0 ? "intestazione WAV mancante" : "dati WAV mancanti");
}

bool ReadWaveFile(const std::string& path, WaveSound* sound, std::string* error) {
  std::string bytes;
  if (const FileResult r = ReadWholeFile(path, bytes, file_bound::kSound); !r) {
    *error = r.code == EFBIG ? r.reason : "file non leggibile";
    return false;
  }
  return ParseWave(bytes, sound, error);
}

}  // namespace velqor
