#pragma once
// The temporary recording files of the data folder: Tempor1.XXX, Tempor2.XXX... Each
// recording run has one of its own, so two suites started on one root never write the
// same file. A program holds its file through a lock file beside it ("Tempor1.XXX.lock")
// from Registra until the run's recording is written; the lock of a program that died
// (a crash, a kill, a power cut) is free again.
#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velqor {

class TempRecordingSlot {
 public:
  // The run's own temporary file, held: the first one that no living program holds and
  // that keeps no cut run still to be offered, so the first suite on a root records into
  // Tempor1.XXX as it always has. Null, with the reason, when none can be held.
  static std::unique_ptr<TempRecordingSlot> Take(const std::filesystem::path& dataFolder, std::string& error);
  // Holds an existing temporary file, to offer what it keeps; null while a living program holds it.
  static std::unique_ptr<TempRecordingSlot> Hold(const std::filesystem::path& tempPath);

  // Who holds a temporary file's lock from another computer (a data folder shared over
  // the network): whether that program still runs cannot be judged from here.
  struct ForeignHolder {
    qint64 pid = 0;
    QString host, app;
    QDateTime since;  // when the lock was written
  };
  static std::optional<ForeignHolder> HeldFromAnotherHost(const std::filesystem::path& tempPath);

  // The lock is released with the slot.
  const std::filesystem::path& Path() const { return path_; }

 private:
  explicit TempRecordingSlot(std::filesystem::path tempPath);
  std::filesystem::path path_;
  QLockFile lock_;
};

// "Tempor<n>.XXX".
std::string TempRecordingName(int n);
// The data folder's temporary recording files, in the order of their numbers.
std::vector<std::filesystem::path> TempRecordingFiles(const std::filesystem::path& dataFolder);

}  // namespace velqor
