#include "platform/sound_device.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>

#include "platform/wave_file.h"

namespace velqor {
namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kFrameBytes = 2 * kOutputChannels;
// What the output holds ahead of the speaker, topped up a few times a second: a late
// top-up on a busy machine is still covered, and a pause is heard at once anyway
// (the output is held with what it holds, and goes on from there).
constexpr int kBufferMs = 400;
constexpr int kFeedMs = 100;
// An output left silent this long is suspended, so it costs nothing while no sound is wanted.
constexpr int kIdleSuspendMs = 1500;
// A missing output is looked for again at most this often.
constexpr int kOutputRetryMs = 10000;

// The samples for the output: the sound playing (resampled to the output's rate,
// mono spread to both channels), silence when none is.
class SampleStream : public QIODevice {
 public:
  std::shared_ptr<const WaveSound> sound;
  double position = 0;  // in frames of the sound
  bool playing = false;
  std::function<void()> onEnd;  // called after the stream ran past the end of the sound

  bool isSequential() const override { return true; }

 protected:
  qint64 writeData(const char*, qint64) override { return -1; }
  qint64 readData(char* data, qint64 maxlen) override {
    const qint64 frames = maxlen / kFrameBytes;
    auto* out = reinterpret_cast<int16_t*>(data);
    const WaveSound* s = sound.get();
    const double step = s ? static_cast<double>(s->rate) / kOutputRate : 0;
    const int64_t last = s ? s->Frames() : 0;
    bool ended = false;
    for (qint64 i = 0; i < frames; ++i) {
      int16_t left = 0, right = 0;
      if (playing && s && position < last) {
        const int64_t a = static_cast<int64_t>(position);
        const int64_t b = std::min(a + 1, last - 1);
        const double f = position - static_cast<double>(a);
        auto at = [&](int64_t frame, int channel) { return s->samples[frame * s->channels + channel]; };
        auto mix = [&](int channel) { return static_cast<int16_t>(at(a, channel) + f * (at(b, channel) - at(a, channel))); };
        left = mix(0);
        right = s->channels > 1 ? mix(1) : left;
        position += step;
        if (position >= last) ended = true;
      }
      out[2 * i] = left;
      out[2 * i + 1] = right;
    }
    if (ended) {
      playing = false;
      if (onEnd) QMetaObject::invokeMethod(this, onEnd, Qt::QueuedConnection);
    }
    return frames * kFrameBytes;
  }
};

std::vector<std::string> WaveTracks(const QString& folder) {
  std::vector<std::string> tracks;
  for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    if (f.suffix().compare("wav", Qt::CaseInsensitive) == 0) tracks.push_back(f.filePath().toStdString());
  return tracks;
}

}  // namespace

struct MediaSoundDevice::Output {
  SampleStream stream;
  std::unique_ptr<QAudioSink> sink;
  QIODevice* input = nullptr;  // the output's own buffer, written by Feed
  QTimer feed, idle;
  QElapsedTimer lastOutputSearch;
  std::vector<std::string> tracks;
  size_t track = 0;
  int volume = 100;

  Output() {
    stream.open(QIODevice::ReadOnly | QIODevice::Unbuffered);  // nothing read ahead of a command
    idle.setSingleShot(true);
    idle.setInterval(kIdleSuspendMs);
    QObject::connect(&idle, &QTimer::timeout, &stream, [this] {
      if (!stream.playing && sink && sink->state() != QAudio::SuspendedState) Hold();
    });
    feed.setInterval(kFeedMs);
    QObject::connect(&feed, &QTimer::timeout, &stream, [this] { Feed(); });
  }

  // Fills what the output has room for.
  void Feed() {
    if (!sink || !input) return;
    const qint64 room = sink->bytesFree() / kFrameBytes * kFrameBytes;
    if (room > 0) input->write(stream.read(room));
  }
  // Held where it is: what it holds is heard on resuming.
  void Hold() {
    feed.stop();
    if (sink && sink->state() != QAudio::StoppedState) sink->suspend();
  }
  void Start() {
    input = sink->start();
    Feed();
    feed.start();
  }
  void Halt() {
    feed.stop();
    if (sink) sink->stop();
    input = nullptr;
  }
  ~Output() { Halt(); }

