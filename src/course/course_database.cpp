/*
 * Opens, checks, creates, replaces and backs up the SQLite file of the course record. Open holds a
 * lock file while it connects and runs Check, whose verdict sends an empty file to MakeSchema and
 * an unfit one to SetAsideAndRemake. That one renames the file, tries the backup that KeepBackup
 * made earlier, and ends in MakeSchema as well. needsFilling_ and setAside_ carry the outcome to
 * the caller, so they are to be read after Open has returned.
 */
#include "course/course_database.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDriver>
#include <QSqlDriverPlugin>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <system_error>

#include "common/file_io.h"
#include "platform/qt_plugin_folder.h"

namespace velqor {
namespace {

namespace fs = std::filesystem;

constexpr int kApplicationId = 0x56514352;  // marks the file as the suite's course record
// Check accepts this number alone. Once it is raised, Open sets records with the old number aside,
// and a backup with the old number fails the check too.
constexpr int kSchemaVersion = 1;

const char* const kSchema[] = {
    "CREATE TABLE trainees (id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE, name TEXT NOT NULL)",
    "CREATE TABLE sessions (id INTEGER PRIMARY KEY, trainee_id INTEGER NOT NULL REFERENCES trainees(id),"
    " kind TEXT NOT NULL, file TEXT NOT NULL UNIQUE COLLATE NOCASE, start TEXT NOT NULL, duration REAL NOT NULL,"
    " protocol TEXT, f1 REAL, f2 REAL, threshold_mode TEXT, notes TEXT NOT NULL,"
    " file_size INTEGER NOT NULL, file_time INTEGER NOT NULL)",
    "CREATE TABLE pages (session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,"
    " page INTEGER NOT NULL, blocks INTEGER NOT NULL, mean REAL, rewarded REAL, protocol TEXT,"
    " f1 REAL, f2 REAL, threshold REAL, PRIMARY KEY (session_id, page))",
    // What lives in the record alone: the concerns a trainee rates and the ratings, by
    // session file so that a rebuild of the sessions keeps them.
    "CREATE TABLE concerns (id INTEGER PRIMARY KEY, trainee_id INTEGER NOT NULL REFERENCES trainees(id),"
    " position INTEGER NOT NULL, name TEXT NOT NULL)",
    "CREATE TABLE ratings (file TEXT NOT NULL COLLATE NOCASE, concern_id INTEGER NOT NULL REFERENCES concerns(id),"
    " value INTEGER NOT NULL CHECK (value BETWEEN 0 AND 10), PRIMARY KEY (file, concern_id))",
    "CREATE TABLE trainee_settings (trainee_id INTEGER PRIMARY KEY REFERENCES trainees(id),"
    " start TEXT NOT NULL, protocol TEXT, f1 REAL, f2 REAL, threshold REAL, threshold_mode TEXT, sound TEXT)",
};

// Qt keeps connections by name, and adding one under a name in use replaces the first, so each
// object gets its own number.
QString ConnectionName() {
  static std::atomic<int> next{0};
  return QStringLiteral("velqor-course-%1").arg(++next);
}

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

fs::path WithSuffix(const fs::path& p, const std::string& suffix) { return p.parent_path() / (p.filename().string() + suffix); }

// The database's own companions, which go with it wherever it goes.
const char* const kCompanions[] = {"-wal", "-shm"};

}  // namespace

CourseDatabase::CourseDatabase(fs::path file) : file_(std::move(file)), connection_(ConnectionName()) {}

CourseDatabase::~CourseDatabase() { Disconnect(); }

fs::path CourseDatabase::BackupPath() const { return WithSuffix(file_, ".bak"); }

bool CourseDatabase::Exec(const QString& sql, std::string& error) {
  QSqlQuery q(db_);
  if (q.exec(sql)) return true;
  error = q.lastError().text().toStdString();
  return false;
}

void CourseDatabase::Rollback() {
  // The failure that led here is the one to report, so an error of the rollback itself is dropped.
  std::string ignored;
  Exec("ROLLBACK", ignored);
}

bool CourseDatabase::Connect(std::string& error) {
  if (QSqlDatabase::isDriverAvailable("QSQLITE")) {
    db_ = QSqlDatabase::addDatabase("QSQLITE", connection_);
  } else if (auto* plugin = qobject_cast<QSqlDriverPlugin*>(PluginBesideProgram("qsqlite.dll"))) {
    // Installed flat, the driver is beside the program rather than in sqldrivers.
    if (QSqlDriver* driver = plugin->create("QSQLITE")) db_ = QSqlDatabase::addDatabase(driver, connection_);
  }
  if (!db_.isValid()) {
    error = "the SQLite driver of Qt SQL is missing (Debian: libqt6sql6-sqlite)";
    return false;
  }
  db_.setDatabaseName(Q(file_));
  db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyMs_));
  if (!db_.open()) {
    error = db_.lastError().text().toStdString();
    return false;
  }
  return true;
}

