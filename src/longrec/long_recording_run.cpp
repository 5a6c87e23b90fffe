/*
 * Counts the ticks of run and page separately and passes records through a queue to the disk.
 * QueueRecord uses pageTick_, so it belongs after Tick and before RestartPage. A write that goes
 * through re-arms FirstRefusal and leaves its file for TakeWrittenFile.
 */
#include "longrec/long_recording_run.h"

#include "longrec/cyb_file.h"
#include "longrec/run_time.h"

namespace velqor {

void LongRecordingRun::Begin() {
  ticks_ = 0;
  pageTick_ = 0;
  rawRecords_ = 0;
}

void LongRecordingRun::RestartPage() {
  minutes_ = 0;
  pageTick_ = 0;
  note_ = kNoNote;
}

bool LongRecordingRun::Tick() {
  ++ticks_;
  ++pageTick_;
  const RunTime elapsed = ElapsedTime(ticks_);
  minutes_ = static_cast<int32_t>(elapsed.minutes);
  seconds_ = elapsed.seconds;
  return pageTick_ >= kPageTicks;
}

void LongRecordingRun::QueueRecord(const std::filesystem::path& file, const LongRecordingStores& stores) {
  pending_.Extend(file, CybRecordText(stores, pageTick_, note_), 1);
  note_ = kNoNote;
}

std::optional<PendingAppends::Failure> LongRecordingRun::WriteRecords() {
  return pending_.WriteOut([this](const std::filesystem::path& file) {
    refusalTold_ = false;
    written_ = file;
  });
}

bool LongRecordingRun::FirstRefusal() {
  const bool first = !refusalTold_;
  refusalTold_ = true;
  return first;
}

std::filesystem::path LongRecordingRun::TakeWrittenFile() {
  std::filesystem::path file;
  file.swap(written_);
  return file;
}

int LongRecordingRun::RawRecordedTick() {
  // Tested before counting: with 300 records a page, counts 0 and 300 begin pages 1 and 2, while
  // 299 gives 0.
  const int page = rawRecords_ % kCybPageRecords == 0 ? rawRecords_ / kCybPageRecords + 1 : 0;
  ++rawRecords_;
  return page;
}

}  // namespace velqor