  // The output running (or resumed); an empty text, or why there is none.
  std::string Run() {
    idle.stop();
    if (sink) {
      if (sink->state() == QAudio::SuspendedState) {
        sink->resume();
        feed.start();
      }
      if (sink->state() == QAudio::StoppedState) Start();
      if (sink->error() == QAudio::NoError || sink->error() == QAudio::UnderrunError) return {};
      Halt();
      sink.reset();
      return "uscita audio non disponibile";
    }
    if (lastOutputSearch.isValid() && lastOutputSearch.elapsed() < kOutputRetryMs) return "nessuna uscita audio disponibile";
    lastOutputSearch.start();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return "nessuna uscita audio disponibile";
    QAudioFormat format;
    format.setSampleRate(kOutputRate);
    format.setChannelCount(kOutputChannels);
    format.setSampleFormat(QAudioFormat::Int16);
    sink = std::make_unique<QAudioSink>(device, format);
    sink->setBufferSize(kOutputRate * kFrameBytes * kBufferMs / 1000);
    sink->setVolume(volume / 100.0);
    Start();
    if (sink->error() != QAudio::NoError) {
      Halt();
      sink.reset();
      return "uscita audio non disponibile: " + device.description().toStdString();
    }
    lastOutputSearch.invalidate();
    return {};
  }

  void Rest() {
    stream.playing = false;
    idle.start();
  }
};

MediaSoundDevice::MediaSoundDevice() : output_(std::make_unique<Output>()) {
  output_->stream.onEnd = [this] {
    Output& o = *output_;
    if (o.track + 1 < o.tracks.size()) {  // the next track of a disc or folder
      ++o.track;
      std::string why;
      auto next = std::make_shared<WaveSound>();
      if (ReadWaveFile(o.tracks[o.track], next.get(), &why)) {
        o.stream.sound = next;
        o.stream.position = 0;
        o.stream.playing = true;
        return;
      }
      ReportError(o.tracks[o.track] + ": " + why);
    }
    o.Rest();
    Notify(kSoundNotifySuccessful);
  };
}

MediaSoundDevice::~MediaSoundDevice() = default;

void MediaSoundDevice::SetVolume(int percent) {
  output_->volume = std::clamp(percent, 0, 100);
  if (output_->sink) output_->sink->setVolume(output_->volume / 100.0);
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
  if (info.isDir()) {
    o.tracks = WaveTracks(path);
    if (o.tracks.empty()) return ReportError("nessun brano WAV in " + fileName_);
  } else if (!info.isFile()) {
    return ReportError("file mancante: " + fileName_);
  } else {
    o.tracks = {fileName_};
  }
  auto sound = std::make_shared<WaveSound>();
  std::string why;
  if (!ReadWaveFile(o.tracks.front(), sound.get(), &why)) return ReportError(o.tracks.front() + ": " + why);
  o.track = 0;
  o.stream.sound = sound;
  o.stream.position = 0;
  o.stream.playing = false;
  openFile_ = fileName_;
}

void MediaSoundDevice::Play() {
  Output& o = *output_;
  if (openFile_.empty()) {
    if (error_.empty()) ReportError("nessun suono aperto");
    return;
  }
  const std::string why = o.Run();
  if (!why.empty()) return ReportError(why);
  o.stream.playing = true;
}

void MediaSoundDevice::Command(const std::string& word) {
  Output& o = *output_;
  if (word == "Open") {
    Open();
  } else if (word == "Play") {
    Play();
  } else if (word == "Pause") {
    if (openFile_.empty()) return;
    o.stream.playing = false;
    o.Hold();
  } else if (word == "Stop") {
    if (openFile_.empty()) return;
    o.stream.playing = false;
    o.stream.position = 0;
    o.Halt();
  } else if (word == "Prev") {
    if (!openFile_.empty()) o.stream.position = 0;
  } else if (word == "Close") {
    // The output keeps running a moment: the next sound follows without a gap.
    o.Rest();
    o.stream.sound.reset();
    o.tracks.clear();
    openFile_.clear();
  }
}

}  // namespace velqor