void CourseDatabase::SetBusyWait(int milliseconds) {
  busyMs_ = milliseconds;
  if (!db_.isOpen()) return;
  std::string ignored;
  Exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(milliseconds), ignored);
}

void CourseDatabase::Disconnect() {
  if (db_.isValid()) db_.close();
  // db_ must let go of the connection first, since Qt expects no handle in use when removeDatabase
  // is called.
  db_ = QSqlDatabase();
  if (QSqlDatabase::contains(connection_)) QSqlDatabase::removeDatabase(connection_);
}

// Returns the reason as a piece of an Italian sentence, which SetAsideAndRemake puts after the
// file's name.
std::string CourseDatabase::Check(bool& empty) {
  QSqlQuery q(db_);
  if (!q.exec("PRAGMA application_id") || !q.next()) return "non e' un database leggibile";
  const int id = q.value(0).toInt();
  if (!q.exec("SELECT count(*) FROM sqlite_master") || !q.next()) return "non e' un database leggibile";
  empty = q.value(0).toInt() == 0;
  // SQLite makes a missing file on opening, so no tables and an id of 0 mean a new record. Tables
  // with an id of 0 fail the next test.
  if (empty && id == 0) return {};
  if (id != kApplicationId) return "non e' un registro del percorso di Velquor";
  if (!q.exec("PRAGMA user_version") || !q.next() || q.value(0).toInt() != kSchemaVersion)
    return "e' di un'altra versione del registro";
  if (!q.exec("PRAGMA quick_check") || !q.next() || q.value(0).toString() != "ok") return "e' danneggiato";
  return {};
}

bool CourseDatabase::MakeSchema(std::string& error) {
  // These come before Begin: SQLite cannot switch to WAL inside a transaction and ignores
  // foreign_keys there.
  if (!Exec("PRAGMA journal_mode=WAL", error) || !Exec("PRAGMA synchronous=FULL", error) ||
      !Exec("PRAGMA foreign_keys=ON", error) || !Begin(error))
    return false;
  // Looked at again inside the transaction: another suite may have made it meanwhile.
  QSqlQuery q(db_);
  if (!q.exec("SELECT count(*) FROM sqlite_master") || !q.next()) {
    error = q.lastError().text().toStdString();
    Rollback();
    return false;
  }
  if (q.value(0).toInt() == 0) {
    for (const char* sql : kSchema)
      if (!Exec(sql, error)) {
        Rollback();
        return false;
      }
    // Both numbers are stored in the file and commit together with the tables, so another suite
    // does not see tables without their marks.
    if (!Exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId), error) ||
        !Exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion), error)) {
      Rollback();
      return false;
    }
    needsFilling_ = true;
  }
  return Commit(error);
}

