#pragma once
// EDF+ written by the suite: EDF+C (or EDF+D when the file gives each record's start),
// any number of signals with their own sample counts and ranges, every note one
// annotation of any length, the start to the subsecond. The annotation signals are as
// many and as long as the notes need: one note a record in each (the layout other
// programs write), each note whole, the first signal's record also holding its start.
// No Qt.
#include <string>

#include "common/file_io.h"
#include "edf/edf_file.h"

namespace velqor {

// The file's bytes; false with the reason when the content cannot be one (a signal whose
// samples are not whole records or without a range). A digital value outside its range
// is written as its nearest end; a start outside 1985-2084 (unknown) as the time of writing.
bool EdfBytes(const EdfFile& file, std::string& bytes, std::string& why);

// Written whole through the checked writer (every write, the sync and the close checked);
// a failure says why, and leaves what was written for the caller to remove.
FileResult WriteEdf(const std::string& path, const EdfFile& file);

}  // namespace velqor
