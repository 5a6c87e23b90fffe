#pragma once
// Waiting on the registrar's worker from a test's thread, the event loop running.
#include <QtTest/QTest>
#include <optional>
#include <string>

#include "course/course_registrar.h"

namespace velqor::testing {

// The registrar's start, and what it would tell the user ("(no answer)" when it never came).
inline std::string StartAndWait(CourseRegistrar& registrar) {
  std::optional<std::string> told;
  registrar.Start([&](const std::string& text) { told = text; });
  (void)QTest::qWaitFor([&] { return told.has_value(); }, 60000);
  return told.value_or("(no answer)");
}

// Everything asked of the registrar so far is done.
inline bool WaitUntilDone(CourseRegistrar& registrar) {
  bool done = false;
  registrar.WhenDone([&] { done = true; });
  return QTest::qWaitFor([&] { return done; }, 60000);
}

}  // namespace velqor::testing
