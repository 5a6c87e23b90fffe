#pragma once
// The page shown of a paged recording file: its number, the file's page count and
// the steps between them. The windows word their own page labels from the numbers.
#include <string>

#include "common/number_text.h"

namespace velqor {

class PageCursor {
 public:
  // A file of `count` pages, no page shown yet.
  void Open(int count) {
    count_ = count;
    current_ = 0;
  }
  void ShowFirst() { current_ = 1; }
  // One page on; false (and no move) at the last page.
  bool Next() {
    if (current_ >= count_) return false;
    ++current_;
    return true;
  }
  // One page back; false (and no move) at the first page.
  bool Back() {
    if (current_ <= 1) return false;
    --current_;
    return true;
  }
  int Current() const { return current_; }
  int Count() const { return count_; }
  // The numbers as the page labels print them (a leading space for the sign).
  std::string CurrentText() const { return CaptionText(current_); }
  std::string CountText() const { return CaptionText(count_); }

 private:
  int current_ = 0;
  int count_ = 0;
};

}  // namespace velqor
