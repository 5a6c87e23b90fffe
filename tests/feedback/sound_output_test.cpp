// The feedback sound as it comes out of a real audio server: a PulseAudio server of the
// test's own with a null sink, whose monitor is recorded while the feedback window runs
// against the simulated instrument in real time.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

#include "device/installation_record.h"
#include "feedback/feedback_sound.h"
#include "feedback/form4.h"
#include "audio_server_test.h"
#include "null_sink_server.h"
#include "platform/sound_device.h"
#include "sim_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

using testing::Loudness;
using testing::Measure;
using testing::NullSinkServer;
using testing::Windows;
using testing::WriteTone;

// What the window's sound did in each block: playing when the block was done, and the
// longest stretch since the block before in which the device was not playing.
struct BlockSound {
  int block = 0;
  bool rewarded = false;  // this block and the one before were judged on the rewarded side
  bool playing = false;
  int longestSilenceMs = 0;
  QString state;  // the window's sound line
};

// Watches the device every 10 ms and takes a sample at every block.
class BlockSoundWatch {
 public:
  BlockSoundWatch(Form4& form, SoundDevice& device, const FeedbackSettings& settings)
      : form_(form), device_(device), settings_(settings) {
    poll_.setInterval(10);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      if (device_.Playing()) {
        silentSince_.invalidate();
      } else if (!silentSince_.isValid()) {
        silentSince_.start();
      } else {
        longest_ = std::max(longest_, static_cast<int>(silentSince_.elapsed()));
      }
    });
    poll_.start();
    blocks_ = QObject::connect(&form, &Form4::BlockProcessed, [this] {
      const bool rewardedNow = settings_.Threshold == 0;
      samples.push_back({form_.BlockCounter(), rewardedNow && rewardedBefore_, device_.Playing(), longest_,
                         form_.SoundState->text()});
      rewardedBefore_ = rewardedNow;
      longest_ = 0;
      if (silentSince_.isValid()) silentSince_.start();
    });
  }
  std::vector<BlockSound> samples;
  // No more samples: the blocks that follow are the Stop's.
  void Stop() { QObject::disconnect(blocks_); }

 private:
  QMetaObject::Connection blocks_;
  Form4& form_;
  SoundDevice& device_;
  const FeedbackSettings& settings_;
  QTimer poll_;
  QElapsedTimer silentSince_;
  int longest_ = 0;
  bool rewardedBefore_ = false;
};

class SoundOutputTest : public testing::AudioServerTest {
 protected:
  void SetUp() override {
    AudioServerTest::SetUp();
    if (HasFatalFailure()) return;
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

  // Starts a session whose value stays above a threshold of 0 with the sound settings
  // `choose` makes (after Start, which puts the protocol's own back).
  void StartRewarded(Form4& form, const std::function<void()>& choose) {
    sim = testing::StartSim(t.root(), 3, "none", 1.0);
    form.FormLoad();
    form.Text2->setText("suono");
    form.Text3->setText("Mario");
    form.Startp1Click();
    ASSERT_TRUE(form.flags().Running);
    choose();
    settings.Threshold = 0.0f;
  }
  void RunBlocks(Form4& form, int blocks) {
    const int until = form.BlockCounter() + blocks;
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.BlockCounter() >= until; }, (blocks + 10) * 1000));
  }
  void StopSession(Form4& form) {
    form.Stopxx1Click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.Acquiring(); }, 5000));
  }
  QString Recording(const char* name) const {
    return QDir(QString::fromStdString(t.root().string())).filePath(name);
  }

  testing::LinkTestServices t{1.0};
  std::unique_ptr<sim::SimInstrument> sim;
  FeedbackSettings settings;
};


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

