#pragma once
// The suite's registrations in the course record: at its start the sessions written
// while it was away (or while another suite held the record) are added, and each session
// file a window has just written whole is registered at once.
#include <filesystem>
#include <memory>
#include <string>

#include "course/course_record.h"

namespace velqor {

class CourseRegistrar {
 public:
  explicit CourseRegistrar(std::filesystem::path root);
  ~CourseRegistrar();

  // Opens the record and adds what is missing. Returns what the user must be told: the
  // database file that was set aside, or why the record cannot be kept; empty when all is well.
  std::string Start();
  // A session file just written whole. A failure is written to standard error and never
  // asked about: the file stays the session, and the next start adds it. It waits at most
  // kDuringRunWaitMs for another suite that holds the record, so a run never stalls on it.
  void Written(const std::filesystem::path& file);

 private:
  static constexpr int kDuringRunWaitMs = 250;

  bool EnsureOpen(int waitMs, std::string& error);

  std::filesystem::path root_;
  std::unique_ptr<CourseRecord> record_;
};

}  // namespace velqor
