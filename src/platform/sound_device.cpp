#include "platform/sound_device.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>

#include "platform/audio_stream.h"
#include "platform/decoded_sound_cache.h"
#include "platform/sound_decoder.h"
#include "platform/sound_names.h"

namespace velqor {
namespace {

// An output left silent this long is suspended, so it costs nothing while no sound is wanted.
constexpr int kIdleSuspendMs = 1500;
// A missing output is looked for again at most this often.
constexpr int kOutputRetryMs = 10000;

// The samples for the output: the sound playing (resampled to the output's rate, mono
// spread to both channels, at the volume set), silence when none is. The output reads
// it on its own thread; the program changes it under the same lock.
class SampleStream {
 public:
  explicit SampleStream(QObject* home) : home_(home) {}

  // On the program's thread, after the stream ran past the end of the sound it names
  // (by its generation: a sound set since then makes the news stale).
  std::function<void(uint64_t generation)> onEnd;
  uint64_t Generation() {
    std::lock_guard<std::mutex> lock(mutex_);
    return generation_;
  }

  void SetSound(std::shared_ptr<const DecodedSound> sound) {
    std::lock_guard<std::mutex> lock(mutex_);
    sound_ = std::move(sound);
    ++generation_;
    position_ = 0;
    playing_ = false;
  }
  // A sound that follows the one that ended, playing from its start.
  void Continue(std::shared_ptr<const DecodedSound> sound) {
    std::lock_guard<std::mutex> lock(mutex_);
    sound_ = std::move(sound);
    ++generation_;
    position_ = 0;
    playing_ = true;
  }
  void SetPlaying(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    playing_ = on;
  }
  bool Playing() {
    std::lock_guard<std::mutex> lock(mutex_);
    return playing_;
  }
  // Playing and not yet past the sound's end.
  bool Sounding() {
    std::lock_guard<std::mutex> lock(mutex_);
    return playing_ && sound_ && position_ < sound_->Frames();
  }
  bool Ended() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sound_ && position_ >= sound_->Frames();
  }
  void Rewind() {
    std::lock_guard<std::mutex> lock(mutex_);
    position_ = 0;
  }
  void SetVolume(int percent) {
    std::lock_guard<std::mutex> lock(mutex_);
    volume_ = percent;
  }
  // A sound's end was given to the output so recently that the output still holds its
  // last part: dropping what the output holds would cut it short.
  bool EndStillHeld() {
    std::lock_guard<std::mutex> lock(mutex_);
    return endWritten_ >= 0 && written_ - endWritten_ < static_cast<int64_t>(kAudioAheadMs) * kAudioRate / 1000;
  }

  void Read(int16_t* out, int frames) {
    bool ended = false;
    uint64_t generation = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const DecodedSound* s = sound_.get();
      const double step = s ? static_cast<double>(s->rate) / kAudioRate : 0;
      const int64_t last = s ? s->Frames() : 0;
      for (int i = 0; i < frames; ++i) {
        int left = 0, right = 0;
        if (playing_ && s && position_ < last) {
          const int64_t a = static_cast<int64_t>(position_);
          const int64_t b = std::min(a + 1, last - 1);
          const double f = position_ - static_cast<double>(a);
          auto at = [&](int64_t frame, int channel) { return s->samples[frame * s->channels + channel]; };
          auto mix = [&](int channel) { return static_cast<int>(at(a, channel) + f * (at(b, channel) - at(a, channel))); };
          left = mix(0);
          right = s->channels > 1 ? mix(1) : left;
          position_ += step;
          if (position_ >= last) {
            ended = true;
            endWritten_ = written_ + i + 1;
            generation = generation_;
            playing_ = false;
          }
        }
        out[2 * i] = static_cast<int16_t>(left * volume_ / 100);
        out[2 * i + 1] = static_cast<int16_t>(right * volume_ / 100);
      }
      written_ += frames;
    }
    if (ended && onEnd) QMetaObject::invokeMethod(home_, [this, generation] { onEnd(generation); }, Qt::QueuedConnection);
  }

 private:
  QObject* home_;
  std::mutex mutex_;
  std::shared_ptr<const DecodedSound> sound_;
  double position_ = 0;  // in frames of the sound
  bool playing_ = false;
  int volume_ = 100;
  uint64_t generation_ = 0;
  int64_t written_ = 0;      // frames given to the output
  int64_t endWritten_ = -1;  // the frame count at the last sound's end
};

