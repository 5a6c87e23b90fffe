/*
 * Finds a run left in a temporary file and writes it out as a recording. FindCutRun decides
 * whether there is anything to keep, PlanRecovery makes the checks and fills the plan, and
 * WriteRecovery writes from that plan. The temporary file is read again at the writing, so it must
 * stay in place until then.
 */
#include "eeg_window/egs_recovery.h"

namespace velqor {
namespace fs = std::filesystem;

FileResult ReadTempRecordingSummary(const fs::path& tempPath, TempRecordingSummary& summary) {
  std::string content;
  if (FileResult r = ReadWholeFile(tempPath, content, file_bound::kTempRecording); !r) return r;
  if (!ReadTempRecordingHeader(content, summary.subject, summary.date))
    return {false, tempPath.u8string() +
                       ": not a temporary recording file (no header line with the subject, date and \"4canali\")"};
  // The blocks are only counted here, so the callback does nothing with them. The content can be
  // moved because the header has already been copied out.
  summary.blocks = ReadTempBlocks(std::move(content), [](const SampleBlock&) {});
  return {};
}

bool FindCutRun(const fs::path& tempPath, CutRun& run, FileResult* unreadable) {
  std::error_code ec;
  if (!fs::is_regular_file(tempPath, ec)) return false;
  if (ReadTempRunRecord(tempPath, run.record) &&
      (run.record.state == TempRunState::Declined || run.record.state == TempRunState::Kept))
    return false;
  // A file with a header but no whole block reads without error: the answer is then false and
  // `unreadable` stays untouched.
  const FileResult read = ReadTempRecordingSummary(tempPath, run.summary);
  if (!read && unreadable) *unreadable = read;
  return read && run.summary.blocks.blocks > 0;
}

FileResult PlanRecovery(const RootFolder& folders, const fs::path& tempPath, const std::string& name,
                        RecoveryPlan& plan) {
  if (!IsPlainFileName(name)) return {false, "\"" + name + "\" is not a plain file name"};
  TempRecordingSummary summary;
  if (const FileResult r = ReadTempRecordingSummary(tempPath, summary); !r) return r;
  const std::string fileName = RecordingFileName(name);
  if (!folders.EnsureFolders()) return {false, folders.DataFolder().u8string() + ": cannot create the data folder"};
  if (FolderHoldsName(folders.DataFolder(), fileName))
    return {false, RecordingPath(folders.DataFolder(), name).u8string() + " exists: choose another NAME"};
  // Filled only after every check has passed, so a refused name leaves the caller's plan as it
  // was.
  plan = {tempPath, folders.DataFile(fileName), summary.subject, summary.date};
  return {};
}

FileResult WriteRecovery(const RecoveryPlan& plan, const fs::path& file, TempCopy& copy) {
  return WriteRecordingFile(file, plan.tempPath, plan.subject, plan.date, {}, &copy);
}

std::string FreeRecordingName(const fs::path& dataFolder, const std::string& typedName) {
  if (!RecordingExists(dataFolder, typedName)) return typedName;
  const std::string fileName = RecordingFileName(typedName);
  // "PROVA.EGS" gives the stem "PROVA" and the candidates "PROVA-1", "PROVA-2". "PROVAEGS" has no
  // dot before its last three letters, so it stays whole and gives "PROVAEGS-1". The size test
  // keeps a bare ".EGS" from giving an empty stem.
  const bool dotted = fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".EGS") == 0;
  const std::string stem = dotted ? fileName.substr(0, fileName.size() - 4) : fileName;
  for (int n = 1;; ++n) {
    const std::string candidate = stem + "-" + std::to_string(n);
    if (!RecordingExists(dataFolder, candidate)) return candidate;
  }
}

}  // namespace velqor
