#pragma once
// The program's side of the trainees' course: the registrar that keeps the record up to
// date off the windows' thread, and the windows' own look at the record (the settings
// offered for a trainee, the ratings asked for after a feedback session), open once the
// start's registrations are done.
#include <memory>

#include "course/course_record.h"
#include "course/course_registrar.h"

namespace velqor {

struct Services;

class CourseWiring {
 public:
  // Starts the registrar and hands the windows' hooks to `services`.
  explicit CourseWiring(Services& services);
  ~CourseWiring();

  CourseRegistrar& Registrar() { return registrar_; }
  // The windows' connection to the record; null until the start's registrations are done.
  CourseRecord* Record() { return shown_.get(); }

 private:
  Services& services_;
  CourseRegistrar registrar_;
  std::unique_ptr<CourseRecord> shown_;  // this thread's connection
};

}  // namespace velqor
