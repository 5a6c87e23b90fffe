#pragma once
// What a window receives at construction: every service of the platform it uses.
// The program hands in the real ones, tests hand in scripted ones. No window reaches
// for a global.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "course/course_session.h"
#include "liveout/block_sink.h"
#include "platform/root_folder.h"

namespace velqor {

class Dialogs;
class TimeScale;
class Launcher;
class WindowRegistry;
class SerialPortFactory;

struct Services {
  explicit Services(RootFolder rootFolder) : root(std::move(rootFolder)) {}

  RootFolder root;
  Dialogs* dialogs = nullptr;
  TimeScale* time = nullptr;
  Launcher* launcher = nullptr;
  WindowRegistry* windows = nullptr;
  SerialPortFactory* serial = nullptr;
  // The live outputs the program was asked for (none unless asked): each block's values
  // go to every one of them.
  std::vector<BlockSink*> outputs;
  void PutBlock(const BlockOutput& block, const std::vector<float>& values) const {
    for (BlockSink* sink : outputs) sink->Put(block, values);
  }
  // Program-wide texts typed in the analysis or feedback window.
  std::string subjectName;
  std::string recordingName;
  // The box saying a sound cannot play has been shown: once for the program's run.
  bool soundFailureBoxShown = false;

  // A session file just written whole (a feedback page, a long recording's records at
  // a page's end or the run's, an analysis recording): the program registers it in the
  // trainees' course record, also at the program's end (which gives the registration a
  // bounded wait): the next start adds what is missing, but not what only the window knew.
  // `used`: what the feedback window used that its file does not keep.
  std::function<void(const std::filesystem::path&, const std::optional<TraineeSettings>&)> sessionWritten;
  void SessionWritten(const std::filesystem::path& file,
                      const std::optional<TraineeSettings>& used = std::nullopt) const {
    if (sessionWritten) sessionWritten(file, used);
  }
  // A feedback run ended in order (Stop, its last page) having written pages to `file`:
  // the program offers to rate the session.
  std::function<void(const std::filesystem::path&)> feedbackSessionEnded;
  void FeedbackSessionEnded(const std::filesystem::path& file) const {
    if (feedbackSessionEnded) feedbackSessionEnded(file);
  }
  // The feedback settings the course record keeps for a trainee (whatever the spelling of
  // the name); none for a trainee never met, or while the record is not open.
  std::function<std::optional<TraineeSettings>(const std::string& trainee)> traineeSettings;
  std::optional<TraineeSettings> TraineeSettingsOf(const std::string& trainee) const {
    return traineeSettings ? traineeSettings(trainee) : std::nullopt;
  }

  // "Ends the program": an immediate exit of the whole program. Tests replace it to
  // record the request; code calling it returns at once afterwards.
  std::function<void()> endProgram;

  void EndProgram() const {
    if (endProgram) endProgram();
  }
  // The end asked for by a signal (the desktop session's end, Ctrl+C): nobody may be
  // there to answer a box, so the windows write what they can and ask nothing.
  bool endingUnattended = false;
  void EndProgramUnattended() {
    endingUnattended = true;
    EndProgram();
  }
};

}  // namespace velqor
