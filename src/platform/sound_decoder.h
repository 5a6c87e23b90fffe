#pragma once
// Decodes sound files on a thread of its own, one after the other, so that a long
// compressed piece (a tenth of a second to half a second the first time) never holds the
// window's thread. Each result is handed back on the thread of the object given.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <QObject>

#include "platform/sound_file.h"

namespace velqor {

class SoundDecoder {
 public:
  // Reads and decodes one file (false with the reason in *error).
  using Decode = std::function<bool(const std::string& path, DecodedSound* sound, std::string* error)>;
  // The sound, or null with the reason.
  using Done = std::function<void(std::shared_ptr<const DecodedSound> sound, const std::string& error)>;

  explicit SoundDecoder(Decode decode = ReadSoundFile) : decode_(std::move(decode)) {}
  // Waits for the decode under way; the ones still queued are dropped.
  ~SoundDecoder();

  // Queues the file; `done` runs later on `home`'s thread (dropped when `home` is deleted
  // first; `home` outlives the decoder).
  void Start(const std::string& path, QObject* home, Done done);

 private:
  struct Job {
    std::string path;
    QObject* home;
    Done done;
  };
  void Work();

  Decode decode_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stop_ = false;
  std::thread thread_;  // started with the first job
};

}  // namespace velqor
