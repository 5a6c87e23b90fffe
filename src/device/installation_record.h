#pragma once
// The installation record INSTAL8S.VAL: eight lines of sequential items. Item 3 is the
// instrument's serial port number, item 4 ends in "YES" once the port test has run.
#include <filesystem>
#include <string>

#include "common/file_io.h"

namespace velqor {

struct InstallationRecord {
  std::string header = "Velquor Information Serial Port 3.6";
  std::string portLabel = "Serial Port";
  int port = 1;
  std::string serialTest = "Serial Test = NOT";
  std::string language = "Language = italian";

  // Only the last three characters count, compared exactly.
  bool NeedsPortTest() const;
};

struct RecordReading {
  InstallationRecord record;  // what could be read; defaults for the rest
  int itemsRead = 0;          // 0..5
  FileResult result;          // not ok: missing file, or fewer items than asked for
};

// Reads items 1 to `items` (at most 5) as the windows do: the menu asks for 4, the
// working windows for 3, the feedback window for 5.
RecordReading ReadInstallationRecord(const std::filesystem::path& path, int items = 5);
// Writes a complete new record, replacing the old one.
FileResult WriteInstallationRecord(const std::filesystem::path& path, const InstallationRecord& record);

}  // namespace velqor
