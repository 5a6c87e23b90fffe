// The audio stream through Qt Multimedia, where the suite is built without the audio
// server's client: the output's buffer is topped up from the program's thread by a timer,
// four times per buffer's length.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QByteArray>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>

#include "platform/audio_stream.h"

namespace velqor {
namespace {

constexpr int kFrameBytes = 2 * kAudioChannels;
constexpr int kFeedMs = kAudioAheadMs / 4;

class QtAudioStream : public AudioStream {
 public:
  QtAudioStream() {
    feed_.setInterval(kFeedMs);
    QObject::connect(&feed_, &QTimer::timeout, [this] { Feed(); });
  }
  ~QtAudioStream() override { Stop(); }

  std::string Start(Source source, const std::string& output) override {
    Stop();
    source_ = std::move(source);
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // Taken as true for a named output until the loop finds its id; an empty name asks for the
    // default itself, so nothing is replaced.
    defaultInstead_ = !output.empty();
    for (const QAudioDevice& d : QMediaDevices::audioOutputs())
      if (!output.empty() && d.id().toStdString() == output) {
        device = d;
        defaultInstead_ = false;
      }
    if (device.isNull()) return "nessuna uscita audio disponibile";
    QAudioFormat format;
    format.setSampleRate(kAudioRate);
    format.setChannelCount(kAudioChannels);
    format.setSampleFormat(QAudioFormat::Int16);
    sink_ = std::make_unique<QAudioSink>(device, format);
    // Bytes per second times the milliseconds to keep ahead, divided last so that the integer
    // arithmetic loses as little as possible.
    sink_->setBufferSize(kAudioRate * kFrameBytes * kAudioAheadMs / 1000);
    input_ = sink_->start();
    if (!input_ || sink_->error() != QAudio::NoError) {
      Stop();
      return "uscita audio non disponibile: " + device.description().toStdString();
    }
    // The first fill is made here, as the timer's first tick comes only after kFeedMs.
    Feed();
    feed_.start();
    return {};
  }

  void Hold() override {
    // The timer stops first, so no tick writes into a suspended output.
    feed_.stop();
    if (sink_ && sink_->state() != QAudio::StoppedState) sink_->suspend();
  }
  void Resume() override {
    // Only a held output is resumed; while playing or after Stop the call changes nothing.
    if (!sink_ || sink_->state() != QAudio::SuspendedState) return;
    sink_->resume();
    feed_.start();
  }
  void Replace() override {
    if (!sink_ || sink_->state() == QAudio::StoppedState) return;
    // Read before the reset, which stops the output and would hide that it was held.
    const bool held = sink_->state() == QAudio::SuspendedState;
    sink_->reset();  // drops what the output holds and stops it
    // Each start gives a new device to write to, so the pointer from the earlier start must be
    // replaced. A held output is suspended again unfilled, and the first tick after Resume fills
    // it.
    input_ = sink_->start();
    if (held) {
      sink_->suspend();
      return;
    }
    Feed();
  }
  // Works before any Start and when called twice. The sink owns the device behind input_, so the
  // pointer is cleared along with it.
  void Stop() override {
    feed_.stop();
    if (sink_) sink_->stop();
    sink_.reset();
    input_ = nullptr;
  }
  bool OnDefaultInstead() const override { return defaultInstead_; }
  bool Lost() const override {
    // An underrun means only that the buffer ran dry, which the next feed can mend, so it does not
    // count as a lost output.
    return sink_ && sink_->error() != QAudio::NoError && sink_->error() != QAudio::UnderrunError;
  }

 private:
  void Feed() {
    if (!sink_ || !input_) return;
    // Rounded down to whole frames: with two channels a frame is 4 bytes, and 1026 free bytes give
    // 256 frames.
    const int frames = static_cast<int>(sink_->bytesFree() / kFrameBytes);
    if (frames <= 0) return;
    buffer_.resize(frames * kFrameBytes);
    source_(reinterpret_cast<int16_t*>(buffer_.data()), frames);
    input_->write(buffer_);
  }

  Source source_;
  std::unique_ptr<QAudioSink> sink_;
  QIODevice* input_ = nullptr;  // the output's own buffer
  QTimer feed_;
  QByteArray buffer_;
  bool defaultInstead_ = false;
};

}  // namespace

std::vector<AudioOutput> ListAudioOutputs() {
  std::vector<AudioOutput> outputs;
  for (const QAudioDevice& d : QMediaDevices::audioOutputs())
    outputs.push_back({d.id().toStdString(), d.description().toStdString()});
  return outputs;
}

std::unique_ptr<AudioStream> MakeAudioStream() { return std::make_unique<QtAudioStream>(); }

}  // namespace velqor
