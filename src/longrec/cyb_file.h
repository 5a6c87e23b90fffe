#pragma once
// The long recording file (.CYB): a header line per Reg ON, then four lines per
// recorded tick (the two channels' spectra, the trend row, the note). Written by
// appending; read back one page of 300 records at a time. No Qt.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/long_recording_block.h"
#include "common/file_io.h"
#include "common/item_file.h"

namespace velqor {

// A page of the file is a page of the window: one record a tick.
constexpr int kCybPageRecords = instrument::kLongRecordingPageTicks;
constexpr int kCybPageNotes = 100;
constexpr const char* kNoNote = " ";

// The file name of a typed recording name.
std::string LongRecordingFileName(const std::string& typedName);
bool LongRecordingNameExists(const std::filesystem::path& dataFolder, const std::string& typedName);
// Where the records of a typed name go: an existing file of that name in any letter case.
std::filesystem::path LongRecordingPath(const std::filesystem::path& dataFolder, const std::string& typedName);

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
  std::array<std::array<std::array<float, kCybPageRecords + 3>, 67>, kChannelSlots> spectra{};
  std::array<TrendRow, kCybPageRecords + 1> trend{};  // rows 1..records
  std::vector<CybNote> notes;
  int records = 0;
};

// Each Reg ON of a run appends a header line: a header between records starts a new
// segment, and the records of every segment follow one another in the pages. A damaged
// record ends the reading; the complete records before it stand.
struct CybReading {
  CybHeaderResult header = CybHeaderResult::Unreadable;
  CybHeader headerItems;  // the first header's
  int segments = 0;       // headers read
  bool readError = false;
  size_t errorLine = 0;  // the line of the damage
  std::string error;     // what stopped the reading, in English
  ReadError failure;     // the same, to be worded in the user's language
};

struct CybPageCount : CybReading {
  int records = 0;  // complete records
  int pages = 1;    // pages holding at least one complete record, at least 1
  // The records of page n (1-based).
  int RecordsOfPage(int n) const;
};

// Every complete record of the file counted.
CybPageCount CountFilePages(const std::string& content);
CybPageCount CountFilePages(ItemReader items);

struct CybPageLoad : CybReading {
  bool loaded = false;  // false: the header is unreadable or page n holds no complete record
  double minutes = 0;   // elapsed time at the end of the page
};

// Page n (1-based) into `page`; the pages before it are read and passed over. A page cut
// by damage holds its complete records (`loaded`, with `readError` set). A page keeps
// its first 100 notes.
CybPageLoad LoadFilePage(const std::string& content, int n, CybPage& page);

// The pages of a file read one after another, each record once: what the file commands
// use, whose time grows with the file's length and whose memory holds one page. The n-th
// page read is the page LoadFilePage gives for n.
class CybPageStream {
 public:
  explicit CybPageStream(ItemReader items);
  ~CybPageStream();
  // The first header, and once the pages are read, where and why the reading stopped.
  const CybReading& Reading() const;
  // The next page into `page` (its records and first 100 notes); false when no complete
  // record is left (an unusable header included).
  bool Next(CybPage& page);

 private:
  struct Records;
  std::unique_ptr<Records> records_;
};


}  // namespace velqor
