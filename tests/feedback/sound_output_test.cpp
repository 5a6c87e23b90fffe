// The feedback sound as it comes out of a real audio server: a PulseAudio server of the
// test's own with a null sink, whose monitor is recorded while the feedback window runs
// against the simulated instrument in real time.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

#include <signal.h>
#include <sys/prctl.h>

#include "device/installation_record.h"
#include "feedback/form4.h"
#include "platform/sound_device.h"
#include "sim_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

constexpr int kRate = 8000;           // of the recording of the monitor
constexpr int kWindow = kRate / 100;  // 10 ms
constexpr int kSilentPeak = 300;      // of 32767: below it a window counts as silent

// A child that would outlive a crashed test keeps ctest waiting for its timeout.
void DiesWithTheTest(QProcess& p) {
  p.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// The test's own audio server: started in a folder of its own, found through PULSE_SERVER.
class NullSinkServer {
 public:
  NullSinkServer() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", dir_.path());
    env.insert("PULSE_RUNTIME_PATH", dir_.path() + "/pulse");
    server_.setProcessEnvironment(env);
    DiesWithTheTest(server_);
    DiesWithTheTest(recorder_);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start("pulseaudio", {"--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no",
                                 "--disallow-exit", "--load=module-null-sink sink_name=nullsink",
                                 "--load=module-native-protocol-unix auth-anonymous=1 socket=" + Socket()});
    if (!server_.waitForStarted(5000)) return;
    for (int i = 0; i < 100 && !QFile::exists(Socket()); ++i) QTest::qWait(50);
    qputenv("PULSE_SERVER", ("unix:" + Socket()).toUtf8());
  }
  ~NullSinkServer() {
    server_.terminate();
    server_.waitForFinished(5000);
  }
  bool Ready() const { return QFile::exists(Socket()); }
  QString Socket() const { return dir_.path() + "/native"; }

  // Records the sink's monitor, 16-bit mono at kRate, into a file until Stop.
  void Record(const QString& file) {
    recorder_.setStandardOutputFile(file);
    recorder_.start("parec", {"--server=unix:" + Socket(), "-d", "nullsink.monitor", "--raw", "--format=s16le",
                              QString("--rate=%1").arg(kRate), "--channels=1", "--latency-msec=20"});
    recorder_.waitForStarted(5000);
  }
  void StopRecording() {
    recorder_.terminate();
    recorder_.waitForFinished(5000);
  }

 private:
  QTemporaryDir dir_;
  QProcess server_, recorder_;
};

// Silent and sounding stretches of a recording, in 10 ms windows.
struct Loudness {
  int windows = 0, sounding = 0;
  int firstSound = -1, lastSound = -1;
  int longestGapInside = 0;  // the longest silence between the first and the last sound
};

Loudness Measure(const QString& file) {
  QFile f(file);
  f.open(QIODevice::ReadOnly);
  const QByteArray bytes = f.readAll();
  const auto* s = reinterpret_cast<const int16_t*>(bytes.constData());
  const int count = static_cast<int>(bytes.size() / 2);
  Loudness l;
  int gap = 0;
  for (int w = 0; (w + 1) * kWindow <= count; ++w, ++l.windows) {
    int peak = 0;
    for (int i = w * kWindow; i < (w + 1) * kWindow; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    if (peak < kSilentPeak) {
      ++gap;
      continue;
    }
    if (l.firstSound >= 0) l.longestGapInside = std::max(l.longestGapInside, gap);
    if (l.firstSound < 0) l.firstSound = w;
    l.lastSound = w;
    ++l.sounding;
    gap = 0;
  }
  return l;
}

class SoundOutputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new NullSinkServer; }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(server_->Ready()) << "the test's audio server did not start";
    testing::WriteSetupFiles(t, 3);
    fs::create_directories(t.root() / "SOUNDS");
    for (const auto& e : fs::directory_iterator(VELQOR_SOUNDS))
      if (e.path().extension() == ".WAV") fs::copy_file(e.path(), t.root() / "SOUNDS" / e.path().filename());
  }

  // Runs the window for `blocks` one-second blocks with one-second flute sounds against
  // the threshold given, the server's output recorded meanwhile.
  Loudness Run(float threshold, int blocks) {
    const QString recording = QDir(QString::fromStdString(t.root().string())).filePath("monitor.raw");
    sim = testing::StartSim(t.root(), 3, "none", 1.0);
    MediaSoundDevice device;
    Form4 form(t.services(), settings, &device);
    form.FormLoad();
    form.Text2->setText("suono");
    form.Text3->setText("Mario");
    form.Startp1Click();
    EXPECT_TRUE(form.flags().Running);
    settings.SoundOneSecond = kFlagSet;
    settings.SoundMelody = settings.SoundCd = 0;
    settings.SoundFile = "FLUTES.WAV";
    settings.Threshold = threshold;
    server_->Record(recording);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.BlockCounter() >= blocks; }, (blocks + 10) * 1000));
    QTest::qWait(300);  // the last sound leaves the server
    form.Stopxx1Click();
    QTest::qWait(300);
    server_->StopRecording();
    EXPECT_TRUE(t.dialogs().MessageTexts().isEmpty()) << t.dialogs().MessageTexts().join("|").toStdString();
    return Measure(recording);
  }

  static NullSinkServer* server_;
  testing::LinkTestServices t{1.0};
  std::unique_ptr<sim::SimInstrument> sim;
  FeedbackSettings settings;
};

