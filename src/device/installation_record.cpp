/*
 * Reads the record item by item over a struct of defaults and writes it back whole. A read that
 * stops early keeps the items before it and their count.
 */
#include "device/installation_record.h"

#include "common/item_file.h"

namespace velqor {

// The size test comes first because size() - 3 would wrap on a shorter text.
bool InstallationRecord::NeedsPortTest() const {
  return serialTest.size() >= 3 && serialTest.compare(serialTest.size() - 3, 3, "NOT") == 0;
}

RecordReading ReadInstallationRecord(const std::filesystem::path& path, int items) {
  RecordReading reading;
  std::string content;
  reading.result = ReadWholeFile(path, content, file_bound::kSmallRecord);
  if (!reading.result) return reading;
  ItemReader reader(std::move(content));
  InstallationRecord& r = reading.record;
  int64_t port = 0;
  // The null slot marks item 3, the port, which is read as an integer.
  std::string* texts[] = {&r.header, &r.portLabel, nullptr, &r.serialTest, &r.language};
  for (int i = 0; i < items && i < 5; ++i) {
    const bool ok = texts[i] ? reader.ReadText(*texts[i]) : reader.ReadInt(port);
    if (!ok) {
      reading.result.ok = false;
      reading.result.error = path.string() + ": " + reader.Error();
      return reading;
    }
    if (!texts[i]) r.port = static_cast<int>(port);
    reading.itemsRead = i + 1;
  }
  return reading;
}

FileResult WriteInstallationRecord(const std::filesystem::path& path, const InstallationRecord& record) {
  ItemWriter w;
  w.Text(record.header).EndLine();
  // Label and port share a line, so five items fill four lines and the reserved ones make eight.
  w.Text(record.portLabel).Whole(record.port).EndLine();
  w.Text(record.serialTest).EndLine();
  w.Text(record.language).EndLine();
  for (int i = 0; i < 4; ++i) w.Text("Reserved").EndLine();
  return WriteFileReplacing(path, w.Content());
}

}  // namespace velqor
