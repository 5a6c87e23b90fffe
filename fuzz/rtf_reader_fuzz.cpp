// The manuals' rich text reader on any input: it must end, and every text it gives
// must be well-formed UTF-8 for the text box.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/rtf_reader.h"

namespace {

bool IsUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const velqor::RtfDocument d =
      velqor::ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& p : d.paragraphs)
    for (const auto& r : p.runs)
      if (!IsUtf8(r.text) || r.halfPoints <= 0) std::abort();
  return 0;
}
