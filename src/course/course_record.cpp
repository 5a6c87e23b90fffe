/*
 * Keeps the sessions of the data folder, with their trainees, pages, concerns and ratings, in an
 * SQL database. Session files are parsed into CourseSession values, and these reach the tables
 * through RegisterInTransaction, whether one file is registered or the whole folder is scanned;
 * the reading methods turn rows back into the same structures. Open has to succeed before the rest
 * is used, and it fills a new database from the files itself. Writes that span several statements
 * run between Begin and Commit of db_, and a failing write rolls its transaction back.
 */
#include "course/course_record.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <map>
#include <set>

#include "common/subject_name.h"
#include "course/session_reading.h"

namespace velqor {
namespace {

namespace fs = std::filesystem;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// An absent value becomes an invalid QVariant, which binds as NULL. The branch is "if constexpr"
// because QVariant cannot be built from a std::string, so the else branch must not be compiled for
// text.
template <typename T>
QVariant Or(const std::optional<T>& v) {
  if (!v) return QVariant();
  if constexpr (std::is_same_v<T, std::string>) return Q(*v);
  else return QVariant(*v);
}

std::optional<double> OptionalDouble(const QVariant& v) {
  if (v.isNull()) return {};
  return v.toDouble();
}

std::optional<std::string> OptionalText(const QVariant& v) {
  if (v.isNull()) return {};
  return v.toString().toStdString();
}

// Runs the prepared query; false with its error.
bool Run(QSqlQuery& q, std::string& error) {
  if (q.exec()) return true;
  error = q.lastError().text().toStdString();
  return false;
}

// Starts are "YYYY-MM-DDTHH:MM:SS" text, so comparing them as strings puts them in order of time.
// The file name settles equal starts, which keeps the order the same from run to run.
bool ByStart(const CourseSession& a, const CourseSession& b) {
  return a.start != b.start ? a.start < b.start : a.file < b.file;
}

}  // namespace

CourseRecord::CourseRecord(const fs::path& root)
    : dataFolder_(root / "DATAFILE"), db_(root / kCourseDatabaseName) {}

// A failed first fill makes the opening fail too, so a caller does not go on with a record that
// could not be filled.
bool CourseRecord::Open(std::string& error) {
  if (!db_.Open(error)) return false;
  return !db_.NeedsFilling() || Rebuild(error);
}

// Spellings that SubjectKey maps to one key share one trainee. The id is looked up by key even
// after an insert, because an ignored insert creates no row and so has no id of its own to give. 0
// stands for failure.
qint64 CourseRecord::TraineeId(const std::string& name, bool make, std::string& error) {
  const QString key = Q(SubjectKey(name));
  QSqlQuery q(db_.Db());
  if (make) {
    // The first spelling met stays the trainee's name.
    q.prepare("INSERT OR IGNORE INTO trainees (key, name) VALUES (?, ?)");
    q.addBindValue(key);
    q.addBindValue(Q(SubjectNameUtf8(name)));
    if (!Run(q, error)) return 0;
  }
  q.prepare("SELECT id FROM trainees WHERE key = ?");
  q.addBindValue(key);
  if (!Run(q, error)) return 0;
  // Reached for an unknown key when `make` is false; the error then quotes the name as the caller
  // gave it.
  if (!q.next()) {
    error = "no trainee \"" + name + "\"";
    return 0;
  }
  return q.value(0).toLongLong();
}

// Has to run inside a transaction the caller opened: it deletes the old row before it inserts the
// new one, and a failure in between is undone only by the caller's rollback.
bool CourseRecord::RegisterInTransaction(const CourseSession& s, std::string& error) {
  const qint64 trainee = TraineeId(s.trainee, true, error);
  if (trainee == 0) return false;
  QSqlQuery q(db_.Db());
  // The file does not keep the threshold's mode: a session read again from its file (grown
  // by a page the window did not register, at the next start) keeps what the window said.
  QVariant thresholdMode = Or(s.thresholdMode);
  // This lookup must come before the DELETE below, which removes the row that holds the mode. A
  // mode given by the caller wins over the stored one.
  if (!s.thresholdMode) {
    q.prepare("SELECT threshold_mode FROM sessions WHERE file = ?");
    q.addBindValue(Q(s.file));
    if (!Run(q, error)) return false;
    if (q.next()) thresholdMode = q.value(0);
  }
  // Replacing is delete and insert, so a session registered again gets a new id. Ratings name the
  // file and not this id.
  q.prepare("DELETE FROM sessions WHERE file = ?");
  q.addBindValue(Q(s.file));
  if (!Run(q, error)) return false;
  q.prepare(
      "INSERT INTO sessions (trainee_id, kind, file, start, duration, protocol, f1, f2, threshold_mode, notes,"
      " file_size, file_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // The placeholders are positional: these twelve values must stay in the order of the column list
  // above.
  for (const QVariant& v : {QVariant(trainee), QVariant(SessionKindName(s.kind)), QVariant(Q(s.file)),
                            QVariant(Q(s.start)), QVariant(s.durationSeconds), Or(s.protocol), Or(s.f1), Or(s.f2),
                            thresholdMode, QVariant(Q(s.notes)), QVariant(qint64(s.fileSize)),
                            QVariant(qint64(s.fileTime))})
    q.addBindValue(v);
  if (!Run(q, error)) return false;
  const qint64 session = q.lastInsertId().toLongLong();
  // Prepared once and run for each page; after an exec, addBindValue starts again at the first
  // placeholder. Pages are numbered from 1, so index 0 is stored as page 1.
  q.prepare("INSERT INTO pages (session_id, page, blocks, mean, rewarded, protocol, f1, f2, threshold)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (size_t i = 0; i < s.pages.size(); ++i) {
    const CoursePage& p = s.pages[i];
    for (const QVariant& v : {QVariant(session), QVariant(int(i + 1)), QVariant(p.blocks), Or(p.mean), Or(p.rewarded),
                              Or(p.protocol), Or(p.f1), Or(p.f2), Or(p.threshold)})
      q.addBindValue(v);
    if (!Run(q, error)) return false;
  }
  // Other kinds leave the settings alone. The test for no pages also protects the back() below,
  // which is undefined on an empty vector.
  if (s.kind != SessionKind::Feedback || s.pages.empty()) return true;
  // The trainee's settings follow their latest feedback session.
  const CoursePage& last = s.pages.back();
  // One row per trainee, overwritten only by a session that starts at the same time or later. If
  // the row comes from a session of 11:00, registering one of 09:30 that day changes nothing,
  // while the 11:00 session read again with more pages updates it. A NULL mode or sound keeps the
  // stored one through coalesce; the other columns are replaced even by NULL.
  q.prepare(
      "INSERT INTO trainee_settings (trainee_id, start, protocol, f1, f2, threshold, threshold_mode, sound)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (trainee_id) DO UPDATE SET start = excluded.start,"
      " protocol = excluded.protocol, f1 = excluded.f1, f2 = excluded.f2, threshold = excluded.threshold,"
      " threshold_mode = coalesce(excluded.threshold_mode, threshold_mode), sound = coalesce(excluded.sound, sound)"
      " WHERE excluded.start >= start");
  for (const QVariant& v : {QVariant(trainee), QVariant(Q(s.start)), Or(last.protocol), Or(last.f1), Or(last.f2),
                            Or(last.threshold), Or(s.thresholdMode), Or(s.sound)})
    q.addBindValue(v);
  return Run(q, error);
}

// The single session in its own transaction: the old row, the new row, its pages and the settings
// change together or not at all.
bool CourseRecord::Register(const CourseSession& session, std::string& error) {
  if (!db_.Begin(error)) return false;
  if (!RegisterInTransaction(session, error)) {
    db_.Rollback();
    return false;
  }
  return db_.Commit(error);
}

// Nothing is written when the file cannot be read. `used` is copied in after the reading and
// replaces both fields, even with an absent value; the sound goes only to the trainee's settings,
// as the sessions table has no column for it.
bool CourseRecord::RegisterFile(const fs::path& file, std::string& error, const std::optional<TraineeSettings>& used) {
  CourseSession s;
  std::string why;
  if (!ReadCourseSession(file, s, why)) {
    error = file.filename().string() + ": " + why;
    return false;
  }
  if (used) {
    s.thresholdMode = used->thresholdMode;
    s.sound = used->sound;
  }
  return Register(s, error);
}

// With `all` the map of known files stays empty, so each session that can be read is returned.
// Otherwise a session is left out when its file is recorded with the same size and time.
std::vector<CourseSession> CourseRecord::ReadChanged(bool all, std::string& error) {
  std::map<std::string, std::pair<qint64, qint64>> known;  // file -> size, time
  if (!all) {
    QSqlQuery q(db_.Db());
    if (!q.exec("SELECT file, file_size, file_time FROM sessions")) error = q.lastError().text().toStdString();
    while (q.next())
      known[q.value(0).toString().toStdString()] = {q.value(1).toLongLong(), q.value(2).toLongLong()};
  }
  std::vector<CourseSession> sessions;
  std::error_code ec;
  // With the error code passed, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const fs::directory_entry& e : fs::directory_iterator(dataFolder_, ec)) {
    if (!SessionKindOfFile(e.path()) || !e.is_regular_file(ec)) continue;
    CourseSession s;
    std::string why;
    if (!ReadCourseSession(e.path(), s, why)) continue;  // no whole page yet: nothing to register
    const auto k = known.find(s.file);
    // Both numbers must match. A file recorded with size 2048 that has grown to 4096 is returned,
    // and so is one of equal size with another time.
    if (k != known.end() && k->second == std::pair<qint64, qint64>(s.fileSize, s.fileTime)) continue;
    sessions.push_back(std::move(s));
  }
  return sessions;
}

// One transaction for the whole list: if the last session fails, the earlier ones are undone as
// well. The vector is taken by value because it is sorted here.
bool CourseRecord::RegisterAll(std::vector<CourseSession> sessions, bool dropMissing, std::string& error) {
  // In order of start: a trainee's name is the spelling of their first session.
  std::sort(sessions.begin(), sessions.end(), ByStart);
  if (!db_.Begin(error)) return false;
  for (const CourseSession& s : sessions)
    if (!RegisterInTransaction(s, error)) {
      db_.Rollback();
      return false;
    }
  if (dropMissing) {
    QSqlQuery q(db_.Db());
    // The names are gathered before anything is deleted, because preparing the DELETE on the same
    // query object would end the SELECT still being read.
    std::vector<QString> gone;
    if (q.exec("SELECT file FROM sessions"))
      while (q.next())
        if (!fs::exists(dataFolder_ / q.value(0).toString().toStdString())) gone.push_back(q.value(0).toString());
    for (const QString& file : gone) {
      q.prepare("DELETE FROM sessions WHERE file = ?");
      q.addBindValue(file);
      if (!Run(q, error)) {
        db_.Rollback();
        return false;
      }
    }
  }
  return db_.Commit(error);
}

// `registered` receives the number of sessions found new or changed, set before the list is moved
// away and before the writing, so it is filled in even when the writing fails. Dropped sessions
// are not counted.
bool CourseRecord::RegisterUnrecorded(std::string& error, int* registered) {
  std::vector<CourseSession> changed = ReadChanged(false, error);
  if (registered) *registered = static_cast<int>(changed.size());
  return RegisterAll(std::move(changed), true, error);
}

// The files are read before the tables are emptied. The emptying is committed on its own, since
// RegisterAll begins its own transaction. Settings with a sound are kept because the sound comes
// from the window; registering the sessions then refreshes their other columns.
bool CourseRecord::Rebuild(std::string& error) {
  std::vector<CourseSession> sessions = ReadChanged(true, error);
  if (!db_.Begin(error)) return false;
  if (!db_.Exec("DELETE FROM pages", error) || !db_.Exec("DELETE FROM sessions", error) ||
      !db_.Exec("DELETE FROM trainee_settings WHERE sound IS NULL", error)) {
    db_.Rollback();
    return false;
  }
  if (!db_.Commit(error)) return false;
  return RegisterAll(std::move(sessions), false, error);
}

// Two queries instead of one wide join: the first builds the sessions in order of start, the
// second hands out their pages. `sound` stays unset, as it is kept per trainee.
std::vector<CourseSession> CourseRecord::Sessions(std::string& error) {
  std::vector<CourseSession> sessions;
  std::map<qint64, size_t> indexOf;
  QSqlQuery q(db_.Db());
  if (!q.exec("SELECT s.id, t.name, s.kind, s.file, s.start, s.duration, s.protocol, s.f1, s.f2, s.threshold_mode,"
              " s.notes, s.file_size, s.file_time FROM sessions s JOIN trainees t ON t.id = s.trainee_id"
              " ORDER BY s.start, s.file")) {
    error = q.lastError().text().toStdString();
    return {};
  }
  while (q.next()) {
    CourseSession s;
    s.trainee = q.value(1).toString().toStdString();
    // A kind name that is not known reads as Analysis, so the session is still listed.
    s.kind = SessionKindOfName(q.value(2).toString().toStdString()).value_or(SessionKind::Analysis);
    s.file = q.value(3).toString().toStdString();
    s.start = q.value(4).toString().toStdString();
    s.durationSeconds = q.value(5).toDouble();
    s.protocol = OptionalText(q.value(6));
    s.f1 = OptionalDouble(q.value(7));
    s.f2 = OptionalDouble(q.value(8));
    s.thresholdMode = OptionalText(q.value(9));
    s.notes = q.value(10).toString().toStdString();
    s.fileSize = q.value(11).toLongLong();
    s.fileTime = q.value(12).toLongLong();
    // Pages arrive by session id while the vector is ordered by start, so the map leads from id to
    // index. Indexes stay valid as the vector grows, where pointers would not.
    indexOf[q.value(0).toLongLong()] = sessions.size();
    sessions.push_back(std::move(s));
  }
  // The page number is not returned; ordering by it is what makes push_back restore the page
  // order.
  if (!q.exec("SELECT session_id, blocks, mean, rewarded, protocol, f1, f2, threshold FROM pages"
              " ORDER BY session_id, page")) {
    error = q.lastError().text().toStdString();
    return {};
  }
  while (q.next()) {
    const auto at = indexOf.find(q.value(0).toLongLong());
    if (at == indexOf.end()) continue;
    CoursePage p;
    p.blocks = q.value(1).toInt();
    p.mean = OptionalDouble(q.value(2));
    p.rewarded = OptionalDouble(q.value(3));
    p.protocol = OptionalText(q.value(4));
    p.f1 = OptionalDouble(q.value(5));
    p.f2 = OptionalDouble(q.value(6));
    p.threshold = OptionalDouble(q.value(7));
    sessions[at->second].pages.push_back(p);
  }
  return sessions;
}

// An unknown trainee and a failed query both give no value; only the failed query writes to
// `error`.
std::optional<TraineeSettings> CourseRecord::LastSettings(const std::string& trainee, std::string& error) {
  QSqlQuery q(db_.Db());
  q.prepare("SELECT s.start, s.protocol, s.f1, s.f2, s.threshold, s.threshold_mode, s.sound FROM trainee_settings s"
            " JOIN trainees t ON t.id = s.trainee_id WHERE t.key = ?");
  q.addBindValue(Q(SubjectKey(trainee)));
  if (!Run(q, error) || !q.next()) return {};
  TraineeSettings t;
  t.start = q.value(0).toString().toStdString();
  t.protocol = OptionalText(q.value(1));
  t.f1 = OptionalDouble(q.value(2));
  t.f2 = OptionalDouble(q.value(3));
  t.threshold = OptionalDouble(q.value(4));
  t.thresholdMode = OptionalText(q.value(5));
  t.sound = OptionalText(q.value(6));
  return t;
}

// Makes the stored list equal to `names`, in that order. With "sleep" and "focus" stored and
// "focus", "calm" given, "sleep" goes with its ratings, "focus" keeps its id and moves to position
// 1, and "calm" is added at 2. The trainee is created when new, so concerns can come before a
// first session.
bool CourseRecord::SetConcerns(const std::string& trainee, const std::vector<std::string>& names,
                               std::string& error) {
  if (!db_.Begin(error)) return false;
  const qint64 id = TraineeId(trainee, true, error);
  // `ok` carries the first failure through the steps below: later statements are not run, and the
  // single rollback at the end covers them all.
  bool ok = id != 0;
  QSqlQuery q(db_.Db());
  // A concern kept keeps its ratings; one no longer named goes with them.
  std::set<std::string> wanted(names.begin(), names.end());
  std::map<std::string, qint64> existing;
  q.prepare("SELECT id, name FROM concerns WHERE trainee_id = ?");
  q.addBindValue(id);
  ok = ok && Run(q, error);
  while (ok && q.next()) existing[q.value(1).toString().toStdString()] = q.value(0).toLongLong();
  for (const auto& [name, concern] : existing) {
    if (!ok || wanted.count(name)) continue;
    // Ratings are found by the concern's id, so they are deleted before the concern itself.
    q.prepare("DELETE FROM ratings WHERE concern_id = ?");
    q.addBindValue(concern);
    ok = Run(q, error);
    q.prepare("DELETE FROM concerns WHERE id = ?");
    q.addBindValue(concern);
    ok = ok && Run(q, error);
  }
  for (size_t i = 0; ok && i < names.size(); ++i) {
    const auto e = existing.find(names[i]);
    if (e != existing.end()) {
      q.prepare("UPDATE concerns SET position = ? WHERE id = ?");
      q.addBindValue(int(i + 1));
      q.addBindValue(e->second);
    } else {
      q.prepare("INSERT INTO concerns (trainee_id, position, name) VALUES (?, ?, ?)");
      q.addBindValue(id);
      q.addBindValue(int(i + 1));
      q.addBindValue(Q(names[i]));
    }
    ok = Run(q, error);
  }
  if (!ok) {
    db_.Rollback();
    return false;
  }
  // The backup comes after the commit. False from KeepBackup therefore means that the concerns are
  // stored and only the copy failed.
  return db_.Commit(error) && db_.KeepBackup(error);
}

std::vector<std::string> CourseRecord::Concerns(const std::string& trainee, std::string& error) {
  QSqlQuery q(db_.Db());
  q.prepare("SELECT c.name FROM concerns c JOIN trainees t ON t.id = c.trainee_id WHERE t.key = ? ORDER BY c.position");
  q.addBindValue(Q(SubjectKey(trainee)));
  std::vector<std::string> names;
  if (!Run(q, error)) return names;
  while (q.next()) names.push_back(q.value(0).toString().toStdString());
  return names;
}

bool CourseRecord::SetRating(const std::string& file, const std::string& concern, int value, std::string& error) {
  if (value < 0 || value > 10) {
    error = "a rating goes from 0 to 10";
    return false;
  }
  QSqlQuery q(db_.Db());
  // The row to insert comes from a SELECT that pairs the session with its own trainee's concerns,
  // so another trainee's concern cannot be rated. SQLite needs a WHERE in such a SELECT, or it may
  // take ON CONFLICT for a join condition.
  q.prepare("INSERT INTO ratings (file, concern_id, value) SELECT s.file, c.id, ? FROM sessions s"
            " JOIN concerns c ON c.trainee_id = s.trainee_id WHERE s.file = ? AND c.name = ?"
            " ON CONFLICT (file, concern_id) DO UPDATE SET value = excluded.value");
  q.addBindValue(value);
  q.addBindValue(Q(file));
  q.addBindValue(Q(concern));
  if (!Run(q, error)) return false;
  // An unknown file or concern is no SQL error: the SELECT is empty and 0 rows change. A new
  // rating and a replaced one both count as 1.
  if (q.numRowsAffected() != 1) {
    error = "no session " + file + " with the concern \"" + concern + "\"";
    return false;
  }
  return db_.KeepBackup(error);
}

std::string CourseRecord::TraineeOf(const std::string& file, std::string& error) {
  QSqlQuery q(db_.Db());
  q.prepare("SELECT t.name FROM sessions s JOIN trainees t ON t.id = s.trainee_id WHERE s.file = ?");
  q.addBindValue(Q(file));
  if (!Run(q, error) || !q.next()) return {};
  return q.value(0).toString().toStdString();
}

bool CourseRecord::SaveRatings(const std::string& file,
                               const std::vector<std::pair<std::string, std::optional<int>>>& ratings,
                               std::string& error) {
  // The whole list is checked before the transaction begins, so one bad entry leaves the database
  // untouched. An absent value passes; 0 and 10 are both allowed.
  for (const auto& [name, value] : ratings)
    if (name.empty() || (value && (*value < 0 || *value > 10))) {
      error = "a rating goes from 0 to 10, to a named concern";
      return false;
    }
  if (!db_.Begin(error)) return false;
  auto fail = [this] {
    db_.Rollback();
    return false;
  };
  QSqlQuery q(db_.Db());
  q.prepare("SELECT trainee_id FROM sessions WHERE file = ?");
  q.addBindValue(Q(file));
  if (!Run(q, error)) return fail();
  if (!q.next()) {
    error = "no session " + file;
    return fail();
  }
  const qint64 trainee = q.value(0).toLongLong();
  for (const auto& [name, value] : ratings) {
    // A new concern goes after the trainee's others; a known one keeps its place.
    q.prepare("INSERT INTO concerns (trainee_id, position, name) SELECT ?,"
              " (SELECT coalesce(max(position), 0) + 1 FROM concerns WHERE trainee_id = ?), ?"
              " WHERE NOT EXISTS (SELECT 1 FROM concerns WHERE trainee_id = ? AND name = ?)");
    // Trainee and name are bound again for each placeholder that uses them. With highest position
    // 3 the new concern gets 4; with no concerns max is NULL, coalesce makes it 0, and the
    // position is 1.
    for (const QVariant& v : {QVariant(trainee), QVariant(trainee), QVariant(Q(name)), QVariant(trainee),
                              QVariant(Q(name))})
      q.addBindValue(v);
    if (!Run(q, error)) return fail();
    if (value) {
      q.prepare("INSERT INTO ratings (file, concern_id, value) SELECT ?, id, ? FROM concerns"
                " WHERE trainee_id = ? AND name = ? ON CONFLICT (file, concern_id) DO UPDATE SET value = excluded.value");
      q.addBindValue(Q(file));
      q.addBindValue(*value);
    } else {
      // No value means unrated, so an earlier rating is removed; when there is none, zero rows are
      // deleted and that counts as success.
      q.prepare("DELETE FROM ratings WHERE file = ? AND concern_id IN"
                " (SELECT id FROM concerns WHERE trainee_id = ? AND name = ?)");
      q.addBindValue(Q(file));
    }
    // Both statements above end with the trainee and then the name, so these last two bindings
    // serve either one.
    q.addBindValue(trainee);
    q.addBindValue(Q(name));
    if (!Run(q, error)) return fail();
  }
  return db_.Commit(error) && db_.KeepBackup(error);
}

// Concerns left unrated have no row and do not appear. An empty result is also what a failed query
// gives, with `error` filled.
std::vector<std::pair<std::string, int>> CourseRecord::Ratings(const std::string& file, std::string& error) {
  QSqlQuery q(db_.Db());
  q.prepare("SELECT c.name, r.value FROM ratings r JOIN concerns c ON c.id = r.concern_id WHERE r.file = ?"
            " ORDER BY c.position");
  q.addBindValue(Q(file));
  std::vector<std::pair<std::string, int>> out;
  if (!Run(q, error)) return out;
  while (q.next()) out.emplace_back(q.value(0).toString().toStdString(), q.value(1).toInt());
  return out;
}

}  // namespace velqor
