/*
 * Turns comma-separated text into typed values and writes such text back. Text and number reads
 * share a token step that skips blanks and line ends, takes one item and then the delimiter after
 * it; the float, integer and fixed reads narrow the double it yields. Positions index data_, which
 * a file-backed reader extends on demand and trims between items, with dropped_ counting the bytes
 * removed. The first failure is latched, so later reads return false until ResumeAtTextBefore
 * clears it. The writer only appends to a string, and its caller decides where each line ends.
 */
#include "common/item_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <system_error>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "common/number_text.h"
#include "common/rounding.h"

namespace velqor {
namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

// The reader starts with empty content and takes ownership of the stream; its first lookup loads
// the first piece. On failure `reader` is left as it was.
FileResult ItemReader::OpenFile(const std::filesystem::path& path, std::unique_ptr<ItemReader>& reader) {
  FileResult r = CheckReadableFile(path);
  if (!r) return r;
#ifndef _WIN32
  // Not blocking: should a named pipe have taken the name since the check, the open
  // does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "rb");
  // A successful fdopen hands the descriptor to the stream, so it is closed here only when no
  // stream was made.
  if (fd >= 0 && !f) ::close(fd);
#else
  std::FILE* f = OpenStdioFile(path, "rb");
#endif
  if (!f) {
    r.ok = false;
    r.code = errno;
    r.reason = std::strerror(errno);
    r.error = "cannot open " + path.string() + ": " + r.reason;
    return r;
  }
  reader = std::make_unique<ItemReader>(std::string());
  reader->file_.reset(f);
  return r;
}

// Const because lookahead from AtEnd and NextIsText also loads data; the members it changes are
// mutable. Growing data_ can move its buffer, so no pointer into it may be kept across a call to
// Has.
bool ItemReader::ReadMore(size_t i) const {
  while (file_ && i >= data_.size()) {
    const size_t had = data_.size();
    data_.resize(had + kFilePiece);
    const size_t got = std::fread(data_.data() + had, 1, kFilePiece, file_.get());
    data_.resize(had + got);
    // A short count means the end or a read error. Either way the file is closed, and a null file_
    // then tells the other methods that data_ is complete. Bytes read before an error are kept and
    // still served; FailAtEnd reports the reason once they run out.
    if (got < kFilePiece) {
      if (std::ferror(file_.get())) readFailure_ = std::strerror(errno);
      file_.reset();
    }
  }
  return i < data_.size();
}

size_t ItemReader::Find(char c, size_t from) const {
  for (;;) {
    const size_t at = data_.find(c, from);
    if (at != std::string::npos || !file_) return at;
    // A single byte cannot straddle two pieces, so the search goes on at the old end without
    // looking back.
    from = data_.size();
    if (!ReadMore(from)) return std::string::npos;
  }
}

// Offset() is unchanged, since what pos_ loses dropped_ gains, but any other index into data_
// becomes stale.
void ItemReader::DropPiece() {
  data_.erase(0, pos_);
  dropped_ += pos_;
  pos_ = 0;
}

bool ItemReader::ResumeAtTextBefore(size_t from, std::string_view following) {
  // The mark is the closing quote, the comma and `following`; the opening quote is then sought
  // backwards. With "abc",5 and `following` 5, the mark is found at 4 and the text opens at 0.
  const std::string mark = "\"," + std::string(following);
  // The line count follows the position, back or on.
  auto lineEnds = [this](size_t a, size_t b) {
    size_t n = 0;
    for (size_t i = a; i < b; ++i)
      n += data_[i] == '\n' || (data_[i] == '\r' && (i + 1 >= data_.size() || data_[i + 1] != '\n'));
    // Same rule as Advance: CR LF counts once, at its LF.
    return n;
  };
  size_t at = from > dropped_ ? from - dropped_ : 0;
  for (;;) {
    const size_t found = data_.find(mark, at);
    if (found == std::string::npos) {
      // Not in what is held: more of the file, keeping a mark's length for a mark cut
      // between two pieces. What lies well behind is dropped, as the reading does, so
      // that a long damaged stretch is held a piece at a time.
      if (!file_) return false;
      const size_t had = data_.size();
      // Only the last piece is kept: with 196608 bytes held, 131072 go and 65536 stay. Line ends
      // between pos_ and the cut must be counted before the erase, as they cannot be afterwards.
      if (had > 2 * kFilePiece && pos_ < had - kFilePiece) {
        const size_t drop = had - kFilePiece;
        line_ += lineEnds(pos_, drop);
        data_.erase(0, drop);
        dropped_ += drop;
        pos_ = 0;
        at = at > drop ? at - drop : 0;
      }
      const size_t held = data_.size();
      if (!ReadMore(held)) return false;
      // The earliest start of a mark that needs a new byte: with 100 bytes held and a mark of 4,
      // the search goes on at 97.
      at = std::max(at, held >= mark.size() ? held - mark.size() + 1 : size_t{0});
      continue;
    }
    const size_t open = found == 0 ? std::string::npos : data_.rfind('"', found - 1);
    // A text opening before the search point is refused. Moving `at` past this closing quote also
    // keeps it from being taken for the next opening one.
    if (open == std::string::npos || open < at) {
      at = found + 1;
      continue;
    }
    // The failed read may have stopped before or after the text found, so line_ is corrected in
    // either direction, while pos_ still holds the old place.
    if (open >= pos_) line_ += lineEnds(pos_, open);
    else line_ -= lineEnds(open, pos_);
    pos_ = open;
    failed_ = false;
    errorLine_ = 0;
    failure_ = ReadError();
    error_.clear();
    return true;
  }
}

std::string ReadErrorText(const ReadError& error) {
  using Kind = ReadError::Kind;
  std::string what;
  switch (error.kind) {
    case Kind::None: return std::string();
    case Kind::PastTheEnd: what = "past the end of the file"; break;
    case Kind::CannotRead: what = "cannot read the file: " + error.field; break;
    case Kind::NotANumber: what = "not a number: \"" + error.field + "\""; break;
    case Kind::OutOfRange: what = "number out of range"; break;
    case Kind::UnknownVersion: what = "unknown version \"" + error.field + "\""; break;
    case Kind::WrongVersion: what = "wrong version \"" + error.field + "\""; break;
    case Kind::WrongCount: what = "wrong block or note count"; break;
    case Kind::NotANoteLine:
      what = "note " + std::to_string(error.note) + " of " + std::to_string(error.notes) + " is not a note line";
      break;
    case Kind::Other: what = error.field; break;
  }
  return what + " (line " + std::to_string(error.line) + ")";
}

bool ItemReader::FailAtEnd() {
  return readFailure_.empty() ? Fail(ReadError::Kind::PastTheEnd) : Fail(ReadError::Kind::CannotRead, readFailure_);
}

bool ItemReader::Fail(ReadError::Kind kind, const std::string& field, size_t line) {
  // Only the first failure is recorded, so a caller may run a series of reads and check once,
  // still getting the original cause.
  if (!failed_) {
    failed_ = true;
    errorLine_ = line ? line : line_;
    failure_ = ReadError{kind, errorLine_, field, 0, 0};
    error_ = ReadErrorText(failure_);
  }
  return false;
}

void ItemReader::Advance() {
  // A line ends at LF, at CR LF, or at a lone CR.
  const char c = data_[pos_++];
  // Has loads the next piece when a CR is the last byte held, so a CR LF cut between two pieces
  // still counts as one line end.
  if (c == '\n' || (c == '\r' && (!Has(pos_) || data_[pos_] != '\n'))) ++line_;
}

void ItemReader::SkipBlanks() {
  while (Has(pos_) && IsBlank(data_[pos_])) ++pos_;
}

// Takes at most one delimiter, which is what keeps empty items: 5,,7 reads as 5, 0, 7. A line end
// after a comma makes no item, because the next read skips it as leading space.
void ItemReader::ConsumeDelimiter() {
  SkipBlanks();
  if (!Has(pos_)) return;
  if (data_[pos_] == ',') {
    ++pos_;
  } else if (data_[pos_] == '\r') {
    Advance();
    if (Has(pos_) && data_[pos_] == '\n') Advance();
  } else if (data_[pos_] == '\n') {
    Advance();
  }
}

bool ItemReader::AtEnd() const {
  if (!readFailure_.empty()) return false;  // the next read says why the file ended
  for (size_t i = pos_; Has(i); ++i)
    if (!IsBlank(data_[i]) && !IsLineEnd(data_[i])) return false;
  return true;
}

bool ItemReader::NextIsText() const {
  size_t i = pos_;
  while (Has(i) && (IsBlank(data_[i]) || IsLineEnd(data_[i]))) ++i;
  return Has(i) && data_[i] == '"';
}

bool ItemReader::ReadToken(std::string& out, bool& quoted) {
  if (failed_) return false;
  // Dropping must come before any index into data_ is taken.
  DropRead();
  out.clear();
  quoted = false;
  // Leading blanks and empty lines before an item are skipped.
  while (Has(pos_) && (IsBlank(data_[pos_]) || IsLineEnd(data_[pos_]))) Advance();
  if (!Has(pos_)) return FailAtEnd();
  if (data_[pos_] == '"') {
    quoted = true;
    ++pos_;
    const size_t close = Find('"', pos_);
    // A text without a closing quote runs to the end of the content and is still returned.
    const size_t end = close == std::string::npos ? data_.size() : close;
    while (pos_ < end) {
      out += data_[pos_];
      Advance();
    }
    if (close != std::string::npos) ++pos_;
    // Anything between the closing quote and the delimiter is dropped.
    while (Has(pos_) && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) ++pos_;
  } else {
    while (Has(pos_) && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) out += data_[pos_++];
    while (!out.empty() && IsBlank(out.back())) out.pop_back();
  }
  ConsumeDelimiter();
  return true;
}

bool ItemReader::ReadText(std::string& out) {
  bool quoted = false;
  return ReadToken(out, quoted);
}

// The usual item of a recording, a few digits before a delimiter, read in place; anything
// else is left to the general path.
bool ItemReader::ReadPlainWholeNumber(double& out) {
  while (Has(pos_) && (IsBlank(data_[pos_]) || IsLineEnd(data_[pos_]))) Advance();
  // The item is looked at within what is at hand (a file brings in a little more first);
  // where it runs to the end of that while the file goes on, the general path reads it.
  Has(pos_ + 64);
  // Taken after the Has above, which may move the buffer; nothing below loads more until pos_ is
  // set.
  const char* d = data_.data();
  const size_t end = data_.size();
  const bool more = file_ != nullptr;
  size_t p = pos_;
  int64_t value = 0;
  while (p < end && p - pos_ < 15 && d[p] >= '0' && d[p] <= '9') value = value * 10 + (d[p++] - '0');
  if (p == end && more) return false;
  // Fifteen digits stay below 2^53, so the double is exact. No digit at all, or a sixteenth, goes
  // to the general path.
  if (p == pos_ || (p < end && d[p] >= '0' && d[p] <= '9')) return false;
  size_t q = p;
  while (q < end && IsBlank(d[q])) ++q;
  if (q == end && more) return false;
  if (q < end && d[q] != ',' && !IsLineEnd(d[q])) return false;
  // pos_ moves past the item only now, so each refusal above leaves the item whole for ReadToken;
  // 12.5, for one, stops at its point and is read there.
  pos_ = p;
  ConsumeDelimiter();
  out = static_cast<double>(value);
  return true;
}

bool ItemReader::ReadNumber(double& out) {
  if (failed_) return false;
  DropRead();
  if (ReadPlainWholeNumber(out)) return true;
  std::string token;
  bool quoted = false;
  // ReadToken also consumes the line end after the item, so the line is saved to report the one
  // the item stands on. Leading line ends were already skipped by the plain path.
  const size_t line = line_;
  if (!ReadToken(token, quoted)) return false;
  if (token.empty() && !quoted) {  // an empty item reads as 0
    out = 0.0;
    return true;
  }
  // from_chars ignores the C locale (a Qt program sets the user's one).
  const char* begin = token.data();
  const char* last = begin + token.size();
  if (*begin == '+') ++begin;
  double value = 0.0;
  const auto res = std::from_chars(begin, last, value);
  const bool digitSeen = token.find_first_of("0123456789") != std::string::npos;
  // from_chars accepts inf and nan by itself, hence the checks on letters, digits and finiteness.
  // A quoted number is refused as a text.
  if (quoted || res.ec != std::errc() || res.ptr != last || !digitSeen || !std::isfinite(value) ||
      token.find_first_of("nNiI") != std::string::npos) {
    line_ = line;
    return Fail(ReadError::Kind::NotANumber, token.substr(0, 20));
  }
  out = value;
  return true;
}

bool ItemReader::ReadPrintNumber(double& out) {
  if (failed_) return false;
  DropRead();
  while (Has(pos_) && (IsBlank(data_[pos_]) || IsLineEnd(data_[pos_]))) Advance();
  if (!Has(pos_)) return FailAtEnd();
  size_t end = pos_;
  while (Has(end) && !IsBlank(data_[end]) && !IsLineEnd(data_[end]) && data_[end] != ',' &&
         data_[end] != '"')
    ++end;
  // Taken only after the scan, since Has may move the buffer.
  const char* first = data_.data() + pos_;
  const char* last = data_.data() + end;
  if (first < last && *first == '+') ++first;
  double value = 0.0;
  const auto res = std::from_chars(first, last, value);
  if (first == last || res.ec != std::errc() || res.ptr != last || !std::isfinite(value))
    return Fail(ReadError::Kind::NotANumber, data_.substr(pos_, std::min<size_t>(end - pos_, 20)));
  pos_ = end;
  // Unlike the other number reads, this one leaves a line end unread and takes only blanks and one
  // comma.
  SkipBlanks();
  if (Has(pos_) && data_[pos_] == ',') ++pos_;
  out = value;
  return true;
}

bool ItemReader::ReadFloat(float& out) {
  double value = 0;
  if (!ReadNumber(value)) return false;
  // Checked before the cast, because converting a double beyond the float range is undefined.
  if (std::fabs(value) > std::numeric_limits<float>::max()) return Fail(ReadError::Kind::OutOfRange);
  out = static_cast<float>(value);
  return true;
}

bool ItemReader::ReadInt(int64_t& out) {
  double value = 0;
  if (!ReadNumber(value)) return false;
  // The bound lies just under 2^63, about 9.22e18, so the rounded value fits an int64_t.
  if (std::fabs(value) > 9.0e18) return Fail(ReadError::Kind::OutOfRange);
  out = Rounded(value);
  return true;
}

bool ItemReader::ReadFixed(FixedDecimal& out) {
  double value = 0;
  if (!ReadNumber(value)) return false;
  if (std::fabs(value) > 9.0e14) return Fail(ReadError::Kind::OutOfRange);
  out = FixedDecimal::FromDouble(value);
  return true;
}

bool ItemReader::ReadRawChars(size_t n, std::string& out) {
  if (failed_) return false;
  DropRead();
  // All or nothing: when fewer than n bytes remain, `out` is untouched and the position goes to
  // the end. The test on n keeps n - 1 from wrapping at zero.
  if (n > 0 && !Has(pos_ + n - 1)) {
    pos_ = data_.size();
    return FailAtEnd();
  }
  out.assign(data_, pos_, n);
  // Stepping byte by byte keeps line_ right; no delimiter is taken after the characters.
  for (size_t i = 0; i < n; ++i) Advance();
  return true;
}

// Puts a comma before each item but the first of a line: Whole(1), Text("a"), EndLine() give 1,"a"
// and CR LF.
void ItemWriter::Separate() {
  if (lineOpen_) out_ += ',';
  lineOpen_ = true;
}

ItemWriter& ItemWriter::Text(std::string_view text) {
  Separate();
  out_ += '"';
  for (char c : text) out_ += (c == '"') ? '\'' : c;
  out_ += '"';
  return *this;
}

// Kept apart from the double overload so the text is the shortest for a float: 0.1f gives 0.1,
// where as a double it would need many more digits.
ItemWriter& ItemWriter::Number(float value) {
  Separate();
  out_ += ShortestText(value);
  return *this;
}

ItemWriter& ItemWriter::Number(double value) {
  Separate();
  out_ += ShortestText(value);
  return *this;
}

ItemWriter& ItemWriter::Number(FixedDecimal value) {
  Separate();
  out_ += value.ToExactString();
  return *this;
}

ItemWriter& ItemWriter::Whole(int64_t value) {
  Separate();
  out_ += std::to_string(value);
  return *this;
}

ItemWriter& ItemWriter::EndLine() {
  out_ += "\r\n";
  lineOpen_ = false;
  return *this;
}

}  // namespace velqor
