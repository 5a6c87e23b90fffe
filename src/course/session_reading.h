#pragma once
// A session file of DATAFILE (.EGS, .FED, .CYB) read as the course record keeps it,
// through the suite's own readers of those files. No Qt.
#include <filesystem>
#include <optional>

#include "course/course_session.h"

namespace velqor {

// The kind of a session file by its extension, in any letter case; none for any other file.
std::optional<SessionKind> SessionKindOfFile(const std::filesystem::path& file);

// The session of `file`; false with the reason when it holds none (not a session file,
// unreadable, no whole page). A damaged file gives its whole pages.
bool ReadCourseSession(const std::filesystem::path& file, CourseSession& session, std::string& why);

// The share of a feedback page's blocks rewarded, as the window decides the sound above
// the threshold: a value over it rewards, under it does not, equal to it keeps the
// block before's (the page starts unrewarded). Values [1..n].
double RewardedShare(const std::vector<float>& values, float threshold);

}  // namespace velqor
