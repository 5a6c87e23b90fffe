#pragma once
// The playback control of the feedback window: a file name, then a command word
// ("Open", "Play", "Pause", "Stop", "Close", "Prev"). Commands return at once; the end of
// a playback is reported through the completion notification with code 1 (successful).
// A missing file or a failing device leaves the control silent, never stops the caller.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velqor {

constexpr int kSoundNotifySuccessful = 1;

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  virtual void SetFileName(const std::string& path) = 0;
  virtual std::string FileName() const = 0;
  // One of the command words; any other word is ignored.
  virtual void Command(const std::string& word) = 0;
  // What the last command could not do (empty when it did its work).
  virtual std::string LastError() const = 0;

  // The completion notification, with its code.
  std::function<void(int code)> onDone;

 protected:
  void Notify(int code) {
    if (onDone) onDone(code);
  }
};

// Plays WAV files through Qt Multimedia (a QMediaPlayer with its QAudioOutput).
class MediaSoundDevice : public SoundDevice {
 public:
  MediaSoundDevice();
  ~MediaSoundDevice() override;
  void SetFileName(const std::string& path) override { fileName_ = path; }
  std::string FileName() const override { return fileName_; }
  void Command(const std::string& word) override;
  std::string LastError() const override { return error_; }
  // The file open at the moment (empty when closed).
  std::string OpenFile() const { return openFile_; }

 private:
  struct Player;
  std::unique_ptr<Player> player_;
  std::string fileName_, openFile_, error_;
};

// For tests: records every command with the file name set at the time.
class RecordingSoundDevice : public SoundDevice {
 public:
  struct Entry {
    std::string file, word;
    bool operator==(const Entry& o) const { return file == o.file && word == o.word; }
  };
  std::vector<Entry> log;

  void SetFileName(const std::string& path) override { fileName_ = path; }
  std::string FileName() const override { return fileName_; }
  void Command(const std::string& word) override { log.push_back({fileName_, word}); }
  std::string LastError() const override { return {}; }
  // The device reports a completed command.
  void EmitDone(int code = kSoundNotifySuccessful) { Notify(code); }

 private:
  std::string fileName_;
};

}  // namespace velqor
