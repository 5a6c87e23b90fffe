/*
 * Turns a feedback page into the text of a .FED file and reads such text back. For writing,
 * FedPageText lays out settings, spectra, values and notes in the order ReadPage expects, and
 * FedAppendText fits the result to the end of the target file. For reading, Next calls ReadPage
 * until a whole page comes or no further page can be found, and the reader keeps the first error
 * it met. CountFedPages and LoadFedPage are loops over Next, so both inherit its stepping over
 * damage.
 */
#include "feedback/fed_file.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "common/dates.h"
#include "common/file_io.h"
#include "common/item_file.h"
#include "common/rounding.h"

namespace velqor {
namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A note line: the block as a print item (sign or blank, digits, blank), then the quoted text.
std::string NoteLine(const FedNote& note) {
  std::string line = note.position < 0 ? "-" : " ";
  // Widened before the sign is dropped, because the magnitude of the lowest int does not fit in an
  // int.
  line += std::to_string(std::llabs(static_cast<long long>(note.position)));
  line += ' ';
  ItemWriter w;
  w.Text(note.text).EndLine();
  return line + w.Take();
}

}  // namespace

std::string FeedbackRecordingFileName(const std::string& typedName) {
  // The test is case-sensitive and does not ask for the dot: "testFED" stays as typed, while
  // "test.fed" becomes "test.fed.FED".
  return EndsWith(typedName, "FED") ? typedName : typedName + ".FED";
}

bool FeedbackRecordingNameExists(const std::filesystem::path& dataFolder, const std::string& typedName) {
  return FolderHoldsName(dataFolder, FeedbackRecordingFileName(typedName));
}

std::filesystem::path FeedbackRecordingPath(const std::filesystem::path& dataFolder, const std::string& typedName) {
  return PathInFolder(dataFolder, FeedbackRecordingFileName(typedName));
}

FedPage NewFeedbackPage() {
  FedPage page;
  page.date = TodayDate();
  return page;
}

void CutSpectraToOneDecimal(FedSpectra& spectra) {
  for (int c = 1; c <= 2; ++c)
    for (int k = 1; k <= 32; ++k) spectra[c][k] = static_cast<float>(CutToOneDecimal(spectra[c][k]));
}

void AddDefaultNoteIfNone(std::vector<FedNote>& notes) {
  if (notes.empty()) notes.push_back({2, kFedDefaultNote});
}

std::string FedPageText(const FedPage& page) {
  ItemWriter w;
  // The count comes from feedbackValues alone, so synchronyValues must reach index n as well.
  const int n = page.Blocks();
  w.Text(page.subject).Text(kFedVersion).Text(page.date).EndLine();
  w.Text(page.protocolName).Whole(n).Whole(static_cast<int64_t>(page.notes.size()));
  w.Number(page.f1).Number(page.f2).Number(page.threshold).EndLine();
  for (int c = 1; c <= 2; ++c) {
    for (int k = 1; k <= 32; ++k) w.Number(page.meanSpectrum[c][k]);
    w.EndLine();
  }
  for (int t = 1; t <= n; ++t) w.Number(page.feedbackValues[t]);
  w.EndLine();
  for (int t = 1; t <= n; ++t) w.Number(page.synchronyValues[t]);
  w.EndLine();
  std::string text = w.Take();
  for (const FedNote& note : page.notes) text += NoteLine(note);
  return text;
}

std::string FedAppendText(const std::filesystem::path& file, std::string pageText) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  // Opened at its end, the stream's position is the file's size; a missing or empty file needs no
  // line end first.
  if (!in || in.tellg() <= 0) return pageText;
  in.seekg(-1, std::ios::end);
  const int last = in.get();
  if (last == '\n' || last == '\r') return pageText;
  return "\r\n" + pageText;
}

bool FedPageReader::Whole(int& out) {
  int64_t v = 0;
  if (!items_.ReadInt(v)) return false;
  // Counts are held to the signed 16-bit range, which also bounds what ReadPage allocates from
  // them.
  if (v < -32768 || v > 32767) return items_.Fail(ReadError::Kind::OutOfRange);
  out = static_cast<int>(v);
  return true;
}

// A note's block number is a print item, ending at the blank before its text.
static bool ReadNote(ItemReader& items, FedNote& note) {
  double position = 0;
  if (!items.ReadPrintNumber(position)) return false;
  // Checked before the cast below, since converting a double that an int cannot hold is undefined.
  if (std::fabs(position) > 32767.5) return items.Fail(ReadError::Kind::OutOfRange);
  // Ties go to the even number: 2.5 becomes block 2 and 3.5 becomes block 4.
  note.position = static_cast<int>(RoundHalfEvenToDouble(position));
  return items.ReadText(note.text);
}

FedReadResult FedPageReader::Next(FedPage& page) {
  for (;;) {
    // One past the page's start, so that a page failing before its subject and version are read
    // still gives the search a later point to go on from. ReadPage moves it further once both are
    // read.
    size_t resumeFrom = items_.Offset() + 1;
    const FedReadResult res = ReadPage(page, resumeFrom);
    if (res == FedReadResult::Ok || res == FedReadResult::End) return res;
    if (firstError_.empty()) {
      firstError_ = items_.Error();
      firstErrorLine_ = items_.ErrorLine();
    }
    // Every page begins with its subject and version, ",\"EEG-V7\"": the next one after
    // the damage is read as it would be without it.
    if (!items_.ResumeAtTextBefore(resumeFrom, "\"EEG-V")) return res;
  }
}