std::vector<std::string> SoundTracks(const QString& folder) {
  std::vector<std::string> tracks;
  for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    if (IsSoundFileName(f.fileName().toStdString())) tracks.push_back(f.filePath().toStdString());
  return tracks;
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

struct MediaSoundDevice::Output {
  QObject home;  // where the stream's end and the decodes are told, on the program's thread
  SampleStream stream{&home};
  SoundDecoder decoder;  // after `home`: gone (its worker joined) before it
  std::unique_ptr<AudioStream> out;
  enum class State { Stopped, Running, Held } state = State::Stopped;
  QTimer idle;
  QElapsedTimer lastOutputSearch;
  std::vector<std::string> tracks;
  size_t track = 0, firstTrack = 0;
  // The track after this one, decoded while this one plays so that it follows at once.
  std::shared_ptr<const DecodedSound> next;
  size_t nextTrack = 0;
  DecodedSoundCache decoded;
  // A track not decoded before, on the worker to become the one playing; "Play" asked
  // meanwhile; the load is the one of "Open" (its first track becomes firstTrack).
  bool loading = false, playWanted = false, opening = false;
  // The track after the one playing, on the worker; the one playing ended waiting for it.
  bool preloading = false, continueWhenLoaded = false;
  // Raised by "Close" and by each new load: a decode that comes back for an older one is
  // only kept for later.
  uint64_t loadTicket = 0, preloadTicket = 0;
  // The tracks named as undecodable, of the folder opened last: named once, also when
  // the folder is opened again after its end.
  std::set<std::string> passedOver;
  std::string passedOverIn;
  std::string output;  // the output chosen, empty for the default
  std::string toldDefaultFor;  // the chosen output whose absence was told last

  explicit Output(SoundDecoder::Decode decode) : decoder(decode ? std::move(decode) : SoundDecoder::Decode(ReadSoundFile)) {
    idle.setSingleShot(true);
    idle.setInterval(kIdleSuspendMs);
    QObject::connect(&idle, &QTimer::timeout, &home, [this] {
      if (!stream.Playing() && state == State::Running) Hold();
    });
  }
  ~Output() { Halt(); }

  void Hold() {
    if (state != State::Running) return;
    out->Hold();
    state = State::Held;
  }
  void Halt() {
    idle.stop();
    if (out) out->Stop();
    state = State::Stopped;
  }

  // The output running (or resumed); an empty text, or why there is none. An output
  // lost since (the server gone, the chosen output removed) is connected again at once.
  std::string Run() {
    idle.stop();
    if (state != State::Stopped && out->Lost()) {
      Halt();
      lastOutputSearch.invalidate();
    }
    if (state == State::Held) {
      out->Resume();
      state = State::Running;
    }
    if (state == State::Running) return {};
    if (lastOutputSearch.isValid() && lastOutputSearch.elapsed() < kOutputRetryMs) return "nessuna uscita audio disponibile";
    lastOutputSearch.start();
    if (!out) out = MakeAudioStream();
    const std::string why =
        out->Start([this](int16_t* samples, int frames) { stream.Read(samples, frames); }, output);
    if (!why.empty()) return why;
    state = State::Running;
    lastOutputSearch.invalidate();
    return {};
  }

  void Rest() {
    stream.SetPlaying(false);
    idle.start();
  }
};

MediaSoundDevice::MediaSoundDevice(std::function<bool(const std::string&, DecodedSound*, std::string*)> decode)
    : output_(std::make_unique<Output>(std::move(decode))) {
  output_->stream.onEnd = [this](uint64_t generation) {
    Output& o = *output_;
    if (generation != o.stream.Generation()) return;  // another sound was set meanwhile
    // The next track of a disc or folder, decoded already.
    if (o.next) {
      o.track = o.nextTrack;
      o.stream.Continue(std::move(o.next));
      Preload();
      return;
    }
    if (o.preloading) {  // it follows as soon as it is decoded
      o.continueWhenLoaded = true;
      return;
    }
    o.Rest();
    Notify(kSoundNotifySuccessful);
  };
}

MediaSoundDevice::~MediaSoundDevice() = default;

void MediaSoundDevice::SetVolume(int percent) {
  output_->stream.SetVolume(std::clamp(percent, 0, 100));
}

bool MediaSoundDevice::Playing() const {
  const Output& o = *output_;
  if (!openFile_.empty() && ((o.loading && o.playWanted) || o.continueWhenLoaded)) return true;
  return !openFile_.empty() && o.state == Output::State::Running && !o.out->Lost() && output_->stream.Sounding();
}

void MediaSoundDevice::SetOutput(const std::string& name) {
  Output& o = *output_;
  if (name == o.output) return;
  o.output = name;
  o.toldDefaultFor.clear();
  if (o.state == Output::State::Stopped) return;
  // Connected again on the new output: a sound playing goes on there where it was.
  const bool sounding = o.stream.Playing();
  o.Halt();
  if (sounding) Play();
}

// The first track from `index` on that decodes, made the one playing; the others before
// it are named once and passed over. A track decoded before is taken at once, another is
// decoded on the worker and taken when it comes back. When none decodes, the last failure
// is told (and an "Open" fails).
void MediaSoundDevice::LoadFrom(size_t index, const std::string& failure) {
  Output& o = *output_;
  const uint64_t ticket = ++o.loadTicket;
  o.loading = false;
  if (index >= o.tracks.size()) {
    o.playWanted = false;
    if (o.opening) {
      o.opening = false;
      openFile_.clear();
    }
    return ReportError(failure);
  }
  const std::string path = o.tracks[index];
  if (auto sound = o.decoded.Find(path)) return Loaded(index, std::move(sound));
  o.loading = true;
  const auto before = DecodedSoundCache::StampOf(path);
  o.decoder.Start(path, &o.home, [this, index, ticket, path, before](std::shared_ptr<const DecodedSound> sound, const std::string& why) {
    Output& o = *output_;
    if (sound) o.decoded.Keep(path, before, sound);
    if (ticket != o.loadTicket) return;
    o.loading = false;
    if (sound) return Loaded(index, std::move(sound));
    PassOver(index, why, false);
    LoadFrom(index + 1, path + ": " + why);
  });
}

void MediaSoundDevice::Loaded(size_t index, std::shared_ptr<const DecodedSound> sound) {
  Output& o = *output_;
  o.track = index;
  o.stream.SetSound(std::move(sound));
  if (o.opening) {
    o.opening = false;
    o.firstTrack = index;
  }
  Preload();
  if (o.playWanted) {
    o.playWanted = false;
    Play();
  }
}

void MediaSoundDevice::PassOver(size_t index, const std::string& why, bool evenLast) {
  Output& o = *output_;
  if (o.passedOver.insert(o.tracks[index]).second && (evenLast || index + 1 < o.tracks.size()))
    Tell("Brano saltato, non riproducibile: " + FileNameOf(o.tracks[index]) + " (" + why + ")");
}

// Decodes the track that follows the one playing (on the worker unless decoded before),
// passing over (and naming once) those that do not decode.
void MediaSoundDevice::Preload() {
  Output& o = *output_;
  o.next.reset();
  o.continueWhenLoaded = false;
  PreloadFrom(o.track + 1);
}

void MediaSoundDevice::PreloadFrom(size_t index) {
  Output& o = *output_;
  const uint64_t ticket = ++o.preloadTicket;
  o.preloading = false;
  if (index >= o.tracks.size()) {
    if (o.continueWhenLoaded) {  // the last one ended waiting: the folder is done
      o.continueWhenLoaded = false;
      o.Rest();
      Notify(kSoundNotifySuccessful);
    }
    return;
  }
  const std::string path = o.tracks[index];
  auto take = [this, index](std::shared_ptr<const DecodedSound> sound) {
    Output& o = *output_;
    o.next = std::move(sound);
    o.nextTrack = index;
    if (!o.continueWhenLoaded) return;
    o.continueWhenLoaded = false;
    o.track = o.nextTrack;
    o.stream.Continue(std::move(o.next));
    Preload();
  };
  if (auto sound = o.decoded.Find(path)) return take(std::move(sound));
  o.preloading = true;
  const auto before = DecodedSoundCache::StampOf(path);
  o.decoder.Start(path, &o.home, [this, index, ticket, path, take, before](std::shared_ptr<const DecodedSound> sound, const std::string& why) {
    Output& o = *output_;
    if (sound) o.decoded.Keep(path, before, sound);
    if (ticket != o.preloadTicket) return;
    o.preloading = false;
    if (sound) return take(std::move(sound));
    PassOver(index, why, true);
    PreloadFrom(index + 1);
  });
}

void MediaSoundDevice::ReportError(const std::string& text) {
  error_ = text;
  Fail(text);
}

void MediaSoundDevice::Open() {
  if (!openFile_.empty()) return;  // already open: no effect
  error_.clear();
  Output& o = *output_;
  const QString path = QString::fromStdString(fileName_);
  if (path.isEmpty()) return ReportError("nessun CD audio trovato e nessuna cartella di brani scelta");
  const QFileInfo info(path);
  if (o.passedOverIn != fileName_) {
    o.passedOver.clear();
    o.passedOverIn = fileName_;
  }
  if (info.isDir()) {
    o.tracks = SoundTracks(path);
    if (o.tracks.empty()) return ReportError("nessun brano audio in " + fileName_);
  } else if (!info.isFile()) {
    return ReportError("file mancante: " + fileName_);
  } else {
    o.tracks = {fileName_};
  }
  openFile_ = fileName_;
  o.opening = true;
  LoadFrom(0, {});
}

void MediaSoundDevice::Play() {
  Output& o = *output_;
  if (openFile_.empty()) {
    if (error_.empty()) ReportError("nessun suono aperto");
    return;
  }
  if (o.loading) {  // it starts when decoded
    o.playWanted = true;
    return;
  }
  // A sound played to its end plays again from its start: "Play" is never silent.
  if (o.stream.Ended()) {
    if (o.track == o.firstTrack) {
      o.stream.Rewind();
    } else {
      o.playWanted = true;
      LoadFrom(o.firstTrack, {});
      return;
    }
  }
  const bool starting = !o.stream.Playing(), wasRunning = o.state == Output::State::Running;
  // What the output holds from before (the sound played or paused, silence) is dropped, so
  // that this sound is heard at once instead of after it; only the last part of a sound
  // that ended just now, the output running on, is left to be heard.
  const bool replace = starting && !(wasRunning && o.stream.EndStillHeld());
  // A held output drops it before it runs again, or a moment of the old sound is heard.
  const bool dropWhileHeld = replace && o.state == Output::State::Held;
  if (dropWhileHeld) {
    o.stream.SetPlaying(true);
    o.out->Replace();
  }
  const std::string why = o.Run();
  outputFailed_ = !why.empty();
  if (outputFailed_) {
    if (starting) o.stream.SetPlaying(false);
    return ReportError(why);
  }
  if (o.out->OnDefaultInstead() && o.toldDefaultFor != o.output) {
    o.toldDefaultFor = o.output;
    Tell("Uscita audio scelta non disponibile: suono sull'uscita predefinita");
  }
  o.stream.SetPlaying(true);
  if (replace && !dropWhileHeld) o.out->Replace();
}

void MediaSoundDevice::Command(const std::string& word) {
  Output& o = *output_;
  if (word == "Open") {
    Open();
  } else if (word == "Play") {
    Play();
  } else if (word == "Pause") {
    if (openFile_.empty()) return;
    o.playWanted = o.continueWhenLoaded = false;
    o.stream.SetPlaying(false);
    o.Hold();
  } else if (word == "Stop") {
    if (openFile_.empty()) return;
    o.playWanted = o.continueWhenLoaded = false;
    o.stream.SetPlaying(false);
    o.stream.Rewind();
    o.Halt();
  } else if (word == "Prev") {
    if (openFile_.empty()) return;
    o.stream.Rewind();
    if (o.stream.Playing() && o.state == Output::State::Running) o.out->Replace();
  } else if (word == "Close") {
    // The output keeps running a moment: the next sound follows without a gap.
    o.Rest();
    o.stream.SetSound(nullptr);
    o.next.reset();
    o.tracks.clear();
    ++o.loadTicket;
    ++o.preloadTicket;
    o.loading = o.playWanted = o.opening = o.preloading = o.continueWhenLoaded = false;
    openFile_.clear();
  }
}

}  // namespace velqor
