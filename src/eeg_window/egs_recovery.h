#pragma once
// Keeping a run that was cut off (a crash, a kill, a power cut): the temporary file it
// left becomes a recording of the data folder. velqor-tool recover and the analysis
// window's offer at its start both write it here.
#include <filesystem>
#include <string>

#include "common/file_io.h"
#include "eeg_window/egs_recording.h"
#include "eeg_window/temp_run_record.h"
#include "platform/root_folder.h"

namespace velqor {

// The name a temporary file without a record (left by an older version) is kept under.
inline constexpr const char* kRecoveredName = "Recuperata";

// A temporary file's header and its whole blocks.
struct TempRecordingSummary {
  std::string subject, date;
  TempCopy blocks;
};
// False, with the reason, when the file cannot be read or does not begin with the header line.
FileResult ReadTempRecordingSummary(const std::filesystem::path& tempPath, TempRecordingSummary& summary);

// A temporary file holding data the user has not got: a header, at least one whole
// block, and no record saying the user declined to keep it or kept it already. A file
// that is there but cannot be read (far too large for a run) is no cut run: `unreadable`
// gets why.
struct CutRun {
  TempRecordingSummary summary;
  TempRunRecord record;  // a file without a record has an empty name
};
bool FindCutRun(const std::filesystem::path& tempPath, CutRun& run, FileResult* unreadable = nullptr);

// A recording to be written from a temporary file: where, and its header's items.
struct RecoveryPlan {
  std::filesystem::path tempPath, recording;
  std::string subject, date;
};
// Checks, before anything is written, that the temporary file can become the recording
// of a typed name (".EGS" added as for a run) in the data folder: a plain name, a
// temporary file with its header line, a data folder, no recording of that name (an
// existing one is never replaced). The error says what stops it.
FileResult PlanRecovery(const RootFolder& folders, const std::filesystem::path& tempPath, const std::string& name,
                        RecoveryPlan& plan);
// Writes the planned recording into `file`: the recording's own path, or a file beside
// it that its writer renames afterwards. Every whole block of the temporary file, the
// temporary file's subject and date, the single note of a run without notes.
FileResult WriteRecovery(const RecoveryPlan& plan, const std::filesystem::path& file, TempCopy& copy);

// The typed name when the data folder holds no recording of it, else the first free
// one of NAME-1, NAME-2...
std::string FreeRecordingName(const std::filesystem::path& dataFolder, const std::string& typedName);

}  // namespace velqor
