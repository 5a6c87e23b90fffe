#pragma once
// The suite's samples written as an EDF+ (continuous) file: one signal per channel at
// 128 Hz, physical value = (byte - 128) x the microvolts per step, notes as
// annotations.
#include <string>
#include <vector>

#include "common/file_io.h"
#include "common/instrument.h"
#include "edf/edf_channels.h"

namespace velqor {

// The channels in EDF: tenths of a step from the zero line, so a recording's one decimal
// is kept; the suite's exports and raw files share this range.
constexpr int kEdfChannelDigitalMin = -10 * instrument::kZeroLine;
constexpr int kEdfChannelDigitalMax = 10 * (255 - instrument::kZeroLine);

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
