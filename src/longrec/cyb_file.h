#pragma once
// The long recording file (.CYB): a header line per Reg ON, then four lines per
// recorded tick (the two channels' spectra, the trend row, the note). Written by
// appending; read back one page of 300 records at a time. No Qt.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/long_recording_block.h"
#include "common/file_io.h"

namespace velqor {

constexpr int kCybPageRecords = 300;
constexpr int kCybPageNotes = 100;
constexpr const char* kNoNote = " ";

// The file name of a typed recording name.
std::string LongRecordingFileName(const std::string& typedName);
bool LongRecordingNameExists(const std::filesystem::path& dataFolder, const std::string& typedName);

std::string CybHeaderText(const std::string& subject, const std::string& date);
// One tick: spectra lines 1..64 rounded as floor(v + 0.5), trend columns 1..11 as
// floor(10 v) / 10, the note (a single blank when there is none).
std::string CybRecordText(const LongRecordingStores& stores, int pageTick, const std::string& note);

enum class CybHeaderResult { Ok, Unreadable, WrongVersion };

struct CybHeader {
  std::string version, subject, date;
  int64_t numbersToggle = 0;
};

struct CybNote {
  std::string text;
  int record = 0;  // position within the page, 1..300
};

// One page as read: spectra [channel 1..2][line 1..64][record 1..300].
struct CybPage {
  std::array<std::array<std::array<float, kCybPageRecords + 3>, 67>, 3> spectra{};
  std::array<TrendRow, kCybPageRecords + 1> trend{};  // rows 1..records
  std::vector<CybNote> notes;
  int records = 0;
};

struct CybReading {
  CybHeaderResult header = CybHeaderResult::Unreadable;
  CybHeader headerItems;
  bool readError = false;
  std::string error;  // where the reading stopped, for the user's message
};

struct CybPageCount : CybReading {
  int records = 0;  // complete records
  int pages = 1;    // pages holding at least one complete record, at least 1
};

// Every complete record of the file counted.
CybPageCount CountFilePages(const std::string& content);

struct CybPageLoad : CybReading {
  bool loaded = false;  // false: a damaged record or note overflow on the way; nothing to draw
  double minutes = 0;   // elapsed time at the end of the page
};

// Page n (1-based) into `page`; the pages before it are read and passed over.
CybPageLoad LoadFilePage(const std::string& content, int n, CybPage& page);

}  // namespace velqor
