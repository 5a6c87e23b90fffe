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
  // The page one on, or one back, from the page shown; 0 when there is none. The
  // window draws that page and only then shows it, so the label never names a page
  // that is not on the screen.
  int NextPage() const { return current_ < count_ ? current_ + 1 : 0; }
  int PreviousPage() const { return current_ > 1 ? current_ - 1 : 0; }
  void Show(int page) { current_ = page; }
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
