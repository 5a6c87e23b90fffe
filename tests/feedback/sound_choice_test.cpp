// The trainee's own music in every format, the output the trainer chooses and the test
// sound of the settings dialog, heard at a real audio server of the test's own.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "feedback/form5.h"
#include "audio_server_test.h"
#include "null_sink_server.h"
#include "platform/sound_device.h"
#include "platform/sound_file.h"
#include "test_services.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;
using testing::Loudness;
using testing::Measure;
using testing::NullSinkServer;
using testing::Peak;

constexpr int kAmplitude = 12000;

// A steady 440 Hz tone written by libsndfile in the format given, mono.
void WriteTone(const fs::path& file, int format, int rate, double seconds) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = format;
  SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_TRUE(f) << file << ": " << sf_strerror(nullptr);
  std::vector<short> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<short>(kAmplitude * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / rate));
  EXPECT_EQ(sf_write_short(f, samples.data(), static_cast<sf_count_t>(samples.size())),
            static_cast<sf_count_t>(samples.size()));
  sf_close(f);
}

void WriteWave(const fs::path& file, double seconds) { WriteTone(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, seconds); }

class SoundChoiceTest : public testing::AudioServerTest {
 protected:
  void SetUp() override {
    AudioServerTest::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directories(t.root() / "SOUNDS");
  }

  QString Recording(const QString& name) const { return QString::fromStdString((t.root() / name.toStdString()).string()); }

  // Records the sinks named while `act` runs, then for `afterMs` more; the recorder is
  // slow to deliver at first, so it is running before anything plays.
  std::vector<QString> Hear(const std::vector<QString>& sinks, const std::function<void()>& act, int afterMs) {
    std::vector<QString> files;
    std::vector<std::unique_ptr<NullSinkServer::Recorder>> recorders;
    for (const QString& sink : sinks) {
      files.push_back(Recording(sink + QString::number(++recordings_) + ".raw"));
      recorders.push_back(std::make_unique<NullSinkServer::Recorder>(*server_, files.back(), sink));
    }
    for (const QString& file : files)
      EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(file).size() > 0; }, 5000)) << file.toStdString();
    act();
    QTest::qWait(afterMs);
    recorders.clear();
    return files;
  }

  testing::TestServices t;
  int recordings_ = 0;
};


