#include "course/course_registrar.h"

#include <cstdio>

namespace velqor {

CourseRegistrar::CourseRegistrar(std::filesystem::path root) : root_(std::move(root)) {}

CourseRegistrar::~CourseRegistrar() = default;

bool CourseRegistrar::EnsureOpen(int waitMs, std::string& error) {
  if (record_) {
    record_->Database().SetBusyWait(waitMs);
    return true;
  }
  auto record = std::make_unique<CourseRecord>(root_);
  record->Database().SetBusyWait(waitMs);
  if (!record->Open(error)) return false;
  record_ = std::move(record);
  return true;
}

std::string CourseRegistrar::Start() {
  std::string error;
  if (!EnsureOpen(CourseDatabase::kPatientWaitMs, error) || !record_->RegisterUnrecorded(error))
    return "Il registro del percorso degli allievi non si puo' aggiornare:\r" + error;
  return record_->SetAsideMessage();
}

void CourseRegistrar::Written(const std::filesystem::path& file) {
  std::string error;
  if (EnsureOpen(kDuringRunWaitMs, error) && record_->RegisterFile(file, error)) {
    if (!record_->SetAsideMessage().empty()) std::fprintf(stderr, "velqor: %s\n", record_->SetAsideMessage().c_str());
    return;
  }
  std::fprintf(stderr, "velqor: the course record did not take %s (the next start adds it): %s\n",
               file.filename().string().c_str(), error.c_str());
}

}  // namespace velqor
