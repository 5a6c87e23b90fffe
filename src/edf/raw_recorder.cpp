/*
 * Sends a run's blocks and events to a journal and turns it into an EDF+ file at the end. Arm only
 * prepares; the first block creates the journal, so the header's time is that of the first block
 * and a run without blocks leaves no file. EndFile closes one file while the run goes on, and the
 * next block then opens another; EndRun ends the run. A failed write closes the journal, and what
 * it holds is still converted at the end.
 */
#include "edf/raw_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "common/dates.h"
#include "common/instrument.h"

namespace velqor {
namespace fs = std::filesystem;

std::string RawFileStem(const fs::path& folder, const std::string& sessionFile, int year, int month, int day, int hour,
                        int minute, int second, int attempt) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, ".%04d%02d%02d-%02d%02d%02d", year, month, day, hour, minute, second);
  // The first attempt has no suffix, the second adds "-2", and so on. Both endings are checked,
  // because the conversion would replace an existing .edf of that name.
  for (int k = attempt;; ++k) {
    const std::string stem = sessionFile + stamp + (k > 1 ? "-" + std::to_string(k) : std::string());
    std::error_code ec;
    if (!fs::exists(folder / (stem + ".edf"), ec) && !fs::exists(folder / (stem + kRawJournalEnding), ec)) return stem;
  }
}

// The result is lost here; call EndRun directly to learn whether the conversion worked.
RawRecorder::~RawRecorder() { EndRun(); }

void RawRecorder::Arm(RawRunSetup setup) {
  // A run still armed is converted before its setup and journal path are overwritten.
  EndRun();
  setup_ = std::move(setup);
  armed_ = true;
  failed_ = false;
  waitingEvents_.clear();
  journal_.clear();
  runBlocks_ = fileFirstBlock_ = 0;
}

FileResult RawRecorder::Failed(FileResult r) {
  // The journal keeps what was written; nothing more goes to it this run.
  failed_ = true;
  writer_.Close();
  return r;
}

FileResult RawRecorder::Open() {
  const LocalTime local = LocalTimeNow();
  RawJournalHeader header;
  header.samplesPerBlock = setup_.samplesPerBlock;
  header.year = local.year;
  header.month = local.month;
  header.day = local.day;
  header.hour = local.hour;
  header.minute = local.minute;
  header.second = local.second;
  header.millisecond = local.millisecond;
  header.subject = setup_.subject;
  header.equipment = instrument::kRecordingFormat;
  header.sessionFile = setup_.sessionFile;
  header.values = setup_.values;
  FileResult r;
  // Another instance may take the same name between the look and the creation.
  for (int attempt = 1; attempt < 100; ++attempt) {
    const std::string stem = RawFileStem(setup_.folder, setup_.sessionFile, header.year, header.month, header.day,
                                         header.hour, header.minute, header.second, attempt);
    journal_ = setup_.folder / (stem + kRawJournalEnding);
    r = writer_.Create(journal_, header);
    // Only a name already taken is worth another try; the next attempt number then starts the
    // search at a higher suffix.
    if (r || r.code != EEXIST) break;
  }
  if (!r) return r;
  // Remembers which block of the run this file starts with, so AddEventAt can turn run indexes
  // into file indexes.
  fileFirstBlock_ = runBlocks_;
  // Written ahead of any block, so they land at the start of the file.
  for (const std::string& text : waitingEvents_)
    if (r = writer_.AddEvent(text); !r) return r;
  waitingEvents_.clear();
  return r;
}

FileResult RawRecorder::AddEvent(const std::string& text) {
  if (!Writing()) return {};
  if (!writer_.IsOpen()) {
    // No journal exists before the first block; Open writes these once it does.
    waitingEvents_.push_back(text);
    return {};
  }
  if (FileResult r = writer_.AddEvent(text); !r) return Failed(r);
  return {};
}