FedReadResult FedPageReader::ReadPage(FedPage& page, size_t& resumeFrom) {
  if (AtEnd()) return FedReadResult::End;
  page.meanSpectrum = {};
  if (!items_.ReadText(page.subject) || !items_.ReadText(page.version)) return FedReadResult::Damaged;
  resumeFrom = items_.Offset();  // this page's own subject and version lie behind
  const bool v7 = EndsWith(page.version, "V7");
  const bool v5 = EndsWith(page.version, "V5");
  if (!v7 && !v5) {
    items_.Fail(ReadError::Kind::UnknownVersion, page.version.substr(0, 20));
    return FedReadResult::UnknownVersion;
  }
  if (v7 && !items_.ReadText(page.date)) return FedReadResult::Damaged;
  int n = 0, m = 0;
  if (!items_.ReadText(page.protocolName) || !Whole(n) || !Whole(m) || !items_.ReadFloat(page.f1) ||
      !items_.ReadFloat(page.f2) || !items_.ReadFloat(page.threshold))
    return FedReadResult::Damaged;
  page.protocol = ProtocolOfStoredName(page.protocolName);
  // Must come before the assigns below: an n under -1 would become an enormous size there.
  if (n < 0 || m < 0 || m > kFedPageNotes) {
    items_.Fail(ReadError::Kind::WrongCount);
    return FedReadResult::Damaged;
  }
  const int lines = v7 ? 32 : 64;
  std::string skipped;
  for (int c = 1; c <= 2; ++c) {
    for (int k = 1; k <= lines; ++k)
      if (!items_.ReadFloat(page.meanSpectrum[c][k])) return FedReadResult::Damaged;
    // V5 has one more text item after each spectrum and after each list of values. It is read only
    // to keep the position in step.
    if (v5 && !items_.ReadText(skipped)) return FedReadResult::Damaged;
  }
  // One entry more than n because entry 0 is unused; with n = 0 that single entry makes Blocks()
  // return 0.
  page.feedbackValues.assign(n + 1, 0.0f);
  page.synchronyValues.assign(n + 1, FixedDecimal());
  for (int t = 1; t <= n; ++t)
    if (!items_.ReadFloat(page.feedbackValues[t])) return FedReadResult::Damaged;
  if (v5 && !items_.ReadText(skipped)) return FedReadResult::Damaged;
  for (int t = 1; t <= n; ++t)
    if (!items_.ReadFixed(page.synchronyValues[t])) return FedReadResult::Damaged;
  if (v5 && !items_.ReadText(skipped)) return FedReadResult::Damaged;
  page.notes.assign(m, FedNote{});
  for (FedNote& note : page.notes)
    if (!ReadNote(items_, note)) return FedReadResult::Damaged;
  if (v5) {
    // 64 half-hertz lines become 32 one-hertz lines, every mean formed before any is stored.
    FedSpectra halves = page.meanSpectrum;
    for (int c = 1; c <= 2; ++c)
      for (int j = 1; j <= 32; ++j) {
        const double mean = (static_cast<double>(halves[c][2 * j - 1]) + halves[c][2 * j]) / 2.0;
        // Tested before the value is turned into a FixedDecimal; a larger mean makes the whole
        // page count as damaged.
        if (std::fabs(mean) > 9.0e14) {
          items_.Fail(ReadError::Kind::OutOfRange);
          return FedReadResult::Damaged;
        }
        page.meanSpectrum[c][j] = FixedDecimal::FromDouble(mean).ToFloat();
      }
    // Clears the half-hertz values left above the 32 new lines, so that a V5 page ends up laid out
    // like a V7 one.
    for (int c = 1; c <= 2; ++c)
      for (int k = 33; k <= 64; ++k) page.meanSpectrum[c][k] = 0;
  }
  return FedReadResult::Ok;
}

FedPageCount CountFedPages(const std::string& content) { return CountFedPages(FedPageReader(content)); }

FedPageCount CountFedPages(FedPageReader r) {
  FedPageCount count;
  FedPage page;
  for (;;) {
    const FedReadResult res = r.Next(page);
    if (res == FedReadResult::End) break;
    // Next has already looked past the damage, so any result but Ok means that no whole page
    // follows.
    if (res != FedReadResult::Ok) break;
    ++count.pages;
    count.blocks.push_back(page.Blocks());
  }
  // Asked after the loop because damage that was stepped over leaves no trace in the results: of
  // three pages with the second torn, two are counted and damaged is still set.
  if (r.Damaged()) {
    count.damaged = true;
    count.errorLine = r.ErrorLine();
    count.error = r.Error();
  }
  return count;
}

// Each page read overwrites the one before, and n counts readable pages only: with the second page
// torn, n = 2 gives the third. On failure the page may hold parts of another.
bool LoadFedPage(const std::string& content, int n, FedPage& page, std::string* error) {
  FedPageReader r(content);
  for (int i = 1; i <= n; ++i) {
    const FedReadResult res = r.Next(page);
    if (res != FedReadResult::Ok) {
      if (error) *error = res == FedReadResult::End ? "no page " + std::to_string(n) : r.Error();
      return false;
    }
  }
  // With n below 1 the loop does not run: the answer is false, and page and error stay untouched.
  return n >= 1;
}

}  // namespace velqor
