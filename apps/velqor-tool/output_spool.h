#pragma once
// A command's output held until the command is known to have succeeded (a failed run
// prints nothing): in memory up to a limit, past it in an unnamed temporary file, so a
// run over a file of any length holds a few megabytes whatever it prints.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace velqor {

class OutputSpool {
 public:
  explicit OutputSpool(size_t memoryLimit = size_t{8} << 20) : limit_(memoryLimit) {}

  // The room of the memory part, for a writer to fill and hand back with Append.
  std::string TakeRoom();
  // Adds the text after what is held; false, with Error() telling why, when the
  // temporary file cannot take it. Adopt takes a whole text written in TakeRoom's room.
  bool Append(std::string_view text);
  bool Adopt(std::string&& text);
  // Written instead of the first `skip` bytes of what is held.
  void Lead(std::string lead, size_t skip);
  // Everything, in order, to `out`; false when a write fails.
  bool WriteTo(std::FILE* out);
  // Empty again, its memory's room kept.
  void Clear();
  const std::string& Error() const { return error_; }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  bool Spill();
  size_t limit_;
  std::string memory_, lead_, error_;
  size_t skip_ = 0;
  std::unique_ptr<std::FILE, Closer> spill_;
  bool spilled_ = false;  // the file holds the first part
};

}  // namespace velqor
