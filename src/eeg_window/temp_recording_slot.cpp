#include "eeg_window/temp_recording_slot.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <algorithm>
#include <cctype>
#include <system_error>

#include "eeg_window/egs_recovery.h"

namespace velqor {
namespace fs = std::filesystem;
namespace {

constexpr int kMaxTempRecordings = 99;

QString LockFileName(const fs::path& tempPath) {
  fs::path lock = tempPath;
  lock += ".lock";
  return QFile::decodeName(lock.string().c_str());
}

// The number n of "Tempor<n>.XXX", or 0 for any other name.
int TempRecordingNumber(const std::string& name) {
  const std::string prefix = "Tempor", suffix = ".XXX";
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return 0;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (digits.size() > 4 || digits[0] == '0' || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) return 0;
  return std::stoi(digits);
}

// Takes the lock unless a living program holds it. A lock file that names no program
// (a power cut came between its creation and its contents) is left to a program that
// may be writing it right now, and is taken over once it is a minute old, so that it
// does not hold its file for ever.
bool TryLock(QLockFile& lock) {
  if (lock.tryLock(0)) return true;
  qint64 pid = 0;
  QString host, app;
  if (lock.error() != QLockFile::LockFailedError || lock.getLockInfo(&pid, &host, &app)) return false;
  const QDateTime written = QFileInfo(lock.fileName()).lastModified();
  if (!written.isValid() || written.secsTo(QDateTime::currentDateTime()) < 60) return false;
  return lock.removeStaleLockFile() && lock.tryLock(0);
}

}  // namespace

TempRecordingSlot::TempRecordingSlot(fs::path tempPath) : path_(std::move(tempPath)), lock_(LockFileName(path_)) {
  // A lock is stale only when the program named in it is no longer running: a run
  // records for up to ten minutes, far longer than any age limit would allow.
  lock_.setStaleLockTime(0);
}

std::unique_ptr<TempRecordingSlot> TempRecordingSlot::Hold(const fs::path& tempPath) {
  std::unique_ptr<TempRecordingSlot> slot(new TempRecordingSlot(tempPath));
  if (!TryLock(slot->lock_)) return nullptr;
  return slot;
}

std::optional<TempRecordingSlot::ForeignHolder> TempRecordingSlot::HeldFromAnotherHost(const fs::path& tempPath) {
  QLockFile lock(LockFileName(tempPath));
  ForeignHolder holder;
  if (!lock.getLockInfo(&holder.pid, &holder.host, &holder.app) || holder.host.isEmpty() ||
      holder.host == QSysInfo::machineHostName())
    return std::nullopt;
  holder.since = QFileInfo(lock.fileName()).lastModified();
  return holder;
}

std::unique_ptr<TempRecordingSlot> TempRecordingSlot::Take(const fs::path& dataFolder, std::string& error) {
  for (int n = 1; n <= kMaxTempRecordings; ++n) {
    const fs::path temp = dataFolder / TempRecordingName(n);
    std::unique_ptr<TempRecordingSlot> slot(new TempRecordingSlot(temp));
    if (!TryLock(slot->lock_)) {
      if (slot->lock_.error() == QLockFile::LockFailedError) continue;  // a living program records into it
      error = "cannot create the lock file " + LockFileName(temp).toStdString();
      return nullptr;
    }
    // A run cut off in another suite waits there for its user's next start.
    CutRun cut;
    if (FindCutRun(temp, cut)) continue;
    return slot;
  }
  error = "every temporary recording file up to " + TempRecordingName(kMaxTempRecordings) + " is in use";
  return nullptr;
}

std::string TempRecordingName(int n) { return "Tempor" + std::to_string(n) + ".XXX"; }

std::vector<fs::path> TempRecordingFiles(const fs::path& dataFolder) {
  std::vector<std::pair<int, fs::path>> numbered;
  std::error_code ec;
  for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec))
    if (const int n = TempRecordingNumber(it->path().filename().string()); n > 0) numbered.emplace_back(n, it->path());
  std::sort(numbered.begin(), numbered.end());
  std::vector<fs::path> files;
  for (auto& [n, path] : numbered) files.push_back(std::move(path));
  return files;
}

}  // namespace velqor
