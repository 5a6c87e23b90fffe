#pragma once
// Writing analysis recordings: the temporary file that receives every accepted block
// while recording (so a cut-off run keeps what was appended), and the final .EGS
// file written from it at the end of the run.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/sample_block.h"
#include "common/file_io.h"
#include "eeg_window/egs_file.h"

namespace velqor {

inline constexpr const char* kTempRecordingName = "Tempor1.XXX";
constexpr int kMaxNotes = 60;

// The typed name with ".EGS" appended unless its last three characters are "EGS".
std::string RecordingFileName(const std::string& typedName);
// True when the data folder holds a .EGS file of that name, compared in capitals.
bool RecordingExists(const std::filesystem::path& dataFolder, const std::string& typedName);
// Where the recording of a typed name is written: an existing file of that name in any
// letter case is replaced under its own name.
std::filesystem::path RecordingPath(const std::filesystem::path& dataFolder, const std::string& typedName);

// Creates (replacing) the temporary file with its header line.
FileResult CreateTempRecording(const std::filesystem::path& tempPath, const std::string& subject,
                               const std::string& date);
// Appends one block: a line of 256 values per channel; a failed append leaves the
// file as it was.
FileResult AppendBlockToTemp(const std::filesystem::path& tempPath, const SampleBlock& block);

// Writes the V4 recording: header (subject, date + " V4", "2canali-128Hz", note count),
// the notes (one "Nota: " at block 1 when there is none), then every whole block of
// the temporary file. The file appears complete or not at all.
struct TempCopy {
  int blocks = 0;        // whole blocks copied
  size_t cutAtLine = 0;  // the line of the temporary file where an incomplete block begins (0: none)
};
FileResult WriteRecordingFile(const std::filesystem::path& target, const std::filesystem::path& tempPath,
                              const std::string& subject, const std::string& date,
                              std::vector<RecordingNote> notes, TempCopy* copy = nullptr);

// Reads the blocks that follow a temporary file's header line, whole blocks only: a
// block cut short by an interruption ends the reading. `each` receives every whole block.
TempCopy ReadTempBlocks(std::string content, const std::function<void(const SampleBlock&)>& each);

// The header items of a temporary file: the subject and the run's date. False when the
// content does not begin with the header line.
bool ReadTempRecordingHeader(const std::string& content, std::string& subject, std::string& date);

}  // namespace velqor
