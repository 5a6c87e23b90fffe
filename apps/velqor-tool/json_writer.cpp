/*
 * Builds JSON text by appending to one string, with no tree in between. Each value and each key
 * first goes through Value(), which decides on the comma from a stack holding one flag per open
 * object or array. Begin calls push a flag and End calls pop it, so they must pair up; the nesting
 * is not checked. Texts pass through RawString, which escapes them and brings them to UTF-8.
 */
#include "json_writer.h"

#include <cmath>

#include "common/number_text.h"
#include "common/text_encoding.h"

namespace velqor {

// A value right after its key needs no comma, as the key has already dealt with it. Otherwise the
// first entry of a container only sets the flag and later ones write ", ". Outside any container
// nothing is written.
void JsonWriter::Value() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!needComma_.empty()) {
    if (needComma_.back()) out_ += ", ";
    needComma_.back() = true;
  }
}

JsonWriter& JsonWriter::BeginObject() {
  Value();
  out_ += '{';
  needComma_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  needComma_.pop_back();
  out_ += '}';
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  Value();
  out_ += '[';
  needComma_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  needComma_.pop_back();
  out_ += ']';
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  Value();
  RawString(key);
  out_ += ": ";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::Float(float v) {
  Value();
  // JSON has no infinities or NaN.
  out_ += std::isfinite(v) ? ShortestText(v) : "null";
  return *this;
}

JsonWriter& JsonWriter::Fixed(FixedDecimal v) {
  Value();
  out_ += v.ToExactString();
  return *this;
}

JsonWriter& JsonWriter::Whole(int64_t v) {
  Value();
  out_ += std::to_string(v);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool v) {
  Value();
  out_ += v ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  Value();
  out_ += "null";
  return *this;
}

JsonWriter& JsonWriter::Text(std::string_view text) {
  Value();
  RawString(text);
  return *this;
}

namespace {

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A two-byte lead below 0xc2 is refused because it would encode a character that fits in one
    // byte.
    if (length == 0 || i + length > text.size() || (length == 2 && c < 0xc2)) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
    i += length;
  }
  return true;
}

}  // namespace

JsonWriter& JsonWriter::NameText(std::string_view bytes) {
  Value();
  RawString(bytes, IsUtf8(bytes));
  return *this;
}

void JsonWriter::RawString(std::string_view text, bool utf8) {
  static const char kHex[] = "0123456789abcdef";
  out_ += '"';
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out_ += '\\';
      out_ += ch;
    } else if (c < 0x20 || c == 0x7f) {
      out_ += "\\u00";
      out_ += kHex[c >> 4];
      out_ += kHex[c & 15];
    } else if (c < 0x80 || utf8) {
      out_ += ch;
    } else {
      out_ += Utf8FromCp1252(std::string_view(&ch, 1));
    }
  }
  out_ += '"';
}

}  // namespace velqor

namespace velqor {

JsonWriter& JsonWriter::Raw(const std::string& json) {
  Value();
  out_ += json;
  return *this;
}

}  // namespace velqor
