#pragma once
// The suite's registrations in the course record, made by a worker thread with its own
// connection so that reading a session file and writing the record never hold a window:
// at the suite's start the sessions written while it was away (or while another suite
// held the record) are added, and each session file a window has just written whole is
// registered in turn. What a worker has not registered when the suite ends is added at
// the next start.
#include <QObject>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "course/course_session.h"

class QThread;

namespace velqor {

class CourseRegistrar : public QObject {
 public:
  // How long a registration waits for another suite that holds the record; a start waits
  // as long as the database's patient wait.
  static constexpr int kRegistrationWaitMs = 5000;

  explicit CourseRegistrar(std::filesystem::path root, int registrationWaitMs = kRegistrationWaitMs);
  // The registration in progress is finished; those still waiting are left to the next start.
  ~CourseRegistrar() override;

  // Opens the record and adds what is missing. `told` then receives, on this thread, what
  // the user must be told: the database file that was set aside, or why the record cannot
  // be kept; empty when all is well.
  void Start(std::function<void(const std::string& told)> told);
  // A session file just written whole, with what the window used that the file does not
  // keep. A failure is written to standard error and never asked about: the file stays
  // the session, and the next start adds it.
  void Written(const std::filesystem::path& file, const std::optional<TraineeSettings>& used = std::nullopt);
  // `then` runs on this thread once everything asked for so far has been done.
  void WhenDone(std::function<void()> then);
  // Blocks until everything asked for so far has been done, or `ms` have passed: the
  // program's end lets the last page's registration finish. True when all was done.
  bool WaitIdle(int ms);

 private:
  struct Job {
    enum class Kind { Start, Register, Notify } kind;
    std::filesystem::path file;
    std::optional<TraineeSettings> used;
    std::function<void(const std::string&)> told;
    std::function<void()> then;
  };
  void Queue(Job job);
  void Work();
  // On this object's thread, unless it has gone.
  void Post(std::function<void()> f);

  std::filesystem::path root_;
  int registrationWaitMs_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool working_ = false;  // a job taken off the queue is in progress
  bool stopping_ = false;
  QThread* worker_ = nullptr;
};

}  // namespace velqor
