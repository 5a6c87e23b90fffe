#include "platform/decoded_sound_cache.h"

#include <system_error>

namespace velqor {
namespace {

// The file's size and time, false when they cannot be read.
bool Stamp(const std::string& path, std::uintmax_t& size, std::filesystem::file_time_type& time) {
  std::error_code e1, e2;
  size = std::filesystem::file_size(path, e1);
  time = std::filesystem::last_write_time(path, e2);
  return !e1 && !e2;
}

}  // namespace

std::shared_ptr<const DecodedSound> DecodedSoundCache::Read(const std::string& path, std::string* error) {
  if (auto sound = Find(path)) return sound;
  auto sound = std::make_shared<DecodedSound>();
  if (!ReadSoundFile(path, sound.get(), error)) return nullptr;
  Keep(path, sound);
  return sound;
}

std::shared_ptr<const DecodedSound> DecodedSoundCache::Find(const std::string& path) {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type time;
  const bool known = Stamp(path, size, time);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->path != path) continue;
    if (known && it->size == size && it->time == time) {
      entries_.splice(entries_.begin(), entries_, it);
      return entries_.front().sound;
    }
    entries_.erase(it);
    break;
  }
  return nullptr;
}

void DecodedSoundCache::Keep(const std::string& path, std::shared_ptr<const DecodedSound> sound) {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type time;
  if (!Stamp(path, size, time)) return;
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->path == path) {
      entries_.erase(it);
      break;
    }
  entries_.push_front({path, size, time, std::move(sound)});
  size_t kept = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    kept += it->sound->samples.size();
    it = kept > mostSamples_ && it != entries_.begin() ? entries_.erase(it) : std::next(it);
  }
}

}  // namespace velqor
