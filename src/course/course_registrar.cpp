/*
 * Runs jobs one at a time on a worker thread that owns its own CourseRecord. Callers add jobs to a
 * queue under mutex_, the worker takes them in order, and callbacks return to this object's thread
 * through its event loop.
 */
#include "course/course_registrar.h"

#include <QThread>
#include <chrono>
#include <cstdio>
#include <memory>

#include "course/course_record.h"

namespace velqor {

CourseRegistrar::CourseRegistrar(std::filesystem::path root, int registrationWaitMs)
    : root_(std::move(root)), registrationWaitMs_(registrationWaitMs) {
  worker_ = QThread::create([this] { Work(); });
  worker_->start();
}

// Waiting jobs are discarded, but one in progress runs to its end. The wait must come before the
// members go, as the worker still uses the mutex and the queue.
CourseRegistrar::~CourseRegistrar() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_one();
  worker_->wait();
  delete worker_;
}

void CourseRegistrar::Queue(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void CourseRegistrar::Start(std::function<void(const std::string&)> told) {
  Queue({Job::Kind::Start, {}, {}, std::move(told), {}});
}

void CourseRegistrar::Written(const std::filesystem::path& file, const std::optional<TraineeSettings>& used) {
  Queue({Job::Kind::Register, file, used, {}, {}});
}

// A job like the others, so the queue's order alone places it after earlier registrations, failed
// ones included.
void CourseRegistrar::WhenDone(std::function<void()> then) { Queue({Job::Kind::Notify, {}, {}, {}, std::move(then)}); }

// An empty queue is not enough, since the last job leaves it before it runs. A Notify job counts
// as done once posted, so its callback may still be pending.
bool CourseRegistrar::WaitIdle(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  return idle_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return jobs_.empty() && !working_; });
}

void CourseRegistrar::Post(std::function<void()> f) {
  QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void CourseRegistrar::Work() {
  // The worker's own connection: made, used and closed on this thread only.
  std::unique_ptr<CourseRecord> record;
  // The database set aside at the opening is told once, in the start's box or else on
  // standard error; the record stays open, so its message stays set.
  bool setAsideTold = false;
  // The record is kept only after a successful Open, so a later job tries again after a failure.
  // The wait is set each time because starts and registrations use different ones.
  auto open = [&](int waitMs, std::string& error) {
    if (!record) {
      auto r = std::make_unique<CourseRecord>(root_);
      r->Database().SetBusyWait(waitMs);
      if (!r->Open(error)) return false;
      record = std::move(r);
    }
    record->Database().SetBusyWait(waitMs);
    return true;
  };
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The previous job is marked finished under the same lock that tests the queue, so WaitIdle
      // cannot see a state in between.
      if (working_) {
        working_ = false;
        if (jobs_.empty()) idle_.notify_all();
      }
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      working_ = true;
    }
    std::string error;
    switch (job.kind) {
      case Job::Kind::Start: {
        std::string told;
        if (!open(CourseDatabase::kPatientWaitMs, error) || !record->RegisterUnrecorded(error))
          told = "Il registro del percorso degli allievi non si puo' aggiornare:\r" + error;
        else
          told = record->SetAsideMessage();
        // False when the opening or the update failed, so the next successful registration prints
        // a pending message. It must precede the line below, which moves `told` away.
        setAsideTold = record && told == record->SetAsideMessage();
        if (job.told) Post([told = std::move(told), f = std::move(job.told)] { f(told); });
        break;
      }
      case Job::Kind::Register:
        if (open(registrationWaitMs_, error) && record->RegisterFile(job.file, error, job.used)) {
          if (!setAsideTold && !record->SetAsideMessage().empty())
            std::fprintf(stderr, "velqor: %s\n", record->SetAsideMessage().c_str());
          setAsideTold = true;
        } else {
          std::fprintf(stderr, "velqor: the course record did not take %s (the next start adds it): %s\n",
                       job.file.filename().string().c_str(), error.c_str());
        }
        break;
      case Job::Kind::Notify:
        if (job.then) Post(std::move(job.then));
        break;
    }
  }
}

}  // namespace velqor