// A melody of each format the suite plays is heard at the sink, whole.
TEST_F(SoundChoiceTest, AMelodyOfEachFormatPlaysAtTheSink) {
  const struct {
    const char* file;
    int format, rate;
  } formats[] = {
      {"MELODY1.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050},
      {"MELODY2.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100},
      {"MELODY3.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100},
      {"MELODY4.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000},
      {"MELODY5.Mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100},
  };
  for (const auto& f : formats) {
    SCOPED_TRACE(f.file);
    const fs::path file = t.root() / "SOUNDS" / f.file;
    WriteTone(file, f.format, f.rate, 1.0);
    MediaSoundDevice device;
    std::vector<std::string> told;
    device.onError = [&](const std::string& e) { told.push_back(e); };
    device.onNotice = [&](const std::string& e) { told.push_back(e); };
    const auto heard = Hear({"nullsink"}, [&] {
      device.SetFileName(file.string());
      device.Command("Open");
      device.Command("Play");
    }, 1400);
    EXPECT_TRUE(told.empty()) << told.front();
    const Loudness l = Measure(heard[0]);
    EXPECT_GE(l.sounding * 10, 900) << "heard for most of its second";
    EXPECT_LE(l.sounding * 10, 1100) << "heard for no more than its second";
    EXPECT_LT(l.longestGapInside, 2);
    EXPECT_NEAR(Peak(heard[0]), kAmplitude, kAmplitude / 5) << "at its own loudness";
  }
}

// A music folder with a file that does not decode: the file is named once, the next one
// plays, and the folder played again names it no more.
TEST_F(SoundChoiceTest, AnUndecodableFileIsNamedOnceAndTheNextPlays) {
  const fs::path folder = t.root() / "brani";
  fs::create_directories(folder);
  std::ofstream(folder / "01 rotto.ogg") << std::string(8000, 'x');
  WriteTone(folder / "02.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 0.5);
  MediaSoundDevice device;
  std::vector<std::string> errors, notices;
  int ends = 0;
  device.onError = [&](const std::string& e) { errors.push_back(e); };
  device.onNotice = [&](const std::string& e) { notices.push_back(e); };
  device.onDone = [&](int) { ++ends; };
  const auto heard = Hear({"nullsink"}, [&] {
    device.SetFileName(folder.string());
    device.Command("Open");
    device.Command("Play");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends == 1; }, 5000));
    device.Command("Play");  // the folder again, from its start
  }, 800);
  EXPECT_EQ(ends, 2);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(notices, std::vector<std::string>{"Brano saltato, non riproducibile: 01 rotto.ogg (formato audio non riconosciuto)"});
  const Loudness l = Measure(heard[0]);
  EXPECT_GE(l.sounding * 10, 900) << "the second file, twice";
}

// A piece never decoded before is decoded away from the window's thread: "Open" and
// "Play" return while the decode waits (here on a latch the test opens), the window's
// loop goes on answering, and the sound starts once it is decoded. Opened again, it is
// not decoded again.
TEST_F(SoundChoiceTest, AFirstDecodeLeavesTheWindowAnsweringAndPlaysWhenDone) {
  const fs::path melody = t.root() / "SOUNDS" / "MELODY1.WAV";
  WriteWave(melody, 0.8);
  std::promise<void> latch;
  const std::shared_future<void> opened = latch.get_future().share();
  std::atomic<int> decodes{0};
  std::atomic<bool> onCallersThread{false};
  const std::thread::id caller = std::this_thread::get_id();
  MediaSoundDevice device([&, opened](const std::string& path, DecodedSound* sound, std::string* error) {
    ++decodes;
    onCallersThread = std::this_thread::get_id() == caller;
    opened.wait_for(std::chrono::seconds(10));  // never for ever, should it run on the caller's thread
    return ReadSoundFile(path, sound, error);
  });
  std::vector<std::string> errors;
  device.onError = [&](const std::string& e) { errors.push_back(e); };
  const auto heard = Hear({"nullsink"}, [&] {
    device.SetFileName(melody.string());
    device.Command("Open");
    device.Command("Play");
    EXPECT_EQ(device.OpenFile(), melody.string());
    EXPECT_TRUE(device.Playing()) << "asked to play, decoding";
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 10; }, 5000)) << "the window's loop answers";
    EXPECT_EQ(decodes, 1);
    latch.set_value();
  }, 1500);
  EXPECT_FALSE(onCallersThread);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_GE(Measure(heard[0]).sounding * 10, 700) << "the whole sound, once decoded";
  device.Command("Close");
  device.Command("Open");
  device.Command("Play");
  EXPECT_TRUE(device.Playing());
  EXPECT_EQ(decodes, 1) << "taken from what was decoded before";
  device.Command("Stop");
}

