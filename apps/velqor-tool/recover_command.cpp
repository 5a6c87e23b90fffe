// velqor-tool recover: the analysis window's temporary file, left behind by a run cut off
// by a crash or a pulled cable, turned into a recording of the data folder; or a raw EEG
// journal (FILE.edf.part) left by a feedback or long recording run turned into its EDF+.
#include <filesystem>
#include <vector>

#include "commands.h"
#include "common/file_io.h"
#include "common/text_encoding.h"
#include "edf/raw_edf.h"
#include "eeg_window/egs_recovery.h"
#include "json_writer.h"
#include "platform/root_folder.h"
#include "tool_files.h"

namespace velqor {
namespace {

bool IsRawJournal(const std::string& name) {
  const std::string ending = kRawJournalEnding;
  return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

// The EDF+ written beside the journal; the journal goes once the EDF+ reads back whole.
int RecoverRawJournal(const std::string& journal, std::string& out, std::string& error) {
  if (!CheckInputFile(journal, error, file_bound::kRawJournal)) return kExitError;
  RawConversion done;
  if (const FileResult r = ConvertRawJournal(PathFromUtf8(journal), done); !r) {
    error = r.error;
    return kExitError;
  }
  JsonWriter j;
  j.BeginObject();
  j.Key("file").Text(Cp1252FromUtf8(done.edf.u8string()));  // the writer takes the files' code page
  j.Key("blocks").Whole(static_cast<int64_t>(done.blocks));
  j.Key("events").Whole(static_cast<int64_t>(done.events));
  j.Key("cut").Bool(done.cut);
  j.EndObject();
  out = j.Content() + "\n";
  return kExitOk;
}

}  // namespace

int RunRecover(const std::vector<std::string>& args, std::string& out, std::string& error) {
  std::vector<std::string> names;
  std::filesystem::path root = RootFolder::Default().Root();
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--root" && i + 1 < args.size()) {
      root = PathFromUtf8(args[++i]);
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      error = "unknown option \"" + args[i] + "\" for recover";
      return kExitError;
    } else {
      names.push_back(args[i]);
    }
  }
  if (names.size() == 1 && IsRawJournal(names[0])) return RecoverRawJournal(names[0], out, error);
  if (names.size() != 2) {
    error = "recover wants TEMPFILE NAME [--root DIR] or FILE.edf.part";
    return kExitError;
  }
  if (!CheckInputFile(names[0], error, file_bound::kTempRecording)) return kExitError;
  RecoveryPlan plan;
  if (const FileResult r = PlanRecovery(RootFolder(root), PathFromUtf8(names[0]), names[1], plan); !r) {
    error = r.error;
    return kExitError;
  }
  TempCopy copy;
  const int status = WriteBeside(plan.recording.u8string(), error,
                                 [&](const std::string& temp) { return WriteRecovery(plan, temp, copy); });
  if (status != kExitOk) return status;
  JsonWriter j;
  j.BeginObject();
  j.Key("recording").Text(Cp1252FromUtf8(plan.recording.u8string()));  // the writer takes the files' code page
  j.Key("subject").Text(plan.subject);
  j.Key("date").Text(plan.date);
  j.Key("blocks").Whole(copy.blocks);
  j.Key("cut_block_line").WholeOrNull(copy.cutAtLine != 0, static_cast<int64_t>(copy.cutAtLine));
  j.EndObject();
  out = j.Content() + "\n";
  return kExitOk;
}

}  // namespace velqor
