#pragma once
// The suite's samples written as an EDF+ (continuous) file: one signal per channel at
// 128 Hz, physical value = (byte - 128) x the microvolts per step, notes as
// annotations.
#include <string>
#include <vector>

#include "common/file_io.h"
#include "edf/edf_channels.h"

namespace velqor {

struct EdfExport {
  std::vector<std::string> labels;            // one per signal
  std::vector<std::vector<float>> bytes;      // per signal, the instrument bytes (one decimal kept)
  double microvoltsPerStep = 1.0;
  std::string subject;                        // Latin-1
  int day = 0, month = 0, year = 0;           // 0: the date is unknown
  std::vector<EdfAnnotation> annotations;     // texts in UTF-8
};

// Writes the file; the signals hold whole seconds (128 values each). A failure says why,
// with the system's error number when one is known.
FileResult WriteEdfPlus(const std::string& path, const EdfExport& e);

}  // namespace velqor