// The settings dialog lists the server's outputs, the default first; the sound of a
// device set to the chosen one arrives there and nowhere else, and "Prova suono" plays
// the reward sound there for two seconds at the chosen volume.
TEST_F(SoundChoiceTest, TheChosenOutputIsListedHeardAndTried) {
  const int module = server_->AddSink("seconda", "Cuffie di prova");
  ASSERT_GE(module, 0);
  WriteWave(t.root() / "SOUNDS" / "MELODY1.WAV", 0.8);
  FeedbackSettings settings;
  settings.Volume = 50;
  auto* form = new Form5(t.services(), settings);
  QStringList entries;
  for (int i = 0; i < form->Combo1->count(); ++i) entries << form->Combo1->itemText(i);
  EXPECT_EQ(entries.value(0), "Uscita predefinita");
  EXPECT_EQ(entries.size(), 3) << entries.join("|").toStdString();
  EXPECT_TRUE(entries.contains("Cuffie di prova")) << entries.join("|").toStdString();
  EXPECT_EQ(form->Combo1->accessibleName(), "Uscita audio");
  const int row = form->Combo1->findText("Cuffie di prova");
  form->Combo1->setCurrentIndex(row);
  emit form->Combo1->activated(row);
  EXPECT_EQ(settings.SoundOutput, "seconda");

  // The feedback window's device, on the output the settings name.
  {
    MediaSoundDevice device;
    const auto heard = Hear({"nullsink", "seconda"}, [&] {
      device.SetOutput(settings.SoundOutput);
      device.SetFileName((t.root() / "SOUNDS" / "MELODY1.WAV").string());
      device.Command("Open");
      device.Command("Play");
    }, 1200);
    EXPECT_EQ(Measure(heard[0]).sounding, 0) << "nothing on the default output";
    EXPECT_GE(Measure(heard[1]).sounding * 10, 700) << "the sound on the chosen one";
  }

  // "Prova suono", pressed from the keyboard: the melody, shorter than the test, heard
  // again until the two seconds end.
  EXPECT_EQ(form->Command1->text(), "Prova suono");
  EXPECT_EQ(form->Command1->objectName(), "Command1");
  const auto tried = Hear({"nullsink", "seconda"}, [&] {
    form->Command1->setFocus();
    QTest::keyClick(form->Command1, Qt::Key_Return);
  }, 2800);
  const Loudness onDefault = Measure(tried[0]), onChosen = Measure(tried[1]);
  EXPECT_EQ(onDefault.sounding, 0);
  EXPECT_NEAR(onChosen.sounding * 10, Form5::kTestSoundMs, 300);
  EXPECT_LT(onChosen.longestGapInside * 10, 100);
  EXPECT_NEAR(Peak(tried[1]), kAmplitude / 2, kAmplitude / 10) << "at the volume of the settings";
  EXPECT_TRUE(t.dialogs().MessageTexts().isEmpty()) << t.dialogs().MessageTexts().join("|").toStdString();
  delete form;
  EXPECT_TRUE(server_->RemoveSink(module));
}

// An output chosen before that has gone: the sound plays on the default, and this is told
// once, not at every start.
TEST_F(SoundChoiceTest, AnOutputThatHasGoneGivesWayToTheDefaultToldOnce) {
  const int module = server_->AddSink("usb", "Altoparlanti USB");
  ASSERT_GE(module, 0);
  WriteWave(t.root() / "SOUNDS" / "MELODY1.WAV", 3.0);
  MediaSoundDevice device;
  std::vector<std::string> errors, notices;
  device.onError = [&](const std::string& e) { errors.push_back(e); };
  device.onNotice = [&](const std::string& e) { notices.push_back(e); };
  device.SetOutput("usb");
  device.SetFileName((t.root() / "SOUNDS" / "MELODY1.WAV").string());
  device.Command("Open");
  const struct {
    const char* what;
    std::function<void()> act;
  } steps[] = {
      {"playing when the output goes",
       [&] {
         device.Command("Play");
         QTest::qWait(300);
         ASSERT_TRUE(server_->RemoveSink(module));
         QTest::qWait(200);
         device.Command("Pause");
         device.Command("Play");
       }},
      {"started again", [&] {
         device.Command("Stop");
         device.Command("Play");
       }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const auto heard = Hear({"nullsink"}, step.act, 600);
    EXPECT_GE(Measure(heard[0]).sounding * 10, 400) << "heard on the default output";
  }
  device.Command("Stop");
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(notices, std::vector<std::string>{"Uscita audio scelta non disponibile: suono sull'uscita predefinita"});
}

}  // namespace
}  // namespace velqor
