#pragma once
// A run's raw EEG as a window records it: armed at the run's recording start, the file
// named and its journal created at the first block, blocks and events written as they
// come, the EDF+ made at the run's end. Each file is EDF+C, its blocks back to back from
// its start (to the millisecond): a pause in the recording ends the file, and the next
// block begins another of the same run; each page start says its wall-clock time, since
// blocks come a little further apart than the signal they hold. A write failure stops
// the raw file for the rest of the run and is returned once, for the window's one
// message. No Qt.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "edf/raw_edf.h"
#include "edf/raw_journal.h"

namespace velqor {

struct RawRunSetup {
  std::filesystem::path folder;  // the data folder
  std::string sessionFile;       // the session file's name as on disk (".FED", ".CYB")
  std::string subject;           // the run's subject, as the session file stores it
  int samplesPerBlock = 128;     // a channel's samples in one block
  std::vector<RawValueSignal> values;
};

// `<session file>.<YYYYMMDD>-<HHMMSS>`, then `-2`, `-3`... while an .edf or a journal of
// that name exists in the folder; ".edf" and ".edf.part" go after it.
std::string RawFileStem(const std::filesystem::path& folder, const std::string& sessionFile, int year, int month,
                        int day, int hour, int minute, int second, int attempt = 1);

class RawRecorder {
 public:
  RawRecorder() = default;
  ~RawRecorder();
  RawRecorder(const RawRecorder&) = delete;
  RawRecorder& operator=(const RawRecorder&) = delete;

  // A run's raw file to come; nothing is on disk until its first block.
  void Arm(RawRunSetup setup);
  // Between Arm and EndRun.
  bool Armed() const { return armed_; }
  // Blocks still go to the file (armed, no failure).
  bool Writing() const { return armed_ && !failed_; }
  // An event before the first block waits for it.
  FileResult AddEvent(const std::string& text);
  // An event that belongs before the run's block `runBlock` (counted by RunBlocks() when
  // it happened), written later: placed on that block, or at the file's start when the
  // block is in an earlier file.
  FileResult AddEventAt(const std::string& text, std::size_t runBlock);
  // "Page N, YYYY-MM-DD hh:mm:ss.mmm": the page's start with the local time now.
  FileResult AddPageStart(int page);
  // The blocks of the run written so far, across its files.
  std::size_t RunBlocks() const { return runBlocks_; }
  // The current file ended (its EDF+ made) while the run goes on: the next block begins
  // a new file with its own start time.
  FileResult EndFile(RawConversion* done = nullptr);
  // The instrument's answer as it came, sample pairs (channel 1, channel 2); the first
  // samplesPerBlock pairs are written.
  FileResult AddBlock(const char* answer, std::size_t size, const std::vector<double>& values);
  // What was written put on the disk (a page start).
  FileResult Sync();
  // The run's end: the journal closed and turned into its EDF+; nothing to do, or a
  // failure already returned, is ok.
  FileResult EndRun(RawConversion* done = nullptr);
  const std::filesystem::path& JournalPath() const { return journal_; }

 private:
  FileResult Open();
  FileResult Failed(FileResult r);
  FileResult Convert(RawConversion* done);

  RawRunSetup setup_;
  bool armed_ = false, failed_ = false;
  std::vector<std::string> waitingEvents_;
  std::filesystem::path journal_;
  RawJournalWriter writer_;
  std::vector<uint8_t> samples_;
  std::size_t runBlocks_ = 0, fileFirstBlock_ = 0;
};

}  // namespace velqor
