/*
 * Turns a text of comma-separated samples into blocks of two channels, holding no more than a line
 * or two of text at a time. ReadBlocksFile opens a BlocksReader and calls Next until it returns
 * something other than Block. Next takes one line for each channel through NextDataLine, and
 * ParseLine writes the numbers straight into the caller's block. Open must have succeeded before
 * Next, as the reading uses file_ unchecked. The reading steps and the messages share line_, so a
 * step that looks ahead has to set it back.
 */
#include "blocks_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <cmath>
#include <system_error>

#include "tool_files.h"

namespace velqor {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool BlankLine(std::string_view line) {
  for (char c : line)
    if (!IsBlank(c)) return false;
  return true;
}

// The values of one line; false with a reason when a value is not a number or the
// count is wrong.
bool ParseLine(std::string_view line, int expected, float* out, std::string& why) {
  int count = 0;
  size_t pos = 0;
  while (true) {
    size_t end = line.find(',', pos);
    if (end == std::string_view::npos) end = line.size();
    std::string_view item = line.substr(pos, end - pos);
    while (!item.empty() && IsBlank(item.front())) item.remove_prefix(1);
    while (!item.empty() && IsBlank(item.back())) item.remove_suffix(1);
    // An empty line ends here with count 0 and is reported as holding 0 values. After a comma the
    // count is above 0, so "1,2," goes on and fails as "value 3 is not a number".
    if (item.empty() && end == line.size() && count == 0) break;
    // from_chars takes a leading '-' but refuses '+', so "+1.5" is read as "1.5".
    if (!item.empty() && item.front() == '+') item.remove_prefix(1);
    double v = 0.0;
    const auto res = std::from_chars(item.data(), item.data() + item.size(), v);
    // The end pointer catches leftovers such as "1.5x"; isfinite catches "inf" and "nan", which
    // from_chars accepts.
    if (item.empty() || res.ec != std::errc() || res.ptr != item.data() + item.size() || !std::isfinite(v)) {
      why = "value " + std::to_string(count + 1) + " is not a number";
      return false;
    }
    // Samples start at index 1. Values past the expected count are counted but not stored: with 3
    // expected, a line of 5 fills out[1] to out[3] and is reported as 5.
    if (count < expected) out[count + 1] = static_cast<float>(v);
    ++count;
    if (end == line.size()) break;
    pos = end + 1;
  }
  if (count != expected) {
    why = "holds " + std::to_string(count) + " values, " + std::to_string(expected) + " expected";
    return false;
  }
  return true;
}

}  // namespace

BlocksReader::BlocksReader(std::string path, int samplesPerLine)
    : path_(std::move(path)), samplesPerLine_(samplesPerLine) {}

BlocksReader::~BlocksReader() {
  if (file_) std::fclose(file_);
}

bool BlocksReader::Open(std::string& error) {
  if (!CheckInputFile(path_, error)) return false;
  file_ = OpenStdioFile(PathFromUtf8(path_), "rb");
  if (!file_) {
    error = path_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// A line without its LF; false at the end of the file.
bool BlocksReader::ReadLine(std::string& line) {
  line.clear();
  int c = 0;
  bool any = false;
  while ((c = std::getc(file_)) != EOF) {
    any = true;
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  // An LF alone still counts as a line, as does a last line without its LF; only an immediate EOF
  // does not.
  if (any) ++line_;
  return any;
}

bool BlocksReader::NextDataLine(std::string& line) {
  if (!ReadLine(line)) return false;
  if (!BlankLine(line)) return true;
  // A blank line ends the blocks when only blank lines follow; otherwise it is read as a
  // line of the block, and found faulty there.
  const size_t blankAt = line_;
  std::string rest;
  while (ReadLine(rest))
    if (!BlankLine(rest)) {
      // The caller still holds the blank line, so the message must name that one and not the later
      // line just read.
      line_ = blankAt;
      return true;
    }
  line_ = blankAt - 1;
  return false;
}

BlocksReader::Result BlocksReader::Next(SampleBlock& block, std::string& error) {
  for (int c = 1; c <= 2; ++c) {
    if (!NextDataLine(text_)) {
      if (c == 2) {
        error = path_ + ":" + std::to_string(line_ + 1) + ": the line of channel 2 is missing";
        return Result::Failed;
      }
      if (blocks_ == 0) {
        error = path_ + ": no block, only blank lines";
        return Result::Failed;
      }
      return Result::End;
    }
    std::string why;
    if (!ParseLine(text_, samplesPerLine_, block.ch[c].data(), why)) {
      error = path_ + ":" + std::to_string(line_) + ": the line " + why;
      return Result::Failed;
    }
  }
  ++blocks_;
  return Result::Block;
}

bool ReadBlocksFile(const std::string& path, int samplesPerLine, size_t keep, std::vector<SampleBlock>& blocks,
                    size_t& total, std::string& error) {
  BlocksReader reader(path, samplesPerLine);
  if (!reader.Open(error)) return false;
  blocks.clear();
  total = 0;
  auto beyond = std::make_unique<SampleBlock>();  // blocks past `keep` are read and counted
  for (;;) {
    SampleBlock& into = blocks.size() < keep ? blocks.emplace_back() : *beyond;
    const BlocksReader::Result r = reader.Next(into, error);
    if (r != BlocksReader::Result::Block) {
      // The block was appended before it was known whether the file had one, so it is taken off
      // again at the end or on a failure.
      if (&into != beyond.get()) blocks.pop_back();
      return r == BlocksReader::Result::End;
    }
    ++total;
  }
}

}  // namespace velqor
