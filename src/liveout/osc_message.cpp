/*
 * Converts between an address with float arguments and the bytes of one OSC message. Encoding
 * appends address, tags and values in that order; decoding walks the same order with one shared
 * position and accepts only a message that the lengths account for exactly.
 */
#include "liveout/osc_message.h"

#include <cstring>

namespace velqor {
namespace {

void AppendPaddedString(std::vector<uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  // Three characters get one zero, making 4 bytes; four characters get four zeros, making 8.
  const size_t zeros = 4 - text.size() % 4;  // at least one: the terminator
  out.insert(out.end(), zeros, 0);
}

// A padded string starting at `at`; advances `at` past its padding.
bool ReadPaddedString(const std::vector<uint8_t>& in, size_t& at, std::string& text) {
  size_t end = at;
  while (end < in.size() && in[end] != 0) ++end;
  if (end == in.size()) return false;
  text.assign(in.begin() + at, in.begin() + end);
  // Mirrors the writer's padding: a length of 3 advances by 4, a length of 4 by 8. Padding cut off
  // by the end of the input puts `at` past it, which the return refuses.
  at += (end - at) / 4 * 4 + 4;
  return at <= in.size();
}

}  // namespace

std::vector<uint8_t> EncodeOscMessage(const std::string& address, const std::vector<float>& arguments) {
  std::vector<uint8_t> out;
  out.reserve(address.size() + arguments.size() * 5 + 8);
  AppendPaddedString(out, address);
  AppendPaddedString(out, "," + std::string(arguments.size(), 'f'));
  for (float value : arguments) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Shifting from the top byte down gives big-endian order whatever the machine's own order is.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(bits >> shift));
  }
  return out;
}

bool DecodeOscMessage(const std::vector<uint8_t>& bytes, std::string& address, std::vector<float>& arguments) {
  size_t at = 0;
  std::string tags;
  // The last test requires four bytes for each 'f', so the loop below cannot read past the end. On
  // failure `arguments` is untouched, but `address` may already have changed.
  if (bytes.size() % 4 != 0 || !ReadPaddedString(bytes, at, address) || address.empty() || address[0] != '/' ||
      !ReadPaddedString(bytes, at, tags) || tags.empty() || tags[0] != ',' ||
      tags.find_first_not_of('f', 1) != std::string::npos || bytes.size() - at != (tags.size() - 1) * 4)
    return false;
  arguments.clear();
  for (; at < bytes.size(); at += 4) {
    const uint32_t bits = uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
                          uint32_t{bytes[at + 3]};
    float value;
    std::memcpy(&value, &bits, sizeof value);
    arguments.push_back(value);
  }
  return true;
}

}  // namespace velqor
