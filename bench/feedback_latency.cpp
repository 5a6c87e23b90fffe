// From the last byte of a block to its sound at the sink: the feedback window runs in real
// time against velqor-sim, sounding on every other block (short tones, so each sound starts
// out of silence), with an audio server of the benchmark's own (the tests' null sink
// server) whose null sink's monitor is recorded with the time each stretch arrives. Each of the seven variants is a tone of a
// loudness of its own, so that a new sound's start is found even behind the end of another. Prints median, interquartile, 95th percentile
// and range of the whole delay, and of its parts: the read and the decision (last byte to
// the "Play" command) and the start (the command to the first sound at the sink).
//   feedback_latency [BLOCKS]
#include <pulse/simple.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "feedback/form4.h"
#include "null_sink_server.h"
#include "platform/serial_port.h"
#include "platform/sound_device.h"
#include "window_bench_root.h"

namespace velqor {
namespace {

using Clock = std::chrono::steady_clock;
double Now() { return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count(); }

constexpr int kRate = 8000;        // of the monitor's recording
constexpr int kSoundPeak = 300;    // of 32767: a sample above it is sound

// Each variant at a loudness of its own, so that its start is told from the end of another.
int Amplitude(int digit) { return 1000 + 2000 * digit; }
constexpr double kAmplitudeTolerance = 0.06;
constexpr int kPeriodSamples = 20;  // a little over one period of 440 Hz at kRate

struct Spread {
  double median, q1, q3, p95, low, high;
};
Spread SpreadOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  auto at = [&](double q) { return v[static_cast<size_t>(std::lround(q * (v.size() - 1)))]; };
  return {at(0.5), at(0.25), at(0.75), at(0.95), v.front(), v.back()};
}
void Print(const char* what, const std::vector<double>& v) {
  const Spread s = SpreadOf(v);
  std::printf("%-26s median %6.1f ms  interquartile %6.1f-%6.1f  95th %6.1f  range %6.1f-%6.1f\n", what, s.median, s.q1,
              s.q3, s.p95, s.low, s.high);
}

// The window's port, noting when each read that returned bytes came back.
class TimedPort : public SerialPort {
 public:
  TimedPort(std::unique_ptr<SerialPort> inner, double* lastRead) : inner_(std::move(inner)), lastRead_(lastRead) {
    QObject::connect(inner_.get(), &SerialPort::bytesArrived, this, [this] { emit bytesArrived(); });
  }
  void SetPortNumber(int n) override { inner_->SetPortNumber(n); }
  int PortNumber() const override { return inner_->PortNumber(); }
  bool SetSettings(const QString& s) override { return inner_->SetSettings(s); }
  void SetInputBufferSize(int b) override { inner_->SetInputBufferSize(b); }
  bool Open() override { return inner_->Open(); }
  bool BusyAtOpen() const override { return inner_->BusyAtOpen(); }
  bool IsOpen() const override { return inner_->IsOpen(); }
  void Close() override { inner_->Close(); }
  void SetDtr(bool on) override { inner_->SetDtr(on); }
  void SetRts(bool on) override { inner_->SetRts(on); }
  int BytesWaiting() const override { return inner_->BytesWaiting(); }
  void FlushInput() override { inner_->FlushInput(); }
  bool Write(const QByteArray& b) override { return inner_->Write(b); }
  QByteArray Read(int maxBytes) override {
    QByteArray bytes = inner_->Read(maxBytes);
    if (!bytes.isEmpty()) *lastRead_ = Now();
    return bytes;
  }
  QString LastError() const override { return inner_->LastError(); }
  void SetWakeThreshold(int bytes) override { inner_->SetWakeThreshold(bytes); }

 private:
  std::unique_ptr<SerialPort> inner_;
  double* lastRead_;
};

class TimedPortFactory : public SerialPortFactory {
 public:
  TimedPortFactory(SerialPortFactory& inner, double* lastRead) : inner_(inner), lastRead_(lastRead) {}
  std::unique_ptr<SerialPort> Create() override { return std::make_unique<TimedPort>(inner_.Create(), lastRead_); }

