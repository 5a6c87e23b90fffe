#pragma once
// A raw EEG journal (raw_journal.h) turned into its EDF+ file: one data record per block
// (EDF+C, the blocks back to back), the channels C1 and C2 in microvolts as
// `velqor-tool export` writes them, one further signal per value of the window, and the
// events as annotations. Written under a temporary name, read back, then renamed. No Qt.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "edf/edf_file.h"
#include "edf/raw_journal.h"

namespace velqor {

constexpr const char* kRawJournalEnding = ".edf.part";

// The EDF+ file a journal turns into: its name without ".part".
std::filesystem::path RawEdfPathOf(const std::filesystem::path& journal);

// What the journal's EDF+ holds.
EdfFile RawEdfContent(const RawJournal& journal);

// Writes the journal's whole blocks and all its events to `edf` (replaced if it exists).
FileResult WriteRawEdf(const RawJournal& journal, const std::filesystem::path& edf);

struct RawConversion {
  std::filesystem::path edf;
  std::size_t blocks = 0, events = 0;
  bool cut = false;  // the journal ended in a torn or damaged record
};

// The journal's EDF+ written beside it; the journal is removed once the EDF+ reads back
// whole. Unless `lockHeld` (its writer converts it), a journal whose lock another writer
// holds is left alone and the call fails.
FileResult ConvertRawJournal(const std::filesystem::path& journal, RawConversion& out, bool lockHeld = false);

// The leftover journals of one kind of session file in `folder` (names holding
// `sessionEnding`, ".FED" or ".CYB", in any letter case, then a time and ".edf.part")
// converted; those another instance is still writing are left alone. The failures.
std::vector<FileResult> RecoverRawJournals(const std::filesystem::path& folder, const std::string& sessionEnding);

}  // namespace velqor
