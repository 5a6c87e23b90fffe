/*
 * Derives the record layout from an EDF or BDF header and compares the declared record count with
 * the file's length. EdfRecordCountOf does all the checking, in an order where each field is
 * validated before a later size depends on it. ReadEdfRecordCount loads only the header from disk
 * and hands it over with the file's length, so samples are never read for a count.
 */
#include "edf/edf_records.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace velqor {
namespace {

constexpr size_t kFixedHeader = 256;
constexpr size_t kBytesPerSignalInHeader = 256;
constexpr size_t kRecordsField = 236, kFieldWidth = 8;
constexpr size_t kHeaderBytesField = 184, kSignalsField = 252, kSignalsWidth = 4;
// Per signal: label 16, transducer 80, dimension 8, physical and digital extremes 4 x 8,
// prefilter 80, then the samples per record.
constexpr size_t kSamplesFieldsOffset = 16 + 80 + 8 + 4 * 8 + 80;
// More signals than any recording holds: their header alone would pass 1 MB.
constexpr long long kMostSignals = 4096;

// The start position must lie within the text, or substr throws; callers check the length first.
std::string Field(const std::string& header, size_t at, size_t width) {
  std::string text = header.substr(at, width);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  return text;
}

// The whole text must be a number. A minus sign is accepted, which the record count of -1 needs.
bool WholeNumber(const std::string& text, long long& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const char* from = text.data() + (text[0] == '+' ? 1 : 0);
  const auto r = std::from_chars(from, end, out);
  return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

bool EdfRecordCountOf(const std::string& start, long long fileBytes, EdfRecordCount& count, std::string& why) {
  count = EdfRecordCount();
  count.fileBytes = fileBytes;
  if (start.size() < kFixedHeader) {
    why = "not an EDF file: shorter than an EDF header";
    return false;
  }
  const bool edf = start.compare(0, 8, "0       ") == 0;
  // The literal is in two parts because the B would otherwise be read as another hex digit of the
  // escape.
  const bool bdf = start.compare(0, 8, "\xFF" "BIOSEMI") == 0;
  if (!edf && !bdf) {
    why = "not an EDF file: it does not begin with an EDF or BDF version";
    return false;
  }
  long long signals = 0, headerBytes = 0;
  const std::string signalsText = Field(start, kSignalsField, kSignalsWidth);
  const std::string recordsText = Field(start, kRecordsField, kFieldWidth);
  if (!WholeNumber(signalsText, signals) || signals < 1 || signals > kMostSignals) {
    why = "its header is damaged: the signal count \"" + signalsText + "\"";
    return false;
  }
  // The size must be exactly 256 bytes plus 256 a signal, so 3 signals need 1024. Readers can then
  // work out the signal count from it.
  if (!WholeNumber(Field(start, kHeaderBytesField, kFieldWidth), headerBytes) ||
      headerBytes != static_cast<long long>(kFixedHeader + kBytesPerSignalInHeader * signals)) {
    why = "its header is damaged: the header size does not match " + std::to_string(signals) + " signals";
    return false;
  }
  if (!WholeNumber(recordsText, count.declared) || count.declared < -1) {
    why = "its header is damaged: the record count \"" + recordsText + "\"";
    return false;
  }
  // The text may be longer than the header, as when ParseEdf passes the whole file, but never
  // shorter.
  if (start.size() < static_cast<size_t>(headerBytes)) {
    why = "its header is cut short";
    return false;
  }
  const std::string signalFields = start.substr(kFixedHeader, static_cast<size_t>(headerBytes) - kFixedHeader);
  const int sampleBytes = bdf ? 3 : 2;
  for (long long s = 0; s < signals; ++s) {
    // The sample counts come after 216 bytes of other fields for every signal: with 3 signals, the
    // count of signal 1 is at 648 + 8 within this part.
    const std::string text = Field(signalFields, kSamplesFieldsOffset * signals + kFieldWidth * s, kFieldWidth);
    long long samples = 0;
    // At least one sample a signal keeps recordBytes above zero, which the division below and the
    // remainder in Agrees rely on.
    if (!WholeNumber(text, samples) || samples < 1) {
      why = "its header is damaged: the samples per record of signal " + std::to_string(s + 1);
      return false;
    }
    count.recordBytes += samples * sampleBytes;
  }
  count.headerBytes = headerBytes;
  // Rounds down: a 3500-byte file with a 768-byte header and 1000-byte records holds 2 whole ones.
  count.whole = count.fileBytes > headerBytes ? (count.fileBytes - headerBytes) / count.recordBytes : 0;
  return true;
}

bool ReadEdfRecordCount(const std::string& path, EdfRecordCount& count, std::string& why) {
  count = EdfRecordCount();
  std::error_code ec;
  const long long fileBytes = static_cast<long long>(std::filesystem::file_size(path, ec));
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(OpenStdioFile(PathFromUtf8(path), "rb"), &std::fclose);
  if (ec || !f) {
    why = std::strerror(ec ? ec.value() : errno);
    return false;
  }
  std::string start(kFixedHeader, '\0');
  // Shrunk to what was really read, so that a short file fails the length check instead of passing
  // with zeros.
  start.resize(std::fread(start.data(), 1, start.size(), f.get()));
  if (start.size() == kFixedHeader) {
    long long signals = 0;
    // The count is used here only to know how much more to read. If it is bad, the fixed part goes
    // on alone and EdfRecordCountOf gives the reason.
    if (WholeNumber(Field(start, kSignalsField, kSignalsWidth), signals) && signals >= 1 && signals <= kMostSignals) {
      std::string rest(static_cast<size_t>(kBytesPerSignalInHeader * signals), '\0');
      rest.resize(std::fread(rest.data(), 1, rest.size(), f.get()));
      start += rest;
    }
  }
  return EdfRecordCountOf(start, fileBytes, count, why);
}

}  // namespace velqor
