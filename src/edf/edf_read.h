#pragma once
// EDF, EDF+C, EDF+D and BDF(+) read by the suite: the header, every whole record's
// digital samples of each data signal, each record's start (EDF+D) and the annotations,
// their onsets from the start second plus the subsecond. A record count of -1, or a file
// cut inside a record, gives its whole records (EdfRecordCount says what was left out).
// No Qt.
#include <string>

#include "edf/edf_file.h"
#include "edf/edf_records.h"

namespace velqor {

// From the file's bytes; false with the reason ("not an EDF file: ...", "its header is
// damaged: ...", "its annotations are damaged in record N", "no whole record: ...").
bool ParseEdf(const std::string& bytes, EdfFile& file, EdfRecordCount& count, std::string& why);

// The same from a file: its own reason when it cannot be read at all.
bool ReadEdf(const std::string& path, EdfFile& file, EdfRecordCount& count, std::string& why);

}  // namespace velqor
