#include "common/item_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "common/number_text.h"
#include "common/rounding.h"

namespace velqor {
namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

bool ItemReader::Fail(const std::string& what, size_t line) {
  if (!failed_) {
    failed_ = true;
    errorLine_ = line ? line : line_;
    error_ = what + " (line " + std::to_string(errorLine_) + ")";
  }
  return false;
}

void ItemReader::Advance() {
  // A line ends at LF, at CR LF, or at a lone CR.
  const char c = data_[pos_++];
  if (c == '\n' || (c == '\r' && (pos_ >= data_.size() || data_[pos_] != '\n'))) ++line_;
}

void ItemReader::SkipBlanks() {
  while (pos_ < data_.size() && IsBlank(data_[pos_])) ++pos_;
}

void ItemReader::ConsumeDelimiter() {
  SkipBlanks();
  if (pos_ >= data_.size()) return;
  if (data_[pos_] == ',') {
    ++pos_;
  } else if (data_[pos_] == '\r') {
    Advance();
    if (pos_ < data_.size() && data_[pos_] == '\n') Advance();
  } else if (data_[pos_] == '\n') {
    Advance();
  }
}

bool ItemReader::AtEnd() const {
  for (size_t i = pos_; i < data_.size(); ++i)
    if (!IsBlank(data_[i]) && !IsLineEnd(data_[i])) return false;
  return true;
}

bool ItemReader::NextIsText() const {
  size_t i = pos_;
  while (i < data_.size() && (IsBlank(data_[i]) || IsLineEnd(data_[i]))) ++i;
  return i < data_.size() && data_[i] == '"';
}

bool ItemReader::ReadToken(std::string& out, bool& quoted) {
  if (failed_) return false;
  out.clear();
  quoted = false;
  // Leading blanks and empty lines before an item are skipped.
  while (pos_ < data_.size() && (IsBlank(data_[pos_]) || IsLineEnd(data_[pos_]))) Advance();
  if (pos_ >= data_.size()) return Fail("past the end of the file");
  if (data_[pos_] == '"') {
    quoted = true;
    ++pos_;
    const size_t close = data_.find('"', pos_);
    const size_t end = close == std::string::npos ? data_.size() : close;
    while (pos_ < end) {
      out += data_[pos_];
      Advance();
    }
    if (close != std::string::npos) ++pos_;
    // Anything between the closing quote and the delimiter is dropped.
    while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) ++pos_;
  } else {
    while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) out += data_[pos_++];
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
  while (pos_ < data_.size() && (IsBlank(data_[pos_]) || IsLineEnd(data_[pos_]))) Advance();
  size_t p = pos_;
  int64_t value = 0;
  while (p < data_.size() && p - pos_ < 15 && data_[p] >= '0' && data_[p] <= '9')
    value = value * 10 + (data_[p++] - '0');
  if (p == pos_ || (p < data_.size() && data_[p] >= '0' && data_[p] <= '9')) return false;
  size_t q = p;
  while (q < data_.size() && IsBlank(data_[q])) ++q;
  if (q < data_.size() && data_[q] != ',' && !IsLineEnd(data_[q])) return false;
  pos_ = p;
  ConsumeDelimiter();
  out = static_cast<double>(value);
  return true;
}

bool ItemReader::ReadNumber(double& out) {
  if (failed_) return false;
  if (ReadPlainWholeNumber(out)) return true;
  std::string token;
  bool quoted = false;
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
  if (quoted || res.ec != std::errc() || res.ptr != last || !digitSeen || !std::isfinite(value) ||
      token.find_first_of("nNiI") != std::string::npos) {
    line_ = line;
    return Fail("not a number: \"" + token.substr(0, 20) + "\"");
  }
  out = value;
  return true;
}

bool ItemReader::ReadPrintNumber(double& out) {
  if (failed_) return false;
  while (pos_ < data_.size() && (IsBlank(data_[pos_]) || IsLineEnd(data_[pos_]))) Advance();
  if (pos_ >= data_.size()) return Fail("past the end of the file");
  size_t end = pos_;
  while (end < data_.size() && !IsBlank(data_[end]) && !IsLineEnd(data_[end]) && data_[end] != ',' &&
         data_[end] != '"')
    ++end;
  const char* first = data_.data() + pos_;
  const char* last = data_.data() + end;
  if (first < last && *first == '+') ++first;
  double value = 0.0;
  const auto res = std::from_chars(first, last, value);
  if (first == last || res.ec != std::errc() || res.ptr != last || !std::isfinite(value))
    return Fail("not a number: \"" + data_.substr(pos_, std::min<size_t>(end - pos_, 20)) + "\"");
  pos_ = end;
  SkipBlanks();
  if (pos_ < data_.size() && data_[pos_] == ',') ++pos_;
  out = value;
  return true;
}

bool ItemReader::ReadFloat(float& out) {
  double value = 0;
  if (!ReadNumber(value)) return false;
  if (std::fabs(value) > std::numeric_limits<float>::max()) return Fail("number out of range");
  out = static_cast<float>(value);
  return true;
}

bool ItemReader::ReadInt(int64_t& out) {
  double value = 0;
  if (!ReadNumber(value)) return false;
  if (std::fabs(value) > 9.0e18) return Fail("number out of range");
  out = Rounded(value);
  return true;
}

bool ItemReader::ReadFixed(FixedDecimal& out) {
  double value = 0;
  if (!ReadNumber(value)) return false;
  if (std::fabs(value) > 9.0e14) return Fail("number out of range");
  out = FixedDecimal::FromDouble(value);
  return true;
}

bool ItemReader::ReadRawChars(size_t n, std::string& out) {
  if (failed_) return false;
  if (data_.size() - pos_ < n) {
    pos_ = data_.size();
    return Fail("past the end of the file");
  }
  out.assign(data_, pos_, n);
  for (size_t i = 0; i < n; ++i) Advance();
  return true;
}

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