bool CourseDatabase::SetAsideAndRemake(const std::string& why, std::string& error) {
  Disconnect();
  const std::string stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
  fs::path aside = WithSuffix(file_, ".guasto-" + stamp);
  for (int n = 2; fs::exists(aside); ++n) aside = WithSuffix(file_, ".guasto-" + stamp + "-" + std::to_string(n));
  std::error_code ec;
  fs::rename(file_, aside, ec);
  if (ec) {
    error = "cannot set " + file_.string() + " aside: " + ec.message();
    return false;
  }
  // A log left behind would lie beside the new database under its name, where SQLite could take it
  // for its own; moved along, it still matches the file set aside.
  for (const char* c : kCompanions) {
    std::error_code ignored;
    if (fs::exists(WithSuffix(file_, c))) fs::rename(WithSuffix(file_, c), WithSuffix(aside, c), ignored);
  }
  std::string what = "Il registro del percorso " + file_.filename().string() + " " + why +
                     ": e' stato messo da parte come " + aside.filename().string() +
                     " e ricostruito dai file di DATAFILE.";

  // The last backup copy, when it is sound, gives back the concerns and ratings it held.
  bool restored = false;
  const fs::path backup = BackupPath();
  if (fs::exists(backup)) {
    fs::copy_file(backup, file_, ec);
    if (!ec && Connect(error)) {
      bool empty = false;
      restored = Check(empty).empty() && !empty;
      if (!restored) Disconnect();
    }
    if (!restored) fs::remove(file_, ec);
  }
  if (restored) {
    const QDateTime when = QFileInfo(Q(backup)).lastModified();
    what += " Le valutazioni e i disturbi sono stati ripresi dalla copia del " +
            when.toString("dd/MM/yyyy HH:mm").toStdString() + ": quelli inseriti dopo non si sono potuti recuperare.";
    // MakeSchema sets this only when it creates the tables, and a restored copy already has them.
    needsFilling_ = true;
  } else {
    what += " Non si sono potuti recuperare le valutazioni e i nomi dei disturbi.";
    if (!Connect(error)) return false;
  }
  setAside_ = what;
  return MakeSchema(error);
}

bool CourseDatabase::Open(std::string& error) {
  // One suite at a time looks at the file and, when it must, sets it aside.
  QLockFile lock(Q(WithSuffix(file_, ".lock")));
  // With 0, age alone does not make the lock stale, so a slow rebuild keeps it. It is released
  // when Open returns.
  lock.setStaleLockTime(0);
  if (!lock.tryLock(busyMs_)) {
    error = "cannot lock " + file_.string() + ".lock";
    return false;
  }
  if (!Connect(error)) {
    if (!fs::exists(file_)) return false;
    return SetAsideAndRemake("non si apre (" + error + ")", error);
  }
  bool empty = false;
  if (const std::string why = Check(empty); !why.empty()) return SetAsideAndRemake(why, error);
  if (empty) return MakeSchema(error);
  // Both settings belong to the connection and are lost on closing, whereas WAL mode is stored in
  // the file. Without foreign_keys the cascade from sessions to pages would not run.
  return Exec("PRAGMA synchronous=FULL", error) && Exec("PRAGMA foreign_keys=ON", error);
}

// VACUUM cannot run inside a transaction, so call this after Commit. The copy is built under
// another name, so a failed VACUUM leaves the previous backup in place.
bool CourseDatabase::KeepBackup(std::string& error) {
  const fs::path backup = BackupPath();
  const fs::path fresh = WithSuffix(backup, ".new");
  std::error_code ec;
  // VACUUM INTO refuses a target that already holds data, such as a copy left half made.
  fs::remove(fresh, ec);
  QString target = Q(fresh);
  target.replace("'", "''");
  if (!Exec("VACUUM INTO '" + target + "'", error)) return false;
  // On the disk before it takes the old copy's place.
  SyncFile(fresh);
  fs::rename(fresh, backup, ec);
  if (ec) {
    error = "cannot replace " + backup.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace velqor
