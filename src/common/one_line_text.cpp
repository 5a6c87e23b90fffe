#include "common/one_line_text.h"

#include <cstdio>

namespace velqor {
namespace {

std::string Hex(unsigned byte) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", byte & 0xFFu);
  return text;
}

std::string Code(char32_t c) {
  char text[12];
  std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(c));
  return text;
}

// C1 controls, the line and paragraph separators, and the marks and overrides that
// change the direction of the text after them.
bool InvisibleControl(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x200E && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The length of the UTF-8 character at text[i] and its code point; 0 when the bytes
// there are not one (overlong forms and surrogates included).
size_t Utf8Character(std::string_view text, size_t i, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  code = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string OneLineText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += Hex(c); break;
      }
      ++i;
      continue;
    }
    char32_t code = 0;
    const size_t length = Utf8Character(text, i, code);
    if (length == 0) {
      out += Hex(c);
      ++i;
    } else {
      out += InvisibleControl(code) ? Code(code) : std::string(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace velqor
