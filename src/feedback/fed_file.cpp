#include "feedback/fed_file.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/file_io.h"
#include "common/item_file.h"
#include "common/rounding.h"

namespace velqor {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A note line: the block as a print item (sign or blank, digits, blank), then the quoted text.
std::string NoteLine(const FedNote& note) {
  std::string line = note.position < 0 ? "-" : " ";
  line += std::to_string(std::llabs(static_cast<long long>(note.position)));
  line += ' ';
  ItemWriter w;
  w.Text(note.text).EndLine();
  return line + w.Take();
}

}  // namespace

std::string FeedbackRecordingFileName(const std::string& typedName) {
  return EndsWith(typedName, "FED") ? typedName : typedName + ".FED";
}

bool FeedbackRecordingNameExists(const std::filesystem::path& dataFolder, const std::string& typedName) {
  return FolderHoldsName(dataFolder, FeedbackRecordingFileName(typedName));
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

bool FedPageReader::Fail(const std::string& what) {
  if (!failed_) error_ = what;
  failed_ = true;
  return false;
}

bool FedPageReader::AtEnd() const {
  for (size_t p = pos_; p < data_.size(); ++p)
    if (!IsBlank(data_[p]) && !IsLineEnd(data_[p])) return false;
  return true;
}

// An item ends at a comma or a line end; a quoted text at its closing quote; an unquoted
// number also at a blank (so a note's block number stops before its text).
bool FedPageReader::Item(std::string& out, bool& quoted) {
  if (failed_) return false;
  out.clear();
  quoted = false;
  while (pos_ < data_.size() && (IsBlank(data_[pos_]) || IsLineEnd(data_[pos_]))) ++pos_;
  if (pos_ >= data_.size()) return Fail("past the end of the file");
  if (data_[pos_] == '"') {
    quoted = true;
    const size_t close = data_.find('"', pos_ + 1);
    const size_t end = close == std::string::npos ? data_.size() : close;
    out = data_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = close == std::string::npos ? end : close + 1;
    while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) ++pos_;
  } else {
    while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) out += data_[pos_++];
    while (!out.empty() && IsBlank(out.back())) out.pop_back();
  }
  if (pos_ < data_.size() && data_[pos_] == ',') ++pos_;
  return true;
}

bool FedPageReader::Text(std::string& out) {
  bool quoted = false;
  return Item(out, quoted);
}

bool FedPageReader::Number(double& out) {
  if (failed_) return false;
  while (pos_ < data_.size() && (IsBlank(data_[pos_]) || IsLineEnd(data_[pos_]))) ++pos_;
  size_t end = pos_;
  while (end < data_.size() && data_[end] != ',' && !IsLineEnd(data_[end]) && !IsBlank(data_[end]) &&
         data_[end] != '"')
    ++end;
  if (pos_ >= data_.size()) return Fail("past the end of the file");
  const char* first = data_.data() + pos_;
  const char* last = data_.data() + end;
  if (first < last && *first == '+') ++first;
  double value = 0;
  const auto res = std::from_chars(first, last, value);
  if (end == pos_) {
    value = 0;  // an empty item reads as 0
  } else if (res.ec != std::errc() || res.ptr != last || !std::isfinite(value)) {
    return Fail("not a number: \"" + data_.substr(pos_, std::min<size_t>(end - pos_, 20)) + "\"");
  }
  pos_ = end;
  while (pos_ < data_.size() && IsBlank(data_[pos_])) ++pos_;
  if (pos_ < data_.size() && data_[pos_] == ',') ++pos_;
  out = value;
  return true;
}

bool FedPageReader::Float(float& out) {
  double v = 0;
  if (!Number(v)) return false;
  out = static_cast<float>(v);
  return true;
}

bool FedPageReader::Whole(int& out) {
  double v = 0;
  if (!Number(v)) return false;
  if (std::fabs(v) > 32767.5) return Fail("number out of range");
  out = static_cast<int>(RoundHalfEvenToDouble(v));
  return true;
}

FedReadResult FedPageReader::Next(FedPage& page) {
  if (AtEnd()) return FedReadResult::End;
  page.meanSpectrum = {};
  if (!Text(page.subject) || !Text(page.version)) return FedReadResult::Damaged;
  const bool v7 = EndsWith(page.version, "V7");
  const bool v5 = EndsWith(page.version, "V5");
  if (!v7 && !v5) return FedReadResult::UnknownVersion;
  if (v7 && !Text(page.date)) return FedReadResult::Damaged;
  int n = 0, m = 0;
  if (!Text(page.protocolName) || !Whole(n) || !Whole(m) || !Float(page.f1) || !Float(page.f2) ||
      !Float(page.threshold))
    return FedReadResult::Damaged;
  if (n < 0 || m < 0 || m > kFedPageNotes) {
    Fail("wrong block or note count");
    return FedReadResult::Damaged;
  }
  const int lines = v7 ? 32 : 64;
  std::string skipped;
  for (int c = 1; c <= 2; ++c) {
    for (int k = 1; k <= lines; ++k)
      if (!Float(page.meanSpectrum[c][k])) return FedReadResult::Damaged;
    if (v5 && !Text(skipped)) return FedReadResult::Damaged;
  }
  page.feedbackValues.assign(n + 1, 0.0f);
  page.synchronyValues.assign(n + 1, FixedDecimal());
  for (int t = 1; t <= n; ++t)
    if (!Float(page.feedbackValues[t])) return FedReadResult::Damaged;
  if (v5 && !Text(skipped)) return FedReadResult::Damaged;
  for (int t = 1; t <= n; ++t) {
    double v = 0;
    if (!Number(v)) return FedReadResult::Damaged;
    page.synchronyValues[t] = FixedDecimal::FromDouble(v);
  }
  if (v5 && !Text(skipped)) return FedReadResult::Damaged;
  page.notes.assign(m, FedNote{});
  for (FedNote& note : page.notes)
    if (!Whole(note.position) || !Text(note.text)) return FedReadResult::Damaged;
  if (v5) {
    // 64 half-hertz lines become 32 one-hertz lines, every mean formed before any is stored.
    FedSpectra halves = page.meanSpectrum;
    for (int c = 1; c <= 2; ++c)
      for (int j = 1; j <= 32; ++j) {
        const double mean = (static_cast<double>(halves[c][2 * j - 1]) + halves[c][2 * j]) / 2.0;
        page.meanSpectrum[c][j] = FixedDecimal::FromDouble(mean).ToFloat();
      }
    for (int c = 1; c <= 2; ++c)
      for (int k = 33; k <= 64; ++k) page.meanSpectrum[c][k] = 0;
  }
  return FedReadResult::Ok;
}

FedPageCount CountFedPages(const std::string& content) {
  FedPageCount count;
  FedPageReader r(content);
  FedPage page;
  for (;;) {
    const FedReadResult res = r.Next(page);
    if (res == FedReadResult::End) break;
    if (res != FedReadResult::Ok) {
      count.damaged = true;
      count.error = res == FedReadResult::UnknownVersion ? "unknown version \"" + page.version + "\"" : r.Error();
      break;
    }
    ++count.pages;
  }
  return count;
}

bool LoadFedPage(const std::string& content, int n, FedPage& page, std::string* error) {
  FedPageReader r(content);
  for (int i = 1; i <= n; ++i) {
    const FedReadResult res = r.Next(page);
    if (res != FedReadResult::Ok) {
      if (error) *error = res == FedReadResult::End ? "no page " + std::to_string(n) : r.Error();
      return false;
    }
  }
  return n >= 1;
}

}  // namespace velqor
