#pragma once
// The feedback recording file (.FED): pages appended one after another, each with its
// settings, the two mean spectra, the feedback and synchrony values of every block and
// the notes of the page. Written by appending; read back one page at a time. No Qt.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/feedback_block.h"
#include "analysis/protocol_table.h"
#include "common/fixed_decimal.h"
#include "common/item_file.h"

namespace velqor {

constexpr int kFedPageNotes = 100;
constexpr const char* kFedVersion = "EEG-V7";
constexpr const char* kFedDefaultNote = "Note: ";

// The file name of a typed recording name: ".FED" appended unless it already ends in "FED".
std::string FeedbackRecordingFileName(const std::string& typedName);
bool FeedbackRecordingNameExists(const std::filesystem::path& dataFolder, const std::string& typedName);
// Where the pages of a typed name go: an existing file of that name in any letter case.
std::filesystem::path FeedbackRecordingPath(const std::filesystem::path& dataFolder, const std::string& typedName);

struct FedNote {
  int position = 0;  // block of the page
  std::string text;
};

using FedSpectra = decltype(FeedbackBlockState::MeanSpectrum);  // [channel 1..2][line 1..128]

// One page as written or read.
struct FedPage {
  std::string subject, version = kFedVersion, date, protocolName;
  // The protocol of protocolName, found by the reader; none for a name no protocol has.
  std::optional<FeedbackProtocol> protocol;
  float f1 = 0, f2 = 0, threshold = 0;
  FedSpectra meanSpectrum{};                // lines 1..32 (64 while a V5 page is read)
  std::vector<float> feedbackValues;        // [1..n], entry 0 unused
  std::vector<FixedDecimal> synchronyValues;  // [1..n], entry 0 unused
  std::vector<FedNote> notes;
  int Blocks() const { return feedbackValues.empty() ? 0 : static_cast<int>(feedbackValues.size()) - 1; }
};

// A page to be written: the current version, dated today.
FedPage NewFeedbackPage();

// Lines 1..32 of both channels cut to one decimal, Int(10 v) / 10, in place.
void CutSpectraToOneDecimal(FedSpectra& spectra);

// The default note, block 2 "Note: ", added to a page that has none.
void AddDefaultNoteIfNone(std::vector<FedNote>& notes);

// The page's text, lines 1 to 6 + notes (the spectra as they stand: cut them first).
std::string FedPageText(const FedPage& page);
// The text that appends a page to `file`: the page on a line of its own, after a line
// end when the file ends inside a line (a page torn by a power cut).
std::string FedAppendText(const std::filesystem::path& file, std::string pageText);

enum class FedReadResult { Ok, UnknownVersion, Damaged, End };

// Reads pages in sequence from a file's content (texts as stored: Windows-1252).
class FedPageReader {
 public:
  explicit FedPageReader(std::string content) : items_(std::move(content)) {}
  // From a file read a piece at a time (ItemReader::OpenFile).
  explicit FedPageReader(ItemReader items) : items_(std::move(items)) {}
  // The next whole page into `page`. A damaged page (torn by a power cut, or of an
  // unknown version) is stepped over to the next page that starts after it, so that
  // every whole page is read; Damaged or UnknownVersion only when none follows.
  FedReadResult Next(FedPage& page);
  bool AtEnd() const { return items_.AtEnd(); }
  // Damage was met, stepped over or not.
  bool Damaged() const { return !firstError_.empty() || items_.Failed(); }
  // What the first damage was, and its line (0 when none was found).
  const std::string& Error() const { return firstError_.empty() ? items_.Error() : firstError_; }
  size_t ErrorLine() const { return firstError_.empty() ? items_.ErrorLine() : firstErrorLine_; }

 private:
  // One page from the read position; `resumeFrom` is where a page after it may start.
  FedReadResult ReadPage(FedPage& page, size_t& resumeFrom);
  bool Whole(int& out);

  ItemReader items_;
  std::string firstError_;
  size_t firstErrorLine_ = 0;
};

struct FedPageCount {
  int pages = 0;
  std::vector<int> blocks;  // the blocks of each whole page
  bool damaged = false;     // a damaged or unknown page was met (and stepped over when one followed)
  size_t errorLine = 0;     // where, when damaged
  std::string error;
};

// Every page of the content counted.
FedPageCount CountFedPages(const std::string& content);
FedPageCount CountFedPages(FedPageReader reader);

// Page n (1-based): pages 1..n read in sequence. False when the content holds fewer
// readable pages.
bool LoadFedPage(const std::string& content, int n, FedPage& page, std::string* error = nullptr);

}  // namespace velqor
