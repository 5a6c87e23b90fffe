/*
 * Turns a session's kind into the name the record stores, and back.
 */
#include "course/course_session.h"

namespace velqor {

const char* SessionKindName(SessionKind kind) {
  switch (kind) {
    case SessionKind::Analysis: return "analysis";
    case SessionKind::Feedback: return "feedback";
    case SessionKind::LongRecording: return "longrecording";
  }
  return "analysis";
}

std::optional<SessionKind> SessionKindOfName(const std::string& name) {
  // Compares with SessionKindName itself, so both directions share one spelling; an unknown name
  // gives no value.
  for (SessionKind k : {SessionKind::Analysis, SessionKind::Feedback, SessionKind::LongRecording})
    if (name == SessionKindName(k)) return k;
  return {};
}

}  // namespace velqor
