/*
 * Runs queued decodes one at a time on a single worker, started by the first job, and posts each
 * result to its home object's event loop. The mutex guards the queue and the stop flag.
 */
#include "platform/sound_decoder.h"

#include <QMetaObject>

namespace velqor {

SoundDecoder::~SoundDecoder() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  // Joined only after the lock is released: the worker must take the mutex again to see stop_.
  if (thread_.joinable()) thread_.join();
}

void SoundDecoder::Start(const std::string& path, QObject* home, Done done) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({path, home, std::move(done)});
    if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
  }
  wake_.notify_one();
}

void SoundDecoder::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Released during the decode so that Start can queue more without waiting for it.
    lock.unlock();
    auto sound = std::make_shared<DecodedSound>();
    std::string error;
    std::shared_ptr<const DecodedSound> result;
    if (decode_(job.path, sound.get(), &error)) result = std::move(sound);
    // A result posted to an object deleted meanwhile is dropped with it.
    QMetaObject::invokeMethod(
        job.home, [done = std::move(job.done), result, error] { done(result, error); }, Qt::QueuedConnection);
    lock.lock();
  }
}

}  // namespace velqor
