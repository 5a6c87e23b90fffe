// Any bytes as an EDF file's header: its record count is read or refused, never a crash,
// an overflow or a read past what the file holds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "edf/edf_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/velqor-edf-records-fuzz-" + std::to_string(::getpid()) + ".edf";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  velqor::EdfRecordCount count;
  std::string why;
  if (velqor::ReadEdfRecordCount(path, count, why)) {
    (void)count.Agrees();
    (void)count.Readable();
    (void)count.BytesLeftOut();
  }
  return 0;
}
