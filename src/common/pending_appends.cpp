/*
 * Holds appends in memory and drains them from the front; WriteOut alone reaches the disk, while
 * Add and Extend only queue.
 */
#include "common/pending_appends.h"

#include "common/file_io.h"

namespace velqor {

void PendingAppends::Add(const std::filesystem::path& file, std::string text, int units) {
  items_.push_back({file, std::move(text), units});
}

void PendingAppends::Extend(const std::filesystem::path& file, const std::string& text, int units) {
  // Only the last item is compared: records for A, B and then A make three items, which keeps the
  // order.
  if (items_.empty() || items_.back().file != file) items_.push_back({file, {}, 0});
  items_.back().text += text;
  items_.back().units += units;
}

int PendingAppends::Units() const {
  int units = 0;
  for (const Item& item : items_) units += item.units;
  return units;
}

std::optional<PendingAppends::Failure> PendingAppends::WriteOut(
    const std::function<void(const std::filesystem::path&)>& written) {
  while (!items_.empty()) {
    // Copied: whoever is told of a write may write the queue again before this returns.
    const Item next = items_.front();
    const FileResult r = AppendToFile(next.file, form_ ? form_(next.file, next.text) : next.text);
    if (!r) return Failure{next.file, r.error, Items(), Units()};
    // Erased before the callback runs, so a nested WriteOut cannot append this item again.
    items_.erase(items_.begin());
    if (written) written(next.file);
  }
  return std::nullopt;
}

}  // namespace velqor
