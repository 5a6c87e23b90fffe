#pragma once
// Appends to session files that a full disk (or a folder gone) refused: they wait in
// memory, in order, and go out with the next attempt, oldest first, once there is room
// again. The feedback window keeps its pages here, the long recording window its records.
//
//   PendingAppends pending;
//   pending.Add(path, pageText, blocks);               // or Extend(): one more record
//   while (auto failure = pending.WriteOut(written))  // ask, tell or keep quiet
//     ...
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velqor {

class PendingAppends {
 public:
  // The text an item appends to its file, made when it is written (a .FED page begins on
  // a line of its own after a torn end); the item's own text when null.
  using AppendForm = std::function<std::string(const std::filesystem::path& file, const std::string& text)>;
  explicit PendingAppends(AppendForm form = nullptr) : form_(std::move(form)) {}

  // A new item (a page) of `units` (its blocks).
  void Add(const std::filesystem::path& file, std::string text, int units);
  // Joined to the last item when that goes to the same file (records of one run), so
  // that they are appended together; else a new item.
  void Extend(const std::filesystem::path& file, const std::string& text, int units);

  // What the first refused append found, and what waits with it.
  struct Failure {
    std::filesystem::path file;
    std::string error;
    int items = 0;
    int units = 0;
  };
  // Appends what waits, oldest first, each item once: an item on disk leaves the queue
  // and `written` is told its file. Stops at the first refusal and returns it; nothing
  // when all is on disk. `written` may write the queue again itself (a program's end
  // while a box about a refusal is open).
  std::optional<Failure> WriteOut(const std::function<void(const std::filesystem::path&)>& written = nullptr);

  bool Empty() const { return items_.empty(); }
  int Items() const { return static_cast<int>(items_.size()); }
  int Units() const;

 private:
  struct Item {
    std::filesystem::path file;
    std::string text;
    int units = 0;
  };
  AppendForm form_;
  std::vector<Item> items_;
};

}  // namespace velqor