// The playback control alone: a sound started while another is playing, or after a pause,
// replaces what the output had queued of the other instead of following it: played for a
// moment and stopped (which drops what is queued), it is heard for most of that moment.
TEST_F(SoundOutputTest, ANewSoundReplacesWhatWasQueued) {
  constexpr int kA = 5000, kB = 15000, kBPlayedMs = 250;
  const fs::path a = t.root() / "A.WAV", b = t.root() / "B.WAV";
  WriteTone(a, 5.0, kA);
  WriteTone(b, 2.0, kB);
  const QString folder = QString::fromStdString(t.root().string());
  const struct {
    const char* what;
    bool pauseFirst;
  } cases[] = {{"switch while playing", false}, {"after a pause", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString recording = folder + "/replace.raw";
    server_->Record(recording);
    // The recorder is slow to deliver at first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(recording).size() > 0; }, 5000));
    MediaSoundDevice device;
    device.SetFileName(a.string());
    device.Command("Open");
    device.Command("Play");
    QTest::qWait(1000);
    if (c.pauseFirst) {
      device.Command("Pause");
      QTest::qWait(300);
    }
    device.Command("Close");
    device.SetFileName(b.string());
    device.Command("Open");
    device.Command("Play");
    QTest::qWait(kBPlayedMs);
    device.Command("Stop");
    device.Command("Close");
    QTest::qWait(300);
    server_->StopRecording();
    const std::string w = Windows(recording, kA, kB);
    const size_t firstA = w.find('a'), firstB = w.find('b');
    ASSERT_NE(firstA, std::string::npos) << w;
    ASSERT_NE(firstB, std::string::npos) << w;
    EXPECT_GE(10 * std::count(w.begin(), w.end(), 'b'), kBPlayedMs / 2) << w;
    // Nothing of the first sound after the second started...
    EXPECT_EQ(w.find('a', firstB), std::string::npos) << w;
    if (c.pauseFirst) {
      // ...nor after the pause.
      EXPECT_EQ(w.find('a', w.find('0', firstA)), std::string::npos) << w;
    } else {
      // ...and no silence between the two.
      const size_t lastA = w.rfind('a');
      ASSERT_LT(lastA, firstB) << w;
      EXPECT_EQ(w.substr(lastA, firstB - lastA).find('0'), std::string::npos) << w;
    }
  }
}

// The playback control alone: "Play" on a sound or a folder that has played to its end
// plays it again from its start, never silently.
TEST_F(SoundOutputTest, PlayAfterTheEndPlaysAgain) {
  const fs::path folder = t.root() / "brani";
  fs::create_directories(folder);
  WriteTone(folder / "01.WAV", 0.3);
  WriteTone(folder / "02.WAV", 0.3);
  for (const fs::path& name : {folder / "01.WAV", folder}) {
    SCOPED_TRACE(name.string());
    MediaSoundDevice device;
    int ends = 0;
    device.onDone = [&](int) { ++ends; };
    device.SetFileName(name.string());
    device.Command("Open");
    device.Command("Play");
    EXPECT_TRUE(device.Playing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends == 1; }, 5000));
    EXPECT_FALSE(device.Playing());
    device.Command("Play");
    EXPECT_TRUE(device.Playing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ends == 2; }, 5000));
    device.Command("Close");
  }
}

// Every sound mode, the value kept on the rewarded side past the end of the sound or of
// the folder's last track: the sound starts again at once, so the device is playing at
// every block after it and the server never falls silent for long.
TEST_F(SoundOutputTest, AWantedSoundThatEndsIsHeardAgainAtOnce) {
  const fs::path sounds = t.root() / "SOUNDS", tracks = t.root() / "brani";
  fs::create_directories(tracks);
  struct Mode {
    const char* name;
    std::function<void()> write, choose;
  } modes[] = {
      {"one-second sounds shorter than a block",
       [&] {
         for (int d = 1; d <= 7; ++d) WriteTone(sounds / ("FX" + std::to_string(d) + ".WAV"), 0.4);
       },
       [&] {
         settings.SoundOneSecond = kFlagSet;
         settings.SoundMelody = settings.SoundCd = 0;
         settings.SoundFile = "FLUTES.WAV";
       }},
      {"melody", [&] { WriteTone(sounds / "MELODY1.WAV", 1.5); }, [] {}},
      {"music folder",
       [&] {
         WriteTone(tracks / "01.wav", 0.7);
         WriteTone(tracks / "02.WAV", 0.7);
       },
       [&] {
         settings.SoundCd = kFlagSet;
         settings.SoundOneSecond = settings.SoundMelody = 0;
         settings.CdFolder = tracks.string();
         settings.SoundLoaded = 0;
       }},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    for (const auto& e : fs::directory_iterator(sounds)) fs::remove(e.path());
    mode.write();
    MediaSoundDevice device;
    Form4 form(t.services(), settings, &device);
    int ends = 0;
    StartRewarded(form, mode.choose);
    auto toWindow = device.onDone;
    device.onDone = [&](int code) {
      ++ends;
      toWindow(code);
    };
    BlockSoundWatch watch(form, device, settings);
    server_->Record(Recording("ends.raw"));
    RunBlocks(form, 6);
    server_->StopRecording();
    watch.Stop();
    StopSession(form);
    EXPECT_EQ(form.SoundState->text(), "Suono: fermo");
    EXPECT_GE(ends, 2) << "the sound played to its end in the run";
    // From the second block on, the first one having started the sound.
    int checked = 0, longest = 0;
    for (size_t i = 1; i < watch.samples.size(); ++i) {
      const BlockSound& b = watch.samples[i];
      if (!b.rewarded) continue;
      ++checked;
      longest = std::max(longest, b.longestSilenceMs);
      EXPECT_TRUE(b.playing) << "block " << b.block;
      EXPECT_LT(b.longestSilenceMs, 250) << "block " << b.block;
      EXPECT_EQ(b.state, "Suono: in riproduzione") << "block " << b.block;
    }
    EXPECT_GE(checked, 4);
    const Loudness l = Measure(Recording("ends.raw"));
    std::printf("%s: device silent at most %d ms in a block; at the server sounding %d of %d ms, longest silence %d ms\n",
                mode.name, longest, l.sounding * 10, l.windows * 10, l.longestGapInside * 10);
    EXPECT_LT(l.longestGapInside * 10, 300) << "a silence at the server";
    EXPECT_TRUE(t.dialogs().MessageTexts().isEmpty()) << t.dialogs().MessageTexts().join("|").toStdString();
  }
}

