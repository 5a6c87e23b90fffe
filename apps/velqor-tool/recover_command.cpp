// velqor-tool recover: the analysis window's temporary file, left behind by a run cut off
// by a crash or a pulled cable, turned into a recording of the data folder.
#include <filesystem>
#include <vector>

#include "commands.h"
#include "common/text_encoding.h"
#include "eeg_window/egs_recovery.h"
#include "json_writer.h"
#include "platform/root_folder.h"
#include "tool_files.h"

namespace velqor {

int RunRecover(const std::vector<std::string>& args, std::string& out, std::string& error) {
  std::vector<std::string> names;
  std::filesystem::path root = RootFolder::Default().Root();
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--root" && i + 1 < args.size()) {
      root = args[++i];
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      error = "unknown option \"" + args[i] + "\" for recover";
      return kExitError;
    } else {
      names.push_back(args[i]);
    }
  }
  if (names.size() != 2) {
    error = "recover wants TEMPFILE NAME [--root DIR]";
    return kExitError;
  }
  if (!CheckInputFile(names[0], error)) return kExitError;
  RecoveryPlan plan;
  if (const FileResult r = PlanRecovery(RootFolder(root), names[0], names[1], plan); !r) {
    error = r.error;
    return kExitError;
  }
  TempCopy copy;
  const int status = WriteBeside(plan.recording.string(), error,
                                 [&](const std::string& temp) { return WriteRecovery(plan, temp, copy); });
  if (status != kExitOk) return status;
  JsonWriter j;
  j.BeginObject();
  j.Key("recording").Text(Cp1252FromUtf8(plan.recording.string()));  // the writer takes the files' code page
  j.Key("subject").Text(plan.subject);
  j.Key("date").Text(plan.date);
  j.Key("blocks").Whole(copy.blocks);
  j.Key("cut_block_line").WholeOrNull(copy.cutAtLine != 0, static_cast<int64_t>(copy.cutAtLine));
  j.EndObject();
  out = j.Content() + "\n";
  return kExitOk;
}

}  // namespace velqor
