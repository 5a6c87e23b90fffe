#include "blocks_file.h"

#include <charconv>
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
    if (item.empty() && end == line.size() && count == 0) break;
    if (!item.empty() && item.front() == '+') item.remove_prefix(1);
    double v = 0.0;
    const auto res = std::from_chars(item.data(), item.data() + item.size(), v);
    if (item.empty() || res.ec != std::errc() || res.ptr != item.data() + item.size() || !std::isfinite(v)) {
      why = "value " + std::to_string(count + 1) + " is not a number";
      return false;
    }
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

bool ReadBlocksFile(const std::string& path, int samplesPerLine, std::vector<SampleBlock>& blocks,
                    std::string& error) {
  std::string content;
  if (!ReadInputFile(path, content, error)) return false;
  std::vector<std::string_view> lines;
  std::string_view rest(content);
  while (!rest.empty()) {
    const size_t nl = rest.find('\n');
    if (nl == std::string_view::npos) {
      lines.push_back(rest);
      break;
    }
    lines.push_back(rest.substr(0, nl));
    rest.remove_prefix(nl + 1);
  }
  while (!lines.empty() && BlankLine(lines.back())) lines.pop_back();
  if (lines.empty()) {
    error = path + ": no block, only blank lines";
    return false;
  }
  blocks.clear();
  blocks.reserve(lines.size() / 2 + 1);
  for (size_t i = 0; i < lines.size(); i += 2) {
    SampleBlock& block = blocks.emplace_back();
    for (int c = 1; c <= 2; ++c) {
      const size_t index = i + static_cast<size_t>(c) - 1;
      std::string why;
      if (index >= lines.size()) {
        error = path + ":" + std::to_string(index + 1) + ": the line of channel 2 is missing";
        return false;
      }
      if (!ParseLine(lines[index], samplesPerLine, block.ch[c].data(), why)) {
        error = path + ":" + std::to_string(index + 1) + ": the line " + why;
        return false;
      }
    }
  }
  return true;
}

}  // namespace velqor
