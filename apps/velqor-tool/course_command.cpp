// velqor-tool course: the trainees' course record of a root folder as JSON Lines, one
// session a line, after registering the sessions written since (or rebuilding it).
#include <QCoreApplication>
#include <charconv>
#include <memory>

#include "commands.h"
#include "course/course_record.h"
#include "json_writer.h"
#include "platform/root_folder.h"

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

}  // namespace

int RunCourse(const std::vector<std::string>& args, std::string& out, std::string& error) {
  std::string root;
  bool rebuild = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--root" && i + 1 < args.size()) {
      root = args[++i];
    } else if (args[i] == "--rebuild") {
      rebuild = true;
    } else {
      error = "course wants [--root DIR] [--rebuild], got \"" + args[i] + "\"";
      return kExitError;
    }
  }
  // Qt SQL finds its drivers through the application object.
  std::unique_ptr<QCoreApplication> app;
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char name[] = "velqor-tool";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QCoreApplication>(argc, argv);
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
  for (const CourseSession& s : sessions) out += SessionLine(s);
  return kExitOk;
}

}  // namespace velqor
