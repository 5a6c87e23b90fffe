/*
 * Measures an EDF or BDF file against its own header and, when asked, writes a temporary copy
 * whose record count is set to a given number. ReadEdfRecordCount checks the header field by field
 * and derives the size of one record, from which the number of whole records follows.
 * WriteEdfCopyWithRecords relies on those sizes, so it must be given a count that was read
 * successfully from the same file.
 */
#include "edf/edf_records.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace velqor {
namespace {

// Sizes and byte offsets of the header's text fields, as the EDF format lays them down.
constexpr size_t kFixedHeader = 256;
constexpr size_t kBytesPerSignalInHeader = 256;
constexpr size_t kRecordsField = 236, kFieldWidth = 8;
constexpr size_t kHeaderBytesField = 184, kSignalsField = 252, kSignalsWidth = 4;
// Per signal: label 16, transducer 80, dimension 8, physical and digital extremes 4 x 8,
// prefilter 80, then the samples per record.
constexpr size_t kSamplesFieldsOffset = 16 + 80 + 8 + 4 * 8 + 80;

// A unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The range must start inside `header`, or substr throws; the callers read the whole header part
// first.
std::string Field(const std::string& header, size_t at, size_t width) {
  std::string text = header.substr(at, width);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  return text;
}

// The whole text must be a number: an empty field, "12a" or a value too large for long long is
// refused. Negative numbers pass, so the callers check the range.
bool WholeNumber(const std::string& text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

bool ReadBytes(std::FILE* f, size_t count, std::string& out) {
  out.assign(count, '\0');
  return std::fread(out.data(), 1, count, f) == count;
}


// A new file of its own in the system's temporary folder.
std::FILE* CreateTemporary(std::string& path) {
  const std::string pattern = (std::filesystem::temp_directory_path() / "velqor-edf-XXXXXX").string();
#ifndef _WIN32
  // mkstemp writes the final name over the XXXXXX, so it needs a writable buffer ending in a null
  // byte.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return nullptr;
  // Set before fdopen, because the file already exists by now and the caller must be able to
  // remove it if fdopen fails.
  path = name.data();
  std::FILE* f = ::fdopen(fd, "wb");
  // No FILE owns the descriptor after a failed fdopen, so it is closed by hand.
  if (!f) ::close(fd);
  return f;
#else
  path = pattern.substr(0, pattern.size() - 6) + std::to_string(std::rand());
  return std::fopen(path.c_str(), "wbx");
#endif
}

}  // namespace

bool ReadEdfRecordCount(const std::string& path, EdfRecordCount& count, std::string& why) {
  count = EdfRecordCount();
  std::error_code ec;
  count.fileBytes = static_cast<long long>(std::filesystem::file_size(path, ec));
  File f(std::fopen(path.c_str(), "rb"));
  if (ec || !f) {
    why = std::strerror(ec ? ec.value() : errno);
    return false;
  }
  std::string fixed;
  if (!ReadBytes(f.get(), kFixedHeader, fixed)) {
    why = "not an EDF file: shorter than an EDF header";
    return false;
  }
  const bool edf = fixed.compare(0, 8, "0       ") == 0;
  // The literal is split because "B" is a hexadecimal digit and would be read as part of the \xFF
  // escape.
  const bool bdf = fixed.compare(0, 8, "\xFF" "BIOSEMI") == 0;
  if (!edf && !bdf) {
    why = "not an EDF file: it does not begin with an EDF or BDF version";
    return false;
  }
  long long signals = 0, headerBytes = 0;
  const std::string signalsText = Field(fixed, kSignalsField, kSignalsWidth);
  const std::string recordsText = Field(fixed, kRecordsField, kFieldWidth);
  if (!WholeNumber(signalsText, signals) || signals < 1) {
    why = "its header is damaged: the signal count \"" + signalsText + "\"";
    return false;
  }
  // The size must be 256 bytes plus 256 per signal, so 3 signals need 1024. The offsets used below
  // rest on this.
  if (!WholeNumber(Field(fixed, kHeaderBytesField, kFieldWidth), headerBytes) ||
      headerBytes != static_cast<long long>(kFixedHeader + kBytesPerSignalInHeader * signals)) {
    why = "its header is damaged: the header size does not match " + std::to_string(signals) + " signals";
    return false;
  }
  // A count of -1 is allowed, as it marks a recording that was not closed; the number of whole
  // records then comes from the file's length.
  if (!WholeNumber(recordsText, count.declared) || count.declared < -1) {
    why = "its header is damaged: the record count \"" + recordsText + "\"";
    return false;
  }
  std::string signalFields;
  if (!ReadBytes(f.get(), kBytesPerSignalInHeader * signals, signalFields)) {
    why = "its header is cut short";
    return false;
  }
  // BDF stores a sample in 24 bits, EDF in 16.
  const int sampleBytes = bdf ? 3 : 2;
  for (long long s = 0; s < signals; ++s) {
    // The header groups its fields by kind, not by signal: all labels, then all transducers and so
    // on. With 3 signals the samples fields start at 216 x 3 = 648, and the second signal's is at
    // 656.
    const std::string text = Field(signalFields, kSamplesFieldsOffset * signals + kFieldWidth * s, kFieldWidth);
    long long samples = 0;
    if (!WholeNumber(text, samples) || samples < 1) {
      why = "its header is damaged: the samples per record of signal " + std::to_string(s + 1);
      return false;
    }
    // With at least one signal and one sample in each, the record size ends above zero, which the
    // division below needs.
    count.recordBytes += samples * sampleBytes;
  }
  count.headerBytes = headerBytes;
  // Division drops a record cut short: 3 signals, records of 1138 bytes and a file of 12904 bytes
  // give 11880 / 1138, so 10 whole records.
  count.whole = count.fileBytes > headerBytes ? (count.fileBytes - headerBytes) / count.recordBytes : 0;
  return true;
}

// `records` must not exceed the whole records of the file, or the copy runs out of input and
// fails.
FileResult WriteEdfCopyWithRecords(const std::string& path, const EdfRecordCount& count, long long records,
                                   std::string& copyPath) {
  File in(std::fopen(path.c_str(), "rb"));
  if (!in) return FailureWithCode("cannot open " + path, errno);
  File out(CreateTemporary(copyPath));
  if (!out) return FailureWithCode("cannot create a temporary copy of " + path, errno);
  std::string header;
  if (!ReadBytes(in.get(), static_cast<size_t>(count.headerBytes), header)) return FailureWithCode("cannot read " + path, EIO);
  char field[kFieldWidth + 1];
  // Left-aligned and padded to exactly 8 characters, so 10 becomes "10" and six spaces and the
  // header keeps its length.
  std::snprintf(field, sizeof field, "%-8lld", records);
  header.replace(kRecordsField, kFieldWidth, field, kFieldWidth);
  bool ok = std::fwrite(header.data(), 1, header.size(), out.get()) == header.size();
  std::vector<char> buffer(1 << 16);
  // Copies in chunks of up to 64 KiB and stops at the last wanted record, leaving out a cut one.
  for (long long left = records * count.recordBytes; ok && left > 0;) {
    const size_t chunk = static_cast<size_t>(std::min<long long>(left, static_cast<long long>(buffer.size())));
    ok = std::fread(buffer.data(), 1, chunk, in.get()) == chunk &&
         std::fwrite(buffer.data(), 1, chunk, out.get()) == chunk;
    left -= static_cast<long long>(chunk);
  }
  const int code = errno;
  // Buffered bytes may fail to reach the disk only here; the result of fclose in FileCloser is not
  // looked at.
  ok = std::fflush(out.get()) == 0 && ok;
  // Running into the end of the file need not set errno, so EIO stands in for a zero.
  if (!ok) return FailureWithCode("cannot copy " + path + " to " + copyPath, code ? code : EIO);
  return {};
}

}  // namespace velqor
