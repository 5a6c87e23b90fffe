#pragma once
// The trainees' course record: every session of DATAFILE by trainee, built from the
// session files and rebuildable from them at any time; the concerns and ratings, which
// live here alone; each trainee's last feedback settings.
#include <filesystem>
#include <string>
#include <vector>

#include "course/course_database.h"
#include "course/course_session.h"

namespace velqor {

class CourseRecord {
 public:
  // The record of the root folder: its database file there, its sessions in DATAFILE.
  explicit CourseRecord(const std::filesystem::path& root);

  // Opens the record; a new one, or one made anew after its file was set aside, is
  // filled from the files at once.
  bool Open(std::string& error);
  // Empty, or what the user must be told: the database file that was set aside.
  const std::string& SetAsideMessage() const { return db_.SetAside(); }

  // A session file just written whole, read and registered (again, when it was); `used`:
  // what the window used that the file does not keep (the threshold's mode, the sounds).
  bool RegisterFile(const std::filesystem::path& file, std::string& error,
                    const std::optional<TraineeSettings>& used = std::nullopt);
  // A session as read from its file: it replaces the one of the same file.
  bool Register(const CourseSession& session, std::string& error);
  // Every session file of DATAFILE missing from the record, or changed since it was
  // registered (written while another suite held the record), registered; the sessions
  // whose file is gone dropped. `registered`: how many were.
  bool RegisterUnrecorded(std::string& error, int* registered = nullptr);
  // The sessions made again from the files alone; trainees, concerns and ratings stay.
  bool Rebuild(std::string& error);

  // Every session by start, each with its trainee's name as first typed.
  std::vector<CourseSession> Sessions(std::string& error);
  // The settings of the trainee's last feedback session; none for a name never met.
  std::optional<TraineeSettings> LastSettings(const std::string& trainee, std::string& error);

  // Concerns and ratings: a trainee's concerns (names in order) and a session's 0..10 ratings of them.
  bool SetConcerns(const std::string& trainee, const std::vector<std::string>& names, std::string& error);
  std::vector<std::string> Concerns(const std::string& trainee, std::string& error);
  bool SetRating(const std::string& file, const std::string& concern, int value, std::string& error);
  // The session's ratings as (concern, value), in the concerns' order.
  std::vector<std::pair<std::string, int>> Ratings(const std::string& file, std::string& error);
  // A session's ratings entered at once: each concern named (added to the trainee's when
  // new, after theirs) with its 0..10 value, or none to leave it unrated this time. One
  // transaction, then the backup copy.
  bool SaveRatings(const std::string& file, const std::vector<std::pair<std::string, std::optional<int>>>& ratings,
                   std::string& error);
  // The name (as first typed) of the trainee of the session in `file`; empty when the
  // record holds no such session.
  std::string TraineeOf(const std::string& file, std::string& error);

  CourseDatabase& Database() { return db_; }

 private:
  bool RegisterInTransaction(const CourseSession& session, std::string& error);
  bool RegisterAll(std::vector<CourseSession> sessions, bool dropMissing, std::string& error);
  std::vector<CourseSession> ReadChanged(bool all, std::string& error);
  // The trainee of the name (made when new); 0 on failure.
  qint64 TraineeId(const std::string& name, bool make, std::string& error);

  std::filesystem::path dataFolder_;
  CourseDatabase db_;
};

}  // namespace velqor
