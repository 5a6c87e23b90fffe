/*
 * Keeps decoded sounds in a list ordered by last use, each tied to its file's size and time. Read
 * tries Find, which moves a hit to the front, and otherwise decodes and passes the result to Keep,
 * which trims the list from the older end.
 */
#include "platform/decoded_sound_cache.h"

#include <system_error>

namespace velqor {

std::optional<DecodedSoundCache::FileStamp> DecodedSoundCache::StampOf(const std::string& path) {
  std::error_code e1, e2;
  FileStamp stamp{std::filesystem::file_size(path, e1), std::filesystem::last_write_time(path, e2)};
  if (e1 || e2) return std::nullopt;
  return stamp;
}

std::shared_ptr<const DecodedSound> DecodedSoundCache::Read(const std::string& path, std::string* error) {
  if (auto sound = Find(path)) return sound;
  const std::optional<FileStamp> before = StampOf(path);
  auto sound = std::make_shared<DecodedSound>();
  if (!ReadSoundFile(path, sound.get(), error)) return nullptr;
  Keep(path, before, sound);
  return sound;
}

std::shared_ptr<const DecodedSound> DecodedSoundCache::Find(const std::string& path) {
  const std::optional<FileStamp> now = StampOf(path);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->path != path) continue;
    // A file whose stamp cannot be read counts as changed, and its entry is dropped.
    if (now && it->stamp.size == now->size && it->stamp.time == now->time) {
      entries_.splice(entries_.begin(), entries_, it);
      return entries_.front().sound;
    }
    entries_.erase(it);
    break;
  }
  return nullptr;
}

void DecodedSoundCache::Keep(const std::string& path, const std::optional<FileStamp>& before,
                             std::shared_ptr<const DecodedSound> sound) {
  if (!before) return;
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->path == path) {
      entries_.erase(it);
      break;
    }
  entries_.push_front({path, *before, std::move(sound)});
  size_t kept = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    kept += it->sound->samples.size();
    // The total includes entries already dropped: with a limit of 100, sizes 60, 50, 10 keep only
    // the 60. The newest stays even when it alone exceeds the limit.
    it = kept > mostSamples_ && it != entries_.begin() ? entries_.erase(it) : std::next(it);
  }
}

}  // namespace velqor
