// The sequential item reader driven by the input itself: the first bytes choose the
// reads, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/item_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // At most 16 bytes become operations: 100 bytes leave 84 for the file, 10 bytes leave it empty.
  const size_t ops = size < 16 ? size : 16;
  velqor::ItemReader reader(std::string(reinterpret_cast<const char*>(data + ops), size - ops));
  std::string text;
  double number = 0;
  float single = 0;
  int64_t whole = 0;
  velqor::FixedDecimal fixed;
  for (int round = 0; round < 64; ++round) {
    // The operations repeat in a cycle, and the test of ops avoids a modulo by zero on empty
    // input.
    const uint8_t op = ops ? data[round % ops] : 0;
    switch (op % 8) {
      case 0: reader.ReadText(text); break;
      case 1: reader.ReadNumber(number); break;
      case 2: reader.ReadFloat(single); break;
      case 3: reader.ReadInt(whole); break;
      // The upper bits give a length of 0 to 31: op 44 selects case 4 and asks for 5 characters.
      case 4: reader.ReadRawChars(op / 8, text); break;
      case 5: reader.ReadPrintNumber(number); break;
      case 6: reader.ReadFixed(fixed); break;
      default: (void)reader.AtEnd(); (void)reader.NextIsText(); break;
    }
    (void)reader.Line();
    // The first failure ends the run, after its text and line have been fetched.
    if (reader.Failed()) {
      (void)reader.Error();
      (void)reader.ErrorLine();
      break;
    }
  }
  return 0;
}