NullSinkServer* SoundOutputTest::server_ = nullptr;

TEST_F(SoundOutputTest, AboveTheThresholdTheSoundNeverFallsSilent) {
  const Loudness l = Run(0.0f, 9);
  std::printf("recorded %d ms: sounding %d ms from %d ms to %d ms, longest silence inside %d ms\n", l.windows * 10,
              l.sounding * 10, l.firstSound * 10, l.lastSound * 10, l.longestGapInside * 10);
  ASSERT_GE(l.firstSound, 0) << "nothing was heard";
  EXPECT_GE((l.lastSound - l.firstSound) * 10, 6000) << "the sound lasts as long as the blocks";
  EXPECT_LT(l.longestGapInside * 10, 100) << "a gap between one-second sounds";
}

TEST_F(SoundOutputTest, BelowTheThresholdThereIsSilence) {
  const Loudness l = Run(1e6f, 4);
  EXPECT_GE(l.windows, 150) << "the monitor was recorded";
  EXPECT_EQ(l.sounding, 0);
}

// The playback control alone, a melody playing: a pause and a volume of 0 are heard as
// silence at the server, and the sound comes back with the volume.
TEST_F(SoundOutputTest, PauseAndVolumeActOnWhatTheServerPlays) {
  const QString folder = QString::fromStdString(t.root().string());
  MediaSoundDevice device;
  std::vector<std::string> errors;
  device.onError = [&](const std::string& e) { errors.push_back(e); };
  device.SetFileName(VELQOR_SOUNDS "/MELODY1.WAV");
  device.Command("Open");
  device.Command("Play");
  // What the server plays for a second, once what the output held before has been heard.
  auto heard = [&](const QString& name) {
    QTest::qWait(600);
    server_->Record(folder + "/" + name);
    QTest::qWait(1000);
    server_->StopRecording();
    return Measure(folder + "/" + name);
  };
  const struct {
    const char* what;
    std::function<void()> act;
    bool sounding;
  } steps[] = {
      {"playing", [] {}, true},
      {"paused", [&] { device.Command("Pause"); }, false},
      {"resumed at volume 0",
       [&] {
         device.SetVolume(0);
         device.Command("Play");
       },
       false},
      {"volume 100 again", [&] { device.SetVolume(100); }, true},
  };
  heard("first.raw");  // the recorder's first start is slow to deliver
  int n = 0;
  for (const auto& step : steps) {
    step.act();
    const Loudness l = heard(QString("step%1.raw").arg(++n));
    EXPECT_GE(l.windows, 30) << step.what << ": the monitor was recorded";
    if (step.sounding)
      EXPECT_GE(l.sounding * 10, l.windows * 9) << step.what;
    else
      EXPECT_EQ(l.sounding, 0) << step.what;
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
  device.Command("Stop");
  device.Command("Close");
}

}  // namespace
}  // namespace velqor
