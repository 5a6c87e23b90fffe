// Any bytes as a feedback recording: the pages are counted and each one read back, as
// the feedback window does; the reader must stop cleanly, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "feedback/fed_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const velqor::FedPageCount count = velqor::CountFedPages(content);
  velqor::FedPage page;
  std::string error;
  for (int n = 1; n <= count.pages + 1 && n <= 4; ++n) velqor::LoadFedPage(content, n, page, &error);
  return 0;
}
