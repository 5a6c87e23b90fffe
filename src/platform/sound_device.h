#pragma once
// The playback control of the feedback window: a file name, then a command word
// ("Open", "Play", "Pause", "Stop", "Close", "Prev"). Commands return at once; the end of
// a playback is reported through the completion notification with code 1 (successful).
// A missing file or a failing device leaves the control silent, never stops the caller:
// the failure is kept in LastError() and told once through onError.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velqor {

struct DecodedSound;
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
  // The system's audio output to play on, by its name (empty: the default). A change
  // takes effect at once, also while a sound plays.
  virtual void SetOutput(const std::string& name) = 0;
  // A sound is being played out at the moment: open, playing, not yet at its end, and
  // an output there to take it; or asked to play and still being decoded.
  virtual bool Playing() const = 0;
  // The last "Play" found no output to play through (no other sound would be heard either).
  virtual bool OutputFailed() const = 0;

  // The completion notification, with its code.
  std::function<void(int code)> onDone;
  // A command or a playback failed: the text names the file or the missing output.
  std::function<void(const std::string& text)> onError;
  // Something the user should know while the sound goes on (a file passed over, the
  // default output playing in place of the chosen one): a line of its own, told once.
  std::function<void(const std::string& line)> onNotice;

 protected:
  void Notify(int code) {
    if (onDone) onDone(code);
  }
  void Fail(const std::string& text) {
    if (onError) onError(text);
  }
  void Tell(const std::string& line) {
    if (onNotice) onNotice(line);
  }
};

// Plays sound files (WAV, FLAC, Ogg Vorbis, Opus, MP3), or the sound files of a folder
// (an audio disc as the system shows it, or a folder chosen by the user) one after the
// other, through the suite's own audio output; a file of the folder that cannot be
// decoded is named once and passed over. The output keeps running between sounds that follow each other, so
// one sound starts where the last ends without a gap; a paused sound resumes where it
// stopped; "Play" on a sound that has played to its end starts it again from its start
// (a folder from its first track). A file not decoded before is decoded on a worker:
// the commands return at once, and a sound asked to play starts when its decode is done
// (silence until then); a failing decode is told when it is known.
class MediaSoundDevice : public SoundDevice {
 public:
  // `decode` reads one file (the sound file reader unless a test gives its own).
  explicit MediaSoundDevice(std::function<bool(const std::string&, DecodedSound*, std::string*)> decode = {});
  ~MediaSoundDevice() override;
  void SetFileName(const std::string& path) override { fileName_ = path; }
  std::string FileName() const override { return fileName_; }
  void Command(const std::string& word) override;
  std::string LastError() const override { return error_; }
  void SetVolume(int percent) override;
  void SetOutput(const std::string& name) override;
  bool Playing() const override;
  bool OutputFailed() const override { return outputFailed_; }
  // The file (or folder) open at the moment (empty when closed).
  std::string OpenFile() const { return openFile_; }

 private:
  void Open();
  void Play();
  void LoadFrom(size_t index, const std::string& failure);
  void Loaded(size_t index, std::shared_ptr<const DecodedSound> sound);
  void Preload();
  void PreloadFrom(size_t index);
  void PassOver(size_t index, const std::string& why, bool evenLast);
  void ReportError(const std::string& text);
  struct Output;
  std::unique_ptr<Output> output_;
  std::string fileName_, openFile_, error_;
  bool outputFailed_ = false;
};

// For tests: records every command with the file name set at the time, and plays in
// name only: "Play" after an "Open" of a name not in `unplayable` counts as playing.
class RecordingSoundDevice : public SoundDevice {
 public:
  struct Entry {
    std::string file, word;
    bool operator==(const Entry& o) const { return file == o.file && word == o.word; }
  };
  std::vector<Entry> log;
  int volume = 100;
  std::string output;
  std::set<std::string> unplayable;

  void SetFileName(const std::string& path) override { fileName_ = path; }
  std::string FileName() const override { return fileName_; }
  void Command(const std::string& word) override {
    log.push_back({fileName_, word});
    if (word == "Open" && !open_) {
      error_.clear();
      open_ = !unplayable.count(fileName_);
      if (!open_) {
        error_ = "file mancante: " + fileName_;
        Fail(error_);
      }
    } else if (word == "Play") {
      playing_ = open_;
    } else if (word == "Pause" || word == "Stop") {
      playing_ = false;
    } else if (word == "Close") {
      playing_ = open_ = false;
    }
  }
  std::string LastError() const override { return error_; }
  void SetVolume(int percent) override { volume = percent; }
  void SetOutput(const std::string& name) override { output = name; }
  bool Playing() const override { return playing_; }
  bool OutputFailed() const override { return false; }
  // The device reports a completed command (a sound played to its end when successful).
  void EmitDone(int code = kSoundNotifySuccessful) {
    if (code == kSoundNotifySuccessful) playing_ = false;
    Notify(code);
  }
  // The device reports a failure.
  void EmitError(const std::string& text) { Fail(text); }

 private:
  std::string fileName_, error_;
  bool open_ = false, playing_ = false;
};

}  // namespace velqor
