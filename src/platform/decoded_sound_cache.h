#pragma once
// The sounds decoded last, kept so that a file opened again (a melody started over, the
// one-second variants at every block, a folder played again) is not decoded again: a
// long compressed piece takes a tenth of a second or more to decode. A file changed since
// (its size or time) is decoded afresh.
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "platform/sound_file.h"

namespace velqor {

class DecodedSoundCache {
 public:
  // A file's size and time; none when they cannot be read.
  struct FileStamp {
    std::uintmax_t size;
    std::filesystem::file_time_type time;
  };
  static std::optional<FileStamp> StampOf(const std::string& path);

  // At most this many samples are kept, the sounds used longest ago given up first.
  explicit DecodedSoundCache(size_t mostSamples = size_t{32} << 20) : mostSamples_(mostSamples) {}

  // The file's sound, decoded now or before; null with the reason in *error.
  std::shared_ptr<const DecodedSound> Read(const std::string& path, std::string* error);
  // The file's sound decoded before, unless the file changed since; null otherwise.
  std::shared_ptr<const DecodedSound> Find(const std::string& path);
  // A sound decoded elsewhere (on a worker), kept for the file as `before` found it, taken
  // before the decoding began: a file changed while it was decoded is decoded again.
  void Keep(const std::string& path, const std::optional<FileStamp>& before, std::shared_ptr<const DecodedSound> sound);

 private:
  struct Entry {
    std::string path;
    FileStamp stamp;
    std::shared_ptr<const DecodedSound> sound;
  };
  std::list<Entry> entries_;  // the one used last first
  size_t mostSamples_;
};

}  // namespace velqor