 private:
  SerialPortFactory& inner_;
  double* lastRead_;
};

// The suite's sound device, noting the time of every "Play".
class TimedSoundDevice : public SoundDevice {
 public:
  TimedSoundDevice() {
    inner_.onDone = [this](int code) { Notify(code); };
    inner_.onError = [this](const std::string& text) { Fail(text); };
    inner_.onNotice = [this](const std::string& line) { Tell(line); };
  }
  struct Play {
    double at;
    std::string file;
  };
  std::vector<Play> plays;
  void SetFileName(const std::string& path) override { inner_.SetFileName(path); }
  std::string FileName() const override { return inner_.FileName(); }
  void Command(const std::string& word) override {
    if (word == "Play") plays.push_back({Now(), inner_.FileName()});
    inner_.Command(word);
  }
  std::string LastError() const override { return inner_.LastError(); }
  void SetVolume(int percent) override { inner_.SetVolume(percent); }
  void SetOutput(const std::string& name) override { inner_.SetOutput(name); }
  bool Playing() const override { return inner_.Playing(); }
  bool OutputFailed() const override { return inner_.OutputFailed(); }

 private:
  MediaSoundDevice inner_;
};

// The monitor of the sink, read in 10 ms stretches on a thread of its own. The time of
// sample k is first + k / rate, `first` taken from the stretch that arrived least late.
class MonitorRecorder {
 public:
  bool Start() {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 1};
    pa_buffer_attr attr{static_cast<uint32_t>(-1), static_cast<uint32_t>(-1), static_cast<uint32_t>(-1),
                        static_cast<uint32_t>(-1), 2 * kRate / 100};
    int error = 0;
    pa_ = pa_simple_new(nullptr, "latency bench", PA_STREAM_RECORD, "nullsink.monitor", "monitor", &spec, nullptr,
                        &attr, &error);
    if (!pa_) return false;
    thread_ = std::thread([this] {
      std::vector<int16_t> chunk(kRate / 100);
      while (!stop_) {
        if (pa_simple_read(pa_, chunk.data(), chunk.size() * 2, nullptr) < 0) return;
        const double t = Now();
        std::lock_guard<std::mutex> lock(mutex_);
        samples_.insert(samples_.end(), chunk.begin(), chunk.end());
        arrivals_.push_back(t - 1000.0 * samples_.size() / kRate);
        first_ = std::min(first_, arrivals_.back());
      }
    });
    return true;
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (double a : arrivals_) lateness_.push_back(a - first_);
    if (pa_) pa_simple_free(pa_);
    pa_ = nullptr;
  }
  // The start of a tone of `amplitude` at or after `from` (ms on the clock): the first
  // sample of sound in the first period-long stretch whose peak is that amplitude; -1 when
  // there is none within `within` ms.
  double ToneAfter(double from, double within, int amplitude) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto index = [&](double t) { return static_cast<int64_t>(std::floor((t - first_) * kRate / 1000)); };
    const int64_t start = std::max<int64_t>(0, index(from));
    const int64_t end = std::min<int64_t>(index(from + within), static_cast<int64_t>(samples_.size()) - kPeriodSamples);
    for (int64_t i = start; i < end; ++i) {
      int peak = 0;
      for (int64_t j = i; j < i + kPeriodSamples; ++j) peak = std::max(peak, std::abs(static_cast<int>(samples_[j])));
      if (std::abs(peak - amplitude) > kAmplitudeTolerance * amplitude) continue;
      int64_t k = i;
      while (std::abs(static_cast<int>(samples_[k])) <= kSoundPeak) ++k;
      return first_ + 1000.0 * k / kRate;
    }
    return -1;
  }
  // How late each stretch arrived against the earliest (ms): a sink that hands its monitor
  // long stretches at once shows here, and the onsets are early by as much.
  Spread Lateness() {
    std::lock_guard<std::mutex> lock(mutex_);
    return SpreadOf(lateness_);
  }

 private:
  pa_simple* pa_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<int16_t> samples_;
  std::vector<double> arrivals_, lateness_;
  double first_ = 1e300;
};

