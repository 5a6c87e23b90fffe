#pragma once
// The playback control of the feedback window: a file name, then a command word
// ("Open", "Play", "Pause", "Stop", "Close", "Prev"). Commands return at once; the end of
// a playback is reported through the completion notification with code 1 (successful).
// A missing file or a failing device leaves the control silent, never stops the caller:
// the failure is kept in LastError() and told once through onError.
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
  // What the last failing command or playback could not do (empty when nothing failed
  // since the last "Open").
  virtual std::string LastError() const = 0;
  // The loudness of the suite's own output, 0 to 100 %.
  virtual void SetVolume(int percent) = 0;

  // The completion notification, with its code.
  std::function<void(int code)> onDone;
  // A command or a playback failed: the text names the file or the missing output.
  std::function<void(const std::string& text)> onError;

 protected:
  void Notify(int code) {
    if (onDone) onDone(code);
  }
  void Fail(const std::string& text) {
    if (onError) onError(text);
  }
};

// Plays wave files, or the wave tracks of a folder (an audio disc as the system shows
// it, or a folder chosen by the user) one after the other, through the suite's own
// audio output. The output keeps running between sounds that follow each other, so
// one sound starts where the last ends without a gap; a paused sound resumes where it
// stopped.
class MediaSoundDevice : public SoundDevice {
 public:
  MediaSoundDevice();
  ~MediaSoundDevice() override;
  void SetFileName(const std::string& path) override { fileName_ = path; }
  std::string FileName() const override { return fileName_; }
  void Command(const std::string& word) override;
  std::string LastError() const override { return error_; }
  void SetVolume(int percent) override;
  // The file (or folder) open at the moment (empty when closed).
  std::string OpenFile() const { return openFile_; }

 private:
  void Open();
  void Play();
  void ReportError(const std::string& text);
  struct Output;
  std::unique_ptr<Output> output_;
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
  int volume = 100;

  void SetFileName(const std::string& path) override { fileName_ = path; }
  std::string FileName() const override { return fileName_; }
  void Command(const std::string& word) override { log.push_back({fileName_, word}); }
  std::string LastError() const override { return {}; }
  void SetVolume(int percent) override { volume = percent; }
  // The device reports a completed command.
  void EmitDone(int code = kSoundNotifySuccessful) { Notify(code); }
  // The device reports a failure.
  void EmitError(const std::string& text) { Fail(text); }

 private:
  std::string fileName_;
};

}  // namespace velqor
