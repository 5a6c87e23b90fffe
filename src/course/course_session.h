#pragma once
// One session of a trainee's course as the record keeps it: what its file says, in the
// form the record and its readers share. No Qt.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velqor {

enum class SessionKind { Analysis, Feedback, LongRecording };

// "analysis", "feedback", "longrecording".
const char* SessionKindName(SessionKind kind);
std::optional<SessionKind> SessionKindOfName(const std::string& name);

struct CoursePage {
  int blocks = 0;
  std::optional<double> mean;      // the page's mean value (feedback value, or synchrony)
  std::optional<double> rewarded;  // share of blocks rewarded, 0..1; feedback pages only
  std::optional<std::string> protocol;  // velqor-tool's protocol name, where known
  std::optional<double> f1, f2, threshold;
};

struct CourseSession {
  std::string trainee;  // UTF-8, as the file holds it
  SessionKind kind = SessionKind::Analysis;
  std::string file;   // its name in DATAFILE
  std::string start;  // "YYYY-MM-DDTHH:MM:SS", local time
  double durationSeconds = 0;
  std::optional<std::string> protocol;  // the first page's
  std::optional<double> f1, f2;         // the first page's band
  std::optional<std::string> thresholdMode;  // "manual" or "auto" where the window said so
  std::optional<std::string> sound;          // the sounds' choice, where the window said so
  std::vector<CoursePage> pages;
  std::string notes;  // UTF-8, one line a note
  // The file as it was read: a file whose size or time changed is read again.
  int64_t fileSize = 0, fileTime = 0;
};

// A trainee's feedback settings as the record keeps them: those of their last feedback
// session, from its file and from what the window said (the threshold's mode, the sounds).
struct TraineeSettings {
  std::string start;  // of the session they come from
  std::optional<std::string> protocol, thresholdMode, sound;
  std::optional<double> f1, f2, threshold;
};

}  // namespace velqor
