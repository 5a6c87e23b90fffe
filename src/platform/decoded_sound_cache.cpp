#include "platform/decoded_sound_cache.h"

#include <system_error>

namespace velqor {

std::shared_ptr<const DecodedSound> DecodedSoundCache::Read(const std::string& path, std::string* error) {
  std::error_code e1, e2;
  const std::uintmax_t size = std::filesystem::file_size(path, e1);
  const std::filesystem::file_time_type time = std::filesystem::last_write_time(path, e2);
  const bool known = !e1 && !e2;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->path != path) continue;
    if (known && it->size == size && it->time == time) {
      entries_.splice(entries_.begin(), entries_, it);
      return entries_.front().sound;
    }
    entries_.erase(it);
    break;
  }
  auto sound = std::make_shared<DecodedSound>();
  if (!ReadSoundFile(path, sound.get(), error)) return nullptr;
  if (!known) return sound;
  entries_.push_front({path, size, time, sound});
  size_t kept = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    kept += it->sound->samples.size();
    it = kept > mostSamples_ && it != entries_.begin() ? entries_.erase(it) : std::next(it);
  }
  return sound;
}

}  // namespace velqor
