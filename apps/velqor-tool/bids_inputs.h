#pragma once
// What goes into a dataset: analysis recordings (.EGS) and the raw EEG files the
// feedback and long recording windows keep beside their sessions
// ("MARIO.FED.20261216-023100.edf", "NOTTE.CYB.20261216-230000.edf"), each with the
// subject, the day and, for a raw file, the time of its first block.
#include <optional>
#include <string>
#include <vector>

namespace velqor {

enum class BidsTask { kAnalysis, kFeedback, kLongRecording };

// "analysis", "feedback", "longrecording": the window that made the session.
const char* TaskName(BidsTask task);

// The task a file's name gives it, or none.
std::optional<BidsTask> TaskOfFileName(const std::string& fileName);

// The files named, each folder giving its own files of the three kinds (its other files
// are left alone, its subfolders are not entered). False with a message naming the
// first argument that is neither such a file nor a folder holding one.
bool GatherBidsFiles(const std::vector<std::string>& args, std::vector<std::string>& files, std::string& error);

struct BidsInput {
  std::string path;
  BidsTask task = BidsTask::kAnalysis;
  std::string subject;  // Latin-1
  int year = 0, month = 0, day = 0;
  int hour = -1, minute = 0, second = 0;  // hour -1: the time is unknown (a recording's header has none)
  int sequence = 1;  // N of a raw file named "...-N.edf": a run that began in the same second as N - 1 others

  // "YYYYMMDD".
  std::string Date() const;
  bool HasTime() const { return hour >= 0; }
};

// The file's subject, date and time from its header. False with a message naming the file
// when it cannot be read or is not what its name says.
bool ReadBidsInput(const std::string& path, BidsInput& out, std::string& error);

}  // namespace velqor
