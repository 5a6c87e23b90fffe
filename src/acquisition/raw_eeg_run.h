#pragma once
// A feedback or long recording window's raw EEG (edf/raw_recorder.h) with the window's
// one message when the raw file cannot be written: at the first failure of a run the
// raw file stops, the session's own file goes on untouched.
//
//   RawEegRun raw_{services, this};
//   raw_.Arm(setup);  raw_.Event("Recording on");  raw_.Block(session_.LastAnswer(), values);
//   raw_.End();                                     // Stop, the close, the program's end
#include <QByteArray>
#include <QPointer>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "analysis/block_outputs.h"
#include "common/file_io.h"
#include "edf/raw_recorder.h"

class QWidget;

namespace velqor {

struct Services;

// The raw file's value signals for a block's values, each kept to 1/stepsPerUnit in 16
// bits: -32768 to 32767 steps for a value that can go below zero, 0 to 65535 steps for
// one that cannot, 0 or 1 for a flag. The block's place in its page is the file's own.
std::vector<RawValueSignal> RawValueSignals(const BlockOutput& block, int stepsPerUnit);

class RawEegRun {
 public:
  RawEegRun(Services& services, QWidget* window) : services_(services), window_(window) {}

  void Arm(RawRunSetup setup);
  bool Armed() const { return recorder_.Armed(); }
  // The file has its first block (and so a name).
  bool Started() const { return !recorder_.JournalPath().empty(); }
  void Event(const std::string& utf8);
  // An event of the run's block `runBlock` (RunBlocks() when it happened), told later.
  void EventAt(const std::string& utf8, std::size_t runBlock);
  std::size_t RunBlocks() const { return recorder_.RunBlocks(); }
  // A page's start, with its wall-clock time.
  void PageStart(int page);
  // The recording paused: the file so far made, the next block begins a new one.
  void EndFile();
  void Block(const QByteArray& answer, const std::vector<double>& values);
  void Sync();
  // The run's end: the EDF+ written from the journal. A failure at any of the calls is
  // told once for the run; `quiet` (the program's end) tells nothing.
  void End(bool quiet = false);
  const std::filesystem::path& JournalPath() const { return recorder_.JournalPath(); }

  // A run cut short whose journal became an EDF+ file at a window's load: the session
  // file it recorded beside, and the blocks of each page it began ("Page N" events), in
  // order, that the window compares with what reached its session file.
  struct RecoveredRun {
    std::filesystem::path edf;
    std::string sessionFile;
    std::vector<std::pair<int, std::size_t>> pages;  // page number, its blocks in the raw file
  };
  // At a window's load: journals left by a run cut short, of that kind of session file
  // (".FED", ".CYB") and written by no running instance, turned into EDF+ files.
  static std::vector<RecoveredRun> RecoverLeftovers(const std::filesystem::path& dataFolder,
                                                    const std::string& sessionEnding);

 private:
  void Tell(const FileResult& r);

  Services& services_;
  QPointer<QWidget> window_;
  RawRecorder recorder_;
  bool quiet_ = false;
};

}  // namespace velqor
