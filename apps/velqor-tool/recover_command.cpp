// velqor-tool recover: the analysis window's temporary file, left behind by a run cut off
// by a crash or a pulled cable, turned into a recording of the data folder.
#include <filesystem>
#include <system_error>
#include <vector>

#include "commands.h"
#include "common/file_io.h"
#include "common/text_encoding.h"
#include "eeg_window/egs_recording.h"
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
  const std::string& tempPath = names[0];
  const std::string& name = names[1];
  if (!IsPlainFileName(name)) {
    error = "\"" + name + "\" is not a plain file name";
    return kExitError;
  }
  std::string content, subject, date;
  if (const FileResult r = ReadWholeFile(tempPath, content); !r) {
    error = tempPath + ": " + r.error;
    return kExitError;
  }
  if (!ReadTempRecordingHeader(content, subject, date)) {
    error = tempPath + ": not a temporary recording file (no header line with the subject, date and \"4canali\")";
    return kExitError;
  }
  const RootFolder folders(root);
  const std::string fileName = RecordingFileName(name);
  if (!folders.EnsureFolders()) {
    error = folders.DataFolder().string() + ": cannot create the data folder";
    return kExitError;
  }
  if (FolderHoldsName(folders.DataFolder(), fileName)) {
    error = RecordingPath(folders.DataFolder(), name).string() + " exists: choose another NAME";
    return kExitError;
  }
  const std::filesystem::path target = folders.DataFile(fileName);
  TempCopy copy;
  const int status = WriteBeside(target.string(), error, [&](const std::string& temp) {
    return WriteRecordingFile(temp, tempPath, subject, date, {}, &copy);
  });
  if (status != kExitOk) return status;
  JsonWriter j;
  j.BeginObject();
  j.Key("recording").Text(Cp1252FromUtf8(target.string()));  // the writer takes the files' code page
  j.Key("subject").Text(subject);
  j.Key("date").Text(date);
  j.Key("blocks").Whole(copy.blocks);
  j.Key("cut_block_line").WholeOrNull(copy.cutAtLine != 0, static_cast<int64_t>(copy.cutAtLine));
  j.EndObject();
  out = j.Content() + "\n";
  return kExitOk;
}

}  // namespace velqor