// The users' case: the melody ends just as the value crosses the threshold; once it is
// back on the rewarded side the melody is heard again.
TEST_F(SoundOutputTest, AMelodyEndingAsTheValueCrossesIsHeardWhenItComesBack) {
  WriteTone(t.root() / "SOUNDS" / "MELODY1.WAV", 1.5);
  MediaSoundDevice device;
  Form4 form(t.services(), settings, &device);
  StartRewarded(form, [] {});
  bool crossed = false;
  auto toWindow = device.onDone;
  device.onDone = [&](int code) {
    toWindow(code);
    if (crossed) return;
    crossed = true;
    settings.Threshold = 1e6f;  // this block is judged below: the melody pauses
  };
  BlockSoundWatch watch(form, device, settings);
  QObject::connect(&form, &Form4::BlockProcessed, [&] {
    if (crossed) settings.Threshold = 0.0f;  // and back on the rewarded side from the next one
  });
  server_->Record(Recording("crossing.raw"));
  RunBlocks(form, 7);
  server_->StopRecording();
  watch.Stop();
  StopSession(form);
  ASSERT_TRUE(crossed) << "the melody reached its end";
  int after = 0;
  for (const BlockSound& b : watch.samples)
    if (b.rewarded && b.block > 2) {
      ++after;
      EXPECT_TRUE(b.playing) << "block " << b.block;
      EXPECT_EQ(b.state, "Suono: in riproduzione") << "block " << b.block;
    }
  EXPECT_GE(after, 2);
  const Loudness l = Measure(Recording("crossing.raw"));
  std::printf("crossing: at the server sounding %d of %d ms, from %d ms to %d ms\n", l.sounding * 10, l.windows * 10,
              l.firstSound * 10, l.lastSound * 10);
  EXPECT_GE(l.lastSound, l.windows - 150) << "silent for the last seconds";
}

// A source that cannot play gives way to the next one with one line and no box: a CD
// without a disc or a folder, then the melody type back (as Start puts it) without
// reloading being asked for.
TEST_F(SoundOutputTest, AFailedSourceFallsBackWithOneLine) {
  for (const auto& e : fs::directory_iterator(t.root() / "SOUNDS")) fs::remove(e.path());
  WriteTone(t.root() / "SOUNDS" / "MELODY2.WAV", 3.0);
  MediaSoundDevice device;
  Form4 form(t.services(), settings, &device);
  StartRewarded(form, [&] {
    settings.SoundCd = kFlagSet;
    settings.SoundOneSecond = settings.SoundMelody = 0;
    settings.CdFolder.clear();
    settings.SoundLoaded = 0;
  });
  EXPECT_EQ(form.SoundState->objectName(), "SoundState");
  EXPECT_EQ(form.SoundState->accessibleName(), "Stato del suono");
  EXPECT_EQ(form.SoundState->text(), "Suono: fermo");
  RunBlocks(form, 2);
  EXPECT_TRUE(device.Playing());
  EXPECT_EQ(device.OpenFile(), (t.root() / "SOUNDS" / "MELODY2.WAV").string());
  EXPECT_EQ(form.SoundStatus->text().toStdString(),
            "Suono sostituito da MELODY2.WAV: nessun CD audio trovato e nessuna cartella di brani scelta");
  EXPECT_EQ(form.SoundState->text(), "Suono: in riproduzione");
  EXPECT_TRUE(t.dialogs().MessageTexts().isEmpty()) << t.dialogs().MessageTexts().join("|").toStdString();

  // Below the threshold it pauses and the line says so.
  settings.Threshold = 1e6f;
  RunBlocks(form, 1);
  EXPECT_FALSE(device.Playing());
  EXPECT_EQ(form.SoundState->text(), "Suono: fermo");

  // The melody type again with SoundLoaded left set, as Start puts it back: the melody is
  // loaded, not the CD's empty name resumed.
  settings.SoundCd = 0;
  settings.SoundMelody = kFlagSet;
  settings.SoundFile = "MELODY2.WAV";
  device.Command("Close");  // nothing of the stand-in left to resume
  settings.Threshold = 0.0f;
  RunBlocks(form, 2);
  EXPECT_TRUE(device.Playing());
  EXPECT_EQ(form.SoundState->text(), "Suono: in riproduzione");
  StopSession(form);
  EXPECT_TRUE(t.dialogs().MessageTexts().isEmpty()) << t.dialogs().MessageTexts().join("|").toStdString();
}

}  // namespace
}  // namespace velqor
