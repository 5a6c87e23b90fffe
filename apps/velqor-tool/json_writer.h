#pragma once
// A small streaming JSON writer with the tool's number forms: 32-bit floats in the
// shortest form that reads back as the same float, FixedDecimal values exactly,
// whole numbers without a point. Texts are the files' Windows-1252 bytes, written as UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/fixed_decimal.h"
#include "common/instrument.h"

namespace velqor {

class JsonWriter {
 public:
  JsonWriter() = default;
  // Writes into `buffer`, emptied first and its room kept: a batch hands each file's
  // writer the room of a line already printed, so no file pays for fresh memory.
  explicit JsonWriter(std::string buffer) : out_(std::move(buffer)) { out_.clear(); }
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view key);
  JsonWriter& Float(float v);
  JsonWriter& Fixed(FixedDecimal v);
  JsonWriter& Whole(int64_t v);
  JsonWriter& Bool(bool v);
  JsonWriter& Null();
  // A line or count that only some files have: the number, or null when there is none.
  JsonWriter& WholeOrNull(bool present, int64_t v) { return present ? Whole(v) : Null(); }
  JsonWriter& Text(std::string_view text);
  // A file name, or a message naming one: kept as it stands when it is valid UTF-8
  // (as the system names files), else read as the files' Windows-1252.
  JsonWriter& NameText(std::string_view bytes);
  // A complete value written by another writer.
  JsonWriter& Raw(const std::string& json);
  template <typename It, typename F>
  JsonWriter& Array(It first, It last, F&& each) {
    BeginArray();
    for (; first != last; ++first) each(*first);
    return EndArray();
  }

  JsonWriter& Number(float v) { return Float(v); }
  JsonWriter& Number(FixedDecimal v) { return Fixed(v); }
  // [row[first], ..., row[last]]
  template <typename Row>
  JsonWriter& Entries(const Row& row, int first, int last) {
    BeginArray();
    for (int k = first; k <= last; ++k) Number(row[k]);
    return EndArray();
  }
  // [[channel 1's entries first..last], [channel 2's]] of a table indexed [channel][entry].
  template <typename Table>
  JsonWriter& Channels(const Table& table, int first, int last) {
    BeginArray();
    for (int c = 1; c <= instrument::kChannels; ++c) Entries(table[c], first, last);
    return EndArray();
  }

  const std::string& Content() const { return out_; }
  size_t Size() const { return out_.size(); }
  // Forgets the text written so far (handed elsewhere) and goes on after it, its room kept.
  void ClearText() { out_.clear(); }
  // The text with a line end, handed over without a copy (the writer is left empty).
  std::string TakeLine() {
    out_ += '\n';
    return std::move(out_);
  }
  // Room for a text of about this length, so that a long one is not copied as it grows.
  void Reserve(size_t bytes) { out_.reserve(bytes); }

 private:
  void Value();
  void RawString(std::string_view text, bool utf8 = false);
  std::string out_;
  std::vector<bool> needComma_;
  bool afterKey_ = false;
};

}  // namespace velqor
