#pragma once
// The course record's database file in the root folder, through Qt SQL's SQLite: opened
// with its checks, WAL and synchronous writes, a busy time-out so that several suites on
// one root wait for each other, and a damaged or foreign file set aside.
#include <QSqlDatabase>
#include <QString>
#include <filesystem>
#include <string>

namespace velqor {

constexpr const char* kCourseDatabaseName = "CORSO.DB";

class CourseDatabase {
 public:
  explicit CourseDatabase(std::filesystem::path file);
  ~CourseDatabase();
  CourseDatabase(const CourseDatabase&) = delete;
  CourseDatabase& operator=(const CourseDatabase&) = delete;

  // Opens the file, or makes it. A file that is no sound course record (damaged, another
  // program's, a newer version's) is renamed aside and a new record made: from the last
  // backup copy when that one is sound, else empty; SetAside() then tells the user.
  bool Open(std::string& error);
  // Empty, or the message for the user: what was set aside, where, and what was lost.
  const std::string& SetAside() const { return setAside_; }
  // True when the record was made anew (empty or from its backup) and must be filled from the files.
  bool NeedsFilling() const { return needsFilling_; }

  // How long a write (and the first look at the file) waits for another suite that holds
  // the record. A suite waits patiently at its start; a window that registers a session in
  // the middle of a run waits briefly, since a run must not wait.
  static constexpr int kPatientWaitMs = 30000;
  void SetBusyWait(int milliseconds);
  int BusyWait() const { return busyMs_; }

  QSqlDatabase& Db() { return db_; }
  // One statement without results; false with the driver's text.
  bool Exec(const QString& sql, std::string& error);
  // A write transaction taken at once (BEGIN IMMEDIATE), waiting for another writer.
  bool Begin(std::string& error) { return Exec("BEGIN IMMEDIATE", error); }
  bool Commit(std::string& error) { return Exec("COMMIT", error); }
  void Rollback();
  // The backup copy beside the file (CORSO.DB.bak), made anew: after each change of what
  // lives in the record alone.
  bool KeepBackup(std::string& error);

  std::filesystem::path BackupPath() const;

 private:
  // Why the open file is no sound record, or empty when it is one (or a new file).
  std::string Check(bool& empty);
  bool Connect(std::string& error);
  void Disconnect();
  bool MakeSchema(std::string& error);
  bool SetAsideAndRemake(const std::string& why, std::string& error);

  std::filesystem::path file_;
  QString connection_;
  QSqlDatabase db_;
  std::string setAside_;
  bool needsFilling_ = false;
  int busyMs_ = kPatientWaitMs;
};

}  // namespace velqor