int Run(int blocks) {
  testing::NullSinkServer server;
  if (!server.Ready()) {
    std::fprintf(stderr, "the audio server did not start\n");
    return 1;
  }

  bench::WindowBenchRoot bench;
  double lastRead = 0;
  TimedPortFactory ports(bench.ports, &lastRead);
  bench.services.serial = &ports;
  const QString sounds = QDir(bench.Path()).filePath("SOUNDS");
  QDir().mkpath(sounds);
  for (int d = 1; d <= 7; ++d) testing::WriteTone((sounds + QString("/FX%1.WAV").arg(d)).toStdString(), 0.3, Amplitude(d));
  QProcess sim;
  if (!bench.StartSimProcess(sim)) return 1;

  MonitorRecorder monitor;
  if (!monitor.Start()) {
    std::fprintf(stderr, "the monitor cannot be recorded\n");
    return 1;
  }
  FeedbackSettings settings;
  TimedSoundDevice device;
  Form4 form(bench.services, settings, &device);
  form.FormLoad();
  form.Text2->setText("tempi");
  form.Text3->setText("banco");
  form.Startp1Click();
  settings.SoundOneSecond = kFlagSet;
  settings.SoundMelody = settings.SoundCd = 0;
  settings.SoundFile = "FLUTES.WAV";
  struct Block {
    double lastByte;
    size_t plays;
  };
  std::vector<Block> done;
  QObject::connect(&form, &Form4::BlockProcessed, [&] {
    done.push_back({lastRead, device.plays.size()});
    settings.Threshold = form.BlockCounter() % 2 ? 1e6f : 0.0f;  // wanted on every other block
  });
  QEventLoop loop;
  QObject::connect(&form, &Form4::BlockProcessed, [&] {
    if (form.BlockCounter() >= blocks + 3) loop.quit();
  });
  QTimer::singleShot((blocks + 20) * 1000, &loop, &QEventLoop::quit);
  loop.exec();
  QThread::msleep(1200);  // the last sound reaches the sink
  form.Stopxx1Click();
  monitor.Stop();

  std::vector<double> total, decision, start;
  int missed = 0, repeated = 0;
  std::string before;  // the variant started in the block before that started one
  for (size_t b = 3; b < done.size(); ++b) {
    // The block's own "Play" (a sound that ended before it may have been started again).
    size_t p = done[b - 1].plays;
    while (p < done[b].plays && device.plays[p].at < done[b].lastByte) ++p;
    if (p == done[b].plays) continue;  // no sound started in this block
    const TimedSoundDevice::Play& play = device.plays[p];
    const bool same = play.file == before;
    before = play.file;
    if (same) {  // its start is not told from the end of the one before
      ++repeated;
      continue;
    }
    const int digit = play.file[play.file.size() - 5] - '0';
    const double onset = monitor.ToneAfter(play.at - 5, 900, Amplitude(digit));
    if (onset < 0) {
      ++missed;
      continue;
    }
    total.push_back(onset - done[b].lastByte);
    decision.push_back(play.at - done[b].lastByte);
    start.push_back(onset - play.at);
  }
  if (total.empty()) {
    std::fprintf(stderr, "no sound was found at the sink\n");
    return 1;
  }
  std::printf("%zu sounds started in %zu blocks (%d the same variant again, %d not found at the sink)\n",
              total.size(), done.size(), repeated, missed);
  Print("last byte to sink", total);
  Print("  read and decision", decision);
  Print("  start (Play to sink)", start);
  const Spread late = monitor.Lateness();
  std::printf("monitor stretches arrived late by median %.1f ms, 95th %.1f, at most %.1f\n", late.median, late.p95,
              late.high);
  sim.terminate();
  sim.waitForFinished(5000);
  return 0;
}

}  // namespace
}  // namespace velqor

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  return velqor::Run(argc > 1 ? std::atoi(argv[1]) : 60);
}
