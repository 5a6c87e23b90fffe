#pragma once
// A long recording run without its window: the ticks of the run and of the page, the
// time shown, the page of 300 ticks that restarts when full, the note that goes with
// the next record, the records assembled and appended to the run's .CYB file (those a
// full disk refused waiting in memory), and the raw EEG's pages. The window draws and
// hands on what the user asks; the run's link and block cycle are the RunSession's.
//
//   run_.Begin();  run_.RestartPage();
//   if (run_.Tick()) restart...;   run_.QueueRecord(path, stores);   run_.WriteRecords();
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "analysis/long_recording_block.h"
#include "common/pending_appends.h"
#include "longrec/cyb_file.h"

namespace velqor {

class LongRecordingRun {
 public:
  // The link is up: no tick yet, no record of the run.
  void Begin();
  // A page begins: no tick of it yet, no note typed, the time shown from zero.
  void RestartPage();
  // A tick answered, whatever its outcome: counted in the run and the page, the time
  // taken from the run's ticks. True when it fills the page, which then restarts.
  bool Tick();
  int64_t Ticks() const { return ticks_; }
  int PageTick() const { return pageTick_; }
  // The time shown: zero from a Start, Reg ON, a file opened or a page restart until
  // the next tick.
  int32_t Minutes() const { return minutes_; }
  int Seconds() const { return seconds_; }
  void ResetMinutes() { minutes_ = 0; }

  // The note typed for the next record; a single blank when there is none.
  void TypeNote(std::string note) { note_ = std::move(note); }
  const std::string& Note() const { return note_; }

  // The tick's record for `file`: the page tick's row of the stores with the note typed
  // before it, which it uses up. It waits with any the disk refused before it.
  void QueueRecord(const std::filesystem::path& file, const LongRecordingStores& stores);
  // Appends the records that wait, in order; the first refusal, if any.
  std::optional<PendingAppends::Failure> WriteRecords();
  bool HasUnwrittenRecords() const { return !pending_.Empty(); }
  // True for the first refusal since a write went through (each tick tries again and
  // tells it once); false after.
  bool FirstRefusal();
  // The file records last reached and not yet registered in the course record; empty
  // when none. Taken once.
  std::filesystem::path TakeWrittenFile();

  // A recorded tick goes to the raw EEG: the page of the file it begins (1, 2...), or 0
  // when it begins none. The pages follow the run's records, 300 a page.
  int RawRecordedTick();

 private:
  int64_t ticks_ = 0;  // never wraps: the minutes stay right for days
  int pageTick_ = 0;
  int32_t minutes_ = 0;
  int seconds_ = 0;
  std::string note_ = kNoNote;
  PendingAppends pending_;
  bool refusalTold_ = false;
  std::filesystem::path written_;
  int rawRecords_ = 0;
};

}  // namespace velqor
