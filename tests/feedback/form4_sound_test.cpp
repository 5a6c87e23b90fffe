// The feedback window's own sound controls: the volume kept with the settings and handed
// to the output, and a failing sound told in a line every session and in one box for the
// program's run.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QtTest/QTest>

#include "device/installation_record.h"
#include "feedback/form4.h"
#include "ui/drawing_surface.h"
#include "platform/sound_device.h"
#include "sim_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

class Form4SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteSetupFiles(t, 3);
    fs::create_directories(t.root() / "SOUNDS");
  }

  // Starts a session against the simulated instrument and runs `blocks` blocks.
  void RunSession(Form4& form, int blocks) {
    form.Text2->setText("seduta");
    form.Text3->setText("Mario");
    form.Startp1Click();
    ASSERT_TRUE(form.flags().Running);
    const int until = form.BlockCounter() + blocks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.BlockCounter() >= until; }, 60000));
    QTest::qWait(20);  // the queued box of the last block
  }

  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim;
  FeedbackSettings settings;
};

TEST_F(Form4SoundTest, VolumeIsKeptWithTheSettingsAndReachesTheOutput) {
  settings.Volume = 35;
  RecordingSoundDevice sound;
  Form4 form(t.services(), settings, &sound);
  form.FormLoad();
  EXPECT_EQ(form.VolumeSlider->value(), 35);
  EXPECT_EQ(sound.volume, 35);
  form.VolumeSlider->setValue(80);
  EXPECT_EQ(settings.Volume, 80);
  EXPECT_EQ(sound.volume, 80);
  form.VolumeSlider->setValue(0);
  EXPECT_EQ(sound.volume, 0);
}

TEST_F(Form4SoundTest, AMissingSoundIsToldInTheLineEverySessionAndInABoxOnce) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  MediaSoundDevice sound;  // the real control: MELODY1.WAV is not there
  Form4 form(t.services(), settings, &sound);
  form.FormLoad();
  RunSession(form, 4);  // the simulated alpha is above the threshold: the melody is wanted at every block
  EXPECT_EQ(t.dialogs().MessageTexts().size(), 1) << t.dialogs().MessageTexts().join("|").toStdString();
  const QString expected = "Suono non riprodotto: file mancante: " +
                           QString::fromStdString((t.root() / "SOUNDS" / "MELODY1.WAV").string());
  EXPECT_EQ(t.dialogs().MessageTexts().value(0), expected);
  EXPECT_EQ(form.SoundStatus->text(), expected);
  EXPECT_TRUE(form.SoundStatus->isVisibleTo(&form));
  QDir().mkpath(VELQOR_ARTIFACTS);
  form.grab().save(QString(VELQOR_ARTIFACTS) + "/form4-sound-failure.png");

  // A new session shows the line again; the box was enough once for the program's run.
  form.Stopxx1Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Acquiring(); }, 20000)) << "the Stop's block has ended";
  t.dialogs().ClearLog();
  RunSession(form, 3);
  EXPECT_EQ(t.dialogs().MessageTexts().filter("Suono"), QStringList());
  EXPECT_EQ(form.SoundStatus->text(), expected);
  form.Stopxx1Click();
}

TEST_F(Form4SoundTest, AnUnreadableSoundNamesTheFileAndWhy) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  t.WriteRootFile("SOUNDS/MELODY1.WAV", "RIFF....AVI ");
  MediaSoundDevice sound;
  Form4 form(t.services(), settings, &sound);
  form.FormLoad();
  RunSession(form, 3);
  ASSERT_EQ(t.dialogs().MessageTexts().size(), 1);
  EXPECT_TRUE(form.SoundStatus->text().contains("MELODY1.WAV: formato audio non riconosciuto")) << form.SoundStatus->text().toStdString();
  form.Stopxx1Click();
}

// The feedback chart says when the sound comes, in one caption on one line.
TEST_F(Form4SoundTest, TheChartTellsTheSoundRuleOnOneLine) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  RecordingSoundDevice sound;
  Form4 form(t.services(), settings, &sound);
  form.FormLoad();
  RunSession(form, 2);
  const QStringList texts = form.Picture(6)->Texts();
  EXPECT_TRUE(texts.contains(" Il suono e' fornito quando le onde EEG sono sopra alla soglia.")) << texts.join("|").toStdString();
  EXPECT_TRUE(texts.contains("Soglia= 1 uV")) << texts.join("|").toStdString();
  QDir().mkpath(VELQOR_ARTIFACTS);
  form.grab().save(QString(VELQOR_ARTIFACTS) + "/form4-running.png");
  form.Stopxx1Click();
}

}  // namespace
}  // namespace velqor
