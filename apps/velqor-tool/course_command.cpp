// velqor-tool course: the trainees' course record of a root folder as JSON Lines, one
// session a line, after registering the sessions written since (or rebuilding it); or one
// trainee's course report as a PDF or PNG page.
#include <QCoreApplication>
#include <QGuiApplication>
#include <charconv>
#include <memory>

#include "commands.h"
#include "common/subject_name.h"
#include "course/course_record.h"
#include "course_window/course_report.h"
#include "json_writer.h"
#include "platform/root_folder.h"
#include "tool_files.h"
#include "tool_message.h"

namespace velqor {
namespace {

// The shortest text that reads back as the same double, or null.
void Number(JsonWriter& j, const std::optional<double>& v) {
  if (!v) {
    j.Null();
    return;
  }
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, *v);
  j.Raw(std::string(text, r.ptr));
}

void Text(JsonWriter& j, const std::optional<std::string>& v) {
  if (v) j.NameText(*v);
  else j.Null();
}

std::string SessionLine(const CourseSession& s) {
  JsonWriter j;
  j.BeginObject();
  j.Key("trainee").NameText(s.trainee);
  j.Key("kind").Text(SessionKindName(s.kind));
  j.Key("file").NameText(s.file);
  j.Key("start").Text(s.start);
  j.Key("duration");
  Number(j, s.durationSeconds);
  j.Key("protocol");
  Text(j, s.protocol);
  j.Key("band");
  if (s.f1 && s.f2) {
    j.BeginArray();
    Number(j, s.f1);
    Number(j, s.f2);
    j.EndArray();
  } else {
    j.Null();
  }
  j.Key("threshold_mode");
  Text(j, s.thresholdMode);
  j.Key("pages").BeginArray();
  for (const CoursePage& p : s.pages) {
    j.BeginObject();
    j.Key("blocks").Whole(p.blocks);
    j.Key("mean");
    Number(j, p.mean);
    j.Key("rewarded");
    Number(j, p.rewarded);
    j.Key("threshold");
    Number(j, p.threshold);
    j.EndObject();
  }
  j.EndArray();
  j.Key("notes").NameText(s.notes);
  j.EndObject();
  return j.TakeLine();
}

// The trainee of the record whose name is the same as `typed` (letter case, accents, '_'
// for a blank); empty when none is.
std::string FindTrainee(const std::vector<CourseSession>& sessions, const std::string& typed) {
  const std::string key = SubjectKey(typed);
  for (const CourseSession& s : sessions)
    if (SubjectKey(s.trainee) == key) return s.trainee;
  return std::string();
}

int WriteReport(CourseRecord& record, const std::vector<CourseSession>& sessions, const std::string& typed,
                const std::string& out, std::string& error) {
  const std::string trainee = FindTrainee(sessions, typed);
  if (trainee.empty()) {
    error = "course: no trainee \"" + typed + "\" in the record";
    return kExitError;
  }
  TraineeCourse course;
  std::string why;
  if (!ReadTraineeCourse(record, trainee, course, why)) {
    error = "course: " + why;
    return kExitError;
  }
  if (!RefuseExisting(out, error)) return kExitError;  // before the drawing, not after
  QByteArray page;
  if (!RenderCourseReport(HasExtension(out, ".pdf"), course, page)) {
    error = out + ": the page cannot be drawn";
    return kExitNotWritten;
  }
  return WriteBeside(out, page.toStdString(), error);
}

}  // namespace

int RunCourse(const std::vector<std::string>& args, std::string& out, std::string& error) {
  std::string root;
  bool rebuild = false;
  std::vector<std::string> report;  // TRAINEE OUT
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--root" && i + 1 < args.size()) {
      root = args[++i];
    } else if (args[i] == "--rebuild") {
      rebuild = true;
    } else if (args[i].rfind("--", 0) != 0 && report.size() < 2) {
      report.push_back(args[i]);
    } else {
      error = "course wants [--root DIR] [--rebuild] [TRAINEE OUT.pdf|OUT.png], got \"" + args[i] + "\"";
      return kExitError;
    }
  }
  if (!report.empty() &&
      (report.size() != 2 || !(HasExtension(report[1], ".pdf") || HasExtension(report[1], ".png")))) {
    error = "course wants TRAINEE OUT.pdf|OUT.png [--root DIR] [--rebuild]";
    return kExitError;
  }
  // Qt SQL finds its drivers through the application object; the report's fonts and
  // painting want a GUI application, which needs no display. Qt's notes about its
  // environment are no concern of the tool's user: only its failures are shown.
  std::unique_ptr<QCoreApplication> app;
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char name[] = "velqor-tool";
    static char* argv[] = {name, nullptr};
    if (report.empty()) {
      app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) PrintMessage(message.toStdString());
      });
      app = std::make_unique<QGuiApplication>(argc, argv);
    }
  }
  const RootFolder folder = root.empty() ? RootFolder::Default() : RootFolder(root);
  if (!std::filesystem::is_directory(folder.DataFolder())) {
    error = "course: no DATAFILE folder in " + folder.Root().string();
    return kExitError;
  }
  CourseRecord record(folder.Root());
  std::string why;
  if (!record.Open(why) || !(rebuild ? record.Rebuild(why) : record.RegisterUnrecorded(why))) {
    error = "course: " + why;
    return kExitError;
  }
  error = record.SetAsideMessage();  // told on standard error; the record is whole again
  const std::vector<CourseSession> sessions = record.Sessions(why);
  if (!why.empty()) {
    error = "course: " + why;
    return kExitError;
  }
  if (!report.empty()) {
    const std::string setAside = error;
    const int status = WriteReport(record, sessions, report[0], report[1], error);
    if (status == kExitOk) error = setAside;
    return status;
  }
  for (const CourseSession& s : sessions) out += SessionLine(s);
  return kExitOk;
}

}  // namespace velqor
