#pragma once
// An analysis recording (.EGS) read into what an EDF+ file of it holds: the channels'
// bytes, the subject, the date and the notes. Shared by `export` and the dataset.
#include <string>

#include "edf/edf_writer.h"
#include "eeg_window/egs_file.h"

namespace velqor {

struct RecordingForEdf {
  RecordingHeader header;
  EdfExport edf;
  int blocks = 0;
  std::string damage;  // why the reading stopped before the file's end, when it did
};

// Reads the file whole; false with a message naming the file when it has no block to
// give. A recording damaged after some whole blocks gives those, and says why in damage.
bool ReadRecordingForEdf(const std::string& in, double uvPerStep, RecordingForEdf& out, std::string& error);

}  // namespace velqor
