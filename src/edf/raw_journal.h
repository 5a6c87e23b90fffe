#pragma once
// The crash-safe journal a session's raw EEG goes to while its run lasts: a header,
// then length-prefixed, checksummed records (a block's instrument bytes and values, or
// an event's text), each written with one write(). EDF+ cannot be appended to through
// EDFlib, so the EDF+ is made from the journal at the run's end (raw_edf.h). A record
// torn by a kill or a power cut is dropped on reading; every whole one before it stands.
// No Qt.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/file_io.h"

namespace velqor {

// One value the window adds per block (the feedback value, a trend column...), with the
// EDF range that keeps it to its stored resolution: physical = physicalMin +
// (digital - digitalMin) x (physicalMax - physicalMin) / (digitalMax - digitalMin).
struct RawValueSignal {
  std::string label, unit;
  double physicalMin = 0, physicalMax = 1;
  int digitalMin = 0, digitalMax = 1;
};

struct RawJournalHeader {
  int samplesPerBlock = 128;  // a channel's samples in one block, at 128 Hz
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;  // the first block's local time
  int millisecond = 0;
  std::string subject;      // as the session file stores it
  std::string equipment;    // the instrument's description
  std::string sessionFile;  // the session file's name, as on disk
  std::vector<RawValueSignal> values;
};

struct RawBlock {
  std::vector<uint8_t> samples;  // channel 1's samples, then channel 2's
  std::vector<double> values;    // one per value signal
};

struct RawEvent {
  std::size_t beforeBlock = 0;  // the index of the block it precedes (= the blocks before it)
  std::string text;             // UTF-8
};

struct RawJournal {
  RawJournalHeader header;
  std::vector<RawBlock> blocks;
  std::vector<RawEvent> events;
  bool cut = false;  // a torn or damaged record ended the reading
};

// Reads a journal; fails only when its header is not whole.
FileResult ReadRawJournal(const std::filesystem::path& path, RawJournal& journal);
// The same from the file's bytes: false when the header is not whole.
bool ParseRawJournal(const std::string& content, RawJournal& journal);

class RawJournalWriter {
 public:
  RawJournalWriter() = default;
  ~RawJournalWriter();
  RawJournalWriter(const RawJournalWriter&) = delete;
  RawJournalWriter& operator=(const RawJournalWriter&) = delete;

  // Creates the journal (never over an existing file), locks it for this writer (an
  // advisory lock: the recovery of another instance leaves a locked journal alone),
  // writes the header and puts it and the name on the disk.
  FileResult Create(const std::filesystem::path& path, const RawJournalHeader& header);
  bool IsOpen() const { return fd_ >= 0; }
  // `samples`: both channels' bytes, channel 1 first, samplesPerBlock each. Synced every
  // kSyncEveryBlocks blocks.
  FileResult AddBlock(const uint8_t* samples, const std::vector<double>& values);
  FileResult AddEvent(const std::string& text);
  // An event that belongs before an earlier block: `beforeBlock` of the blocks written.
  FileResult AddEventAt(const std::string& text, std::size_t beforeBlock);
  // Puts what was written on the disk (at every page start).
  FileResult Sync();
  // Closes the file and lets its lock go.
  void Close();

  static constexpr int kSyncEveryBlocks = 60;

 private:
  FileResult Append(uint8_t type, const std::string& payload);

  std::filesystem::path path_;
  int fd_ = -1;
  int samplesPerBlock_ = 0;
  std::size_t valueCount_ = 0;
  int blocksSinceSync_ = 0;
  std::string record_;  // reused between records
};

// Holds the advisory lock of a journal written by nobody else; false when another
// writer (in this process or another) holds it, or the file cannot be opened.
class RawJournalLock {
 public:
  explicit RawJournalLock(const std::filesystem::path& path);
  ~RawJournalLock();
  RawJournalLock(const RawJournalLock&) = delete;
  RawJournalLock& operator=(const RawJournalLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace velqor
