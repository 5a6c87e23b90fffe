/*
 * Collects a command's output in memory and moves it to a temporary file whenever it grows past
 * limit_. The file holds the earlier text and memory_ what came after, so WriteTo must send the
 * lead, the file and then the memory.
 */
#include "output_spool.h"

#include <cerrno>
#include <cstring>

namespace velqor {

std::string OutputSpool::TakeRoom() {
  std::string room = std::move(memory_);
  room.clear();
  // A moved-from string has no guaranteed content, so it is emptied explicitly.
  memory_.clear();
  return room;
}

bool OutputSpool::Append(std::string_view text) {
  memory_ += text;
  return memory_.size() <= limit_ || Spill();
}

bool OutputSpool::Adopt(std::string&& text) {
  // Text already held must stay in front, so only an empty spool takes the string over without
  // copying.
  if (!memory_.empty() || spilled_) return Append(text);
  memory_ = std::move(text);
  return memory_.size() <= limit_ || Spill();
}

bool OutputSpool::Spill() {
  if (!spill_) {
    errno = 0;
    spill_.reset(std::tmpfile());
    if (!spill_) {
      error_ = std::string("cannot make a temporary file for the output: ") + std::strerror(errno ? errno : EIO);
      return false;
    }
  }
  if (std::fwrite(memory_.data(), 1, memory_.size(), spill_.get()) != memory_.size()) {
    error_ = std::string("cannot hold the output in a temporary file: ") + std::strerror(errno ? errno : EIO);
    return false;
  }
  spilled_ = true;
  memory_.clear();
  return true;
}

// Replaces the first skip bytes at writing time: for {"a": 1}, the lead {"n": 2, with a trailing
// space and skip 1 gives {"n": 2, "a": 1}.
void OutputSpool::Lead(std::string lead, size_t skip) {
  lead_ = std::move(lead);
  skip_ = skip;
}

bool OutputSpool::WriteTo(std::FILE* out) {
  bool ok = std::fwrite(lead_.data(), 1, lead_.size(), out) == lead_.size();
  size_t skip = skip_;
  if (spilled_) {
    ok = ok && std::fflush(spill_.get()) == 0 && std::fseek(spill_.get(), static_cast<long>(skip), SEEK_SET) == 0;
    // The skip was spent on the file, so the memory part is written whole.
    skip = 0;
    char piece[65536];
    for (size_t n; ok && (n = std::fread(piece, 1, sizeof piece, spill_.get())) > 0;)
      ok = std::fwrite(piece, 1, n, out) == n;
    ok = ok && !std::ferror(spill_.get());
  }
  if (skip < memory_.size()) ok = ok && std::fwrite(memory_.data() + skip, 1, memory_.size() - skip, out) == memory_.size() - skip;
  return ok;
}

void OutputSpool::Clear() {
  memory_.clear();
  lead_.clear();
  error_.clear();
  skip_ = 0;
  spill_.reset();
  spilled_ = false;
}

}  // namespace velqor