FileResult RawRecorder::AddEventAt(const std::string& text, std::size_t runBlock) {
  if (!Writing()) return {};
  if (!writer_.IsOpen()) return AddEvent(text);
  // If the file starts at run block 100 and holds 40 blocks, run block 130 becomes 30, 90 becomes
  // 0 and 150 becomes 40.
  const std::size_t inFile = runBlock > fileFirstBlock_ ? runBlock - fileFirstBlock_ : 0;
  if (FileResult r = writer_.AddEventAt(text, std::min(inFile, runBlocks_ - fileFirstBlock_)); !r) return Failed(r);
  return {};
}

FileResult RawRecorder::AddPageStart(int page) {
  const LocalTime t = LocalTimeNow();
  char text[96];
  std::snprintf(text, sizeof text, "Page %d, %04d-%02d-%02d %02d:%02d:%02d.%03d", page, t.year, t.month, t.day, t.hour,
                t.minute, t.second, t.millisecond);
  // A page started before the first block therefore waits like other events.
  return AddEvent(text);
}

FileResult RawRecorder::AddBlock(const char* answer, std::size_t size, const std::vector<double>& values) {
  if (!Writing()) return {};
  if (!writer_.IsOpen())
    if (FileResult r = Open(); !r) return Failed(r);
  const std::size_t n = static_cast<std::size_t>(setup_.samplesPerBlock);
  // The answer's pairs, channel 1 first, kept channel by channel. A short answer: what
  // did not come is the zero line.
  constexpr std::size_t channels = instrument::kChannels;
  samples_.assign(channels * n, static_cast<uint8_t>(instrument::kZeroLine));
  // Takes whole pairs only: of a 5-byte answer, two pairs are used and the odd byte is ignored.
  // answer[3], channel 2's second sample, goes to samples_[n + 1].
  for (std::size_t i = 0; i < n && channels * (i + 1) <= size; ++i)
    for (std::size_t c = 0; c < channels; ++c) samples_[c * n + i] = static_cast<uint8_t>(answer[channels * i + c]);
  if (FileResult r = writer_.AddBlock(samples_.data(), values); !r) return Failed(r);
  // Counted only once written, as AddEventAt uses it as the upper limit.
  ++runBlocks_;
  return {};
}

FileResult RawRecorder::Sync() {
  if (!Writing() || !writer_.IsOpen()) return {};
  if (FileResult r = writer_.Sync(); !r) return Failed(r);
  return {};
}

FileResult RawRecorder::EndRun(RawConversion* done) {
  if (!armed_) return {};
  // Cleared first, so a second call, such as the destructor's, does not convert again.
  armed_ = false;
  return Convert(done);
}

FileResult RawRecorder::EndFile(RawConversion* done) {
  if (!armed_) return {};
  const FileResult r = Convert(done);
  // With the path empty, a later EndRun has nothing to convert unless another block has opened a
  // new file.
  journal_.clear();
  if (!r) failed_ = true;  // the journal stays for recover; nothing more this run
  return r;
}

FileResult RawRecorder::Convert(RawConversion* done) {
  // After a failure the writer is closed but its journal may still hold whole blocks, so it is
  // converted as well.
  const bool opened = writer_.IsOpen() || failed_;
  const bool toldBefore = failed_;
  if (!opened || journal_.empty()) return {};
  // The lock is held while the journal turns into the EDF+.
  RawConversion conversion;
  FileResult r = writer_.IsOpen() ? writer_.Sync() : FileResult{};
  // An open writer already holds the lock; after a failure it was released, and the conversion
  // takes its own.
  if (r) r = ConvertRawJournal(journal_, conversion, writer_.IsOpen());
  // Closed only now, so the lock covers the whole conversion.
  writer_.Close();
  if (done) *done = conversion;
  // After a failure already told the journal stays as far as it was written, for recover.
  if (toldBefore) return {};
  return r;
}

}  // namespace velqor
