#include "platform/sound_device.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace velqor {
namespace {

const std::string kWav = std::string(VELQOR_SOUNDS) + "/FX1.WAV";

TEST(SoundDevice, OpensAnExistingWaveAndTakesEveryCommand) {
  MediaSoundDevice device;
  device.SetFileName(kWav);
  EXPECT_EQ(device.FileName(), kWav);
  device.Command("Open");
  EXPECT_EQ(device.LastError(), "");
  EXPECT_EQ(device.OpenFile(), kWav);
  for (const char* word : {"Play", "Pause", "Play", "Prev", "Stop", "Open", "Close"}) device.Command(word);
  EXPECT_EQ(device.OpenFile(), "");
  device.Command("Close");  // closing a closed device is harmless
}

TEST(SoundDevice, MissingFileOrEmptyNameLeavesItSilent) {
  QTemporaryDir dir;
  for (const std::string& name : {dir.path().toStdString() + "/NONE.WAV", dir.path().toStdString(), std::string()}) {
    MediaSoundDevice device;
    device.SetFileName(name);
    device.Command("Open");
    EXPECT_NE(device.LastError(), "") << name;
    EXPECT_EQ(device.OpenFile(), "");
    device.Command("Play");
    EXPECT_NE(device.LastError(), "");
    device.Command("Pause");
    device.Command("Close");
  }
}

TEST(SoundDevice, RecordingFakeLogsNamesAndWordsAndNotifies) {
  RecordingSoundDevice fake;
  int code = 0;
  fake.onDone = [&](int c) { code = c; };
  fake.SetFileName("a.wav");
  fake.Command("Open");
  fake.SetFileName("");
  fake.Command("Close");
  EXPECT_EQ(fake.log, (std::vector<RecordingSoundDevice::Entry>{{"a.wav", "Open"}, {"", "Close"}}));
  fake.EmitDone();
  EXPECT_EQ(code, kSoundNotifySuccessful);
}

}  // namespace
}  // namespace velqor
