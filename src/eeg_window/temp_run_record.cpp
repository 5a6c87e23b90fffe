/*
 * Keeps a small record beside a temporary recording, in a file named after it with ".run" added,
 * holding a name and a state word. Writing and reading share one table of words, and a state is
 * changed by reading the record, altering it and writing it back whole.
 */
#include "eeg_window/temp_run_record.h"

#include <system_error>

#include "common/item_file.h"
#include "eeg_window/egs_recording.h"

namespace velqor {
namespace fs = std::filesystem;
namespace {

struct StateWord {
  TempRunState state;
  const char* word;
};
// These words are what the files contain: renaming one makes records already on disk unreadable.
constexpr StateWord kStateWords[] = {
    {TempRunState::Recording, "recording"}, {TempRunState::Unsaved, "unsaved"}, {TempRunState::Declined, "declined"},
    {TempRunState::Kept, "kept"}};

}  // namespace

fs::path TempRunRecordPath(const fs::path& tempPath) {
  fs::path p = tempPath;
  p += ".run";
  return p;
}

FileResult WriteTempRunRecord(const fs::path& tempPath, const TempRunRecord& record) {
  const char* word = kStateWords[0].word;
  for (const StateWord& s : kStateWords)
    if (s.state == record.state) word = s.word;
  ItemWriter w;
  w.Text(record.name).Text(word).EndLine();
  return WriteFileReplacing(TempRunRecordPath(tempPath), w.Content());
}

bool ReadTempRunRecord(const fs::path& tempPath, TempRunRecord& record) {
  std::string content;
  if (!ReadWholeFile(TempRunRecordPath(tempPath), content, file_bound::kSmallRecord)) return false;
  ItemReader items(std::move(content));
  std::string name, word;
  if (!items.ReadText(name) || !items.ReadText(word)) return false;
  // The caller's record is assigned only on a full match. SetTempRunState relies on this: after a
  // failed read it still has an empty name to write.
  for (const StateWord& s : kStateWords)
    if (word == s.word) {
      record = {name, s.state};
      return true;
    }
  return false;
}

FileResult SetTempRunState(const fs::path& tempPath, TempRunState state) {
  TempRunRecord record;
  ReadTempRunRecord(tempPath, record);
  record.state = state;
  return WriteTempRunRecord(tempPath, record);
}

FileResult CreateTempRun(const fs::path& tempPath, const std::string& typedName, const std::string& subject,
                         const std::string& date) {
  std::error_code ec;
  fs::remove(TempRunRecordPath(tempPath), ec);
  if (FileResult r = CreateTempRecording(tempPath, subject, date); !r) return r;
  return WriteTempRunRecord(tempPath, {typedName, TempRunState::Recording});
}

void RemoveTempRun(const fs::path& tempPath) {
  std::error_code ec;
  // Errors are not reported; OfferCutRuns checks afterwards whether the temporary file is still
  // there.
  fs::remove(tempPath, ec);
  fs::remove(TempRunRecordPath(tempPath), ec);
}

}  // namespace velqor
