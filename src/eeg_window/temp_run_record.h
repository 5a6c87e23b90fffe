#pragma once
// The small record beside a run's temporary file ("Tempor1.XXX.run"): the name the run
// records under and where the run stands. The temporary file keeps its own format; the
// record lets a run that was cut off be kept under its own name at the next start.
#include <filesystem>
#include <string>

#include "common/file_io.h"

namespace velqor {

enum class TempRunState {
  Recording,  // the run is recording, or was cut off while it was
  Unsaved,    // the run ended but its recording could not be written
  Declined,   // the user chose not to keep it: it waits for the next Registra
  Kept,       // kept as a recording, its files still there: not offered, not copied again
};

struct TempRunRecord {
  std::string name;  // as typed, in the files' code page; empty when unknown
  TempRunState state = TempRunState::Recording;
};

std::filesystem::path TempRunRecordPath(const std::filesystem::path& tempPath);
FileResult WriteTempRunRecord(const std::filesystem::path& tempPath, const TempRunRecord& record);
// False when the temporary file has no record or it cannot be read.
bool ReadTempRunRecord(const std::filesystem::path& tempPath, TempRunRecord& record);
// Changes the state and keeps the name (an empty one when there was no record).
FileResult SetTempRunState(const std::filesystem::path& tempPath, TempRunState state);

// Registra's step: the temporary file with its header line (replacing any earlier one)
// and the run's record beside it. An earlier run's record goes first, so a record never
// describes another run's data.
FileResult CreateTempRun(const std::filesystem::path& tempPath, const std::string& typedName,
                         const std::string& subject, const std::string& date);
// The temporary file and its record, once the run's data are in a recording.
void RemoveTempRun(const std::filesystem::path& tempPath);

}  // namespace velqor
