// Any bytes as a recording: the reader must fail cleanly, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "eeg_window/egs_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velqor::RecordingReader reader(std::string(reinterpret_cast<const char*>(data), size));
  velqor::RecordingHeader header;
  if (!reader.ReadRecordingHeader(header)) return 0;
  (void)header.Version();
  (void)header.Date();
  if (!header.HasSampleData()) return 0;
  velqor::SampleBlock block;
  for (int n = 0; n < 240 && !reader.AtEnd(); ++n)
    if (!reader.ReadRecordedBlock(block)) break;
  return 0;
}
