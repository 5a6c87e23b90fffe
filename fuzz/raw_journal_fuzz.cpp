// Any bytes as a raw EEG journal left by a run cut short: the reader keeps the whole
// records before the first torn or strange one and must never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "edf/raw_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  velqor::RawJournal journal;
  if (velqor::ParseRawJournal(content, journal)) {
    const size_t samples = 2 * static_cast<size_t>(journal.header.samplesPerBlock);
    for (const velqor::RawBlock& b : journal.blocks)
      if (b.samples.size() != samples || b.values.size() != journal.header.values.size()) __builtin_trap();
  }
  return 0;
}
