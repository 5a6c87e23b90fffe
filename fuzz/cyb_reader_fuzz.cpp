// Any bytes as a long recording: the pages are counted and each one loaded, as the long
// recording window does; the reader must stop cleanly, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "longrec/cyb_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const velqor::CybPageCount count = velqor::CountFilePages(content);
  static auto page = std::make_unique<velqor::CybPage>();  // one page for every run, as in the window
  for (int n = 1; n <= count.pages + 1 && n <= 3; ++n) {
    (void)count.RecordsOfPage(n);
    velqor::LoadFilePage(content, n, *page);
  }
  return 0;
}
