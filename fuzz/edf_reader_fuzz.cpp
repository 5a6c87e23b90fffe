// Any bytes as an EDF, EDF+ or BDF file: read whole or refused with a reason, never a
// crash, an overflow or a read past what the file holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "edf/edf_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  velqor::EdfFile file;
  velqor::EdfRecordCount count;
  std::string why;
  if (velqor::ParseEdf(bytes, file, count, why)) {
    double sum = 0;
    for (const velqor::EdfSignal& s : file.dataSignals)
      if (!s.digital.empty()) sum += s.Physical(s.digital.back()) + file.RateOf(s);
    (void)sum;
  }
  return 0;
}
