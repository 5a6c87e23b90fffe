/*
 * Checks the sound playback layer from the bytes of a wave file up to the device that takes word
 * commands. Decoding is tried on byte strings built in memory and on the sound files in the
 * VELQOR_SOUNDS folder, then the cache of decoded sounds is driven through rewrites and removal of
 * its files. The real device is given a file name first and a command word after, and is judged by
 * its open name, its last error and its callbacks. The recording fake is tested last, by the log
 * it keeps and the completion it reports.
 */
#include "platform/sound_device.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>

#include "platform/decoded_sound_cache.h"
#include "platform/sound_file.h"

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
  // Three ways to have nothing to play: a file that does not exist, a folder without tracks, and
  // no name.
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

// A wave file's bytes: a format chunk, maybe an extra chunk, then the data.
std::string Wave(int format, int channels, int rate, int bits, const std::string& data, bool extraChunk = false) {
  // Writes the low byte first whatever the byte order of the host: le(44100, 4) gives 44 AC 00 00
  // in hex.
  auto le = [](uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  // The body starts at "WAVE" because the RIFF size counts what follows the size field, so it is
  // the file's length less 8. Without the extra chunk the data begins at byte 44.
  std::string body = "WAVEfmt " + le(16, 4) + le(format, 2) + le(channels, 2) + le(rate, 4) +
                     le(rate * channels * bits / 8, 4) + le(channels * bits / 8, 2) + le(bits, 2);
  // The declared size stays 3 although 4 bytes follow; a reader that does not step over the pad
  // byte looks for "data" one byte too early.
  if (extraChunk) body += "LIST" + le(3, 4) + "abc" + std::string(1, '\0');  // odd size, padded
  body += "data" + le(static_cast<uint32_t>(data.size()), 4) + data;
  return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

TEST(SoundFile, ReadsWaveFilesAndRefusesWhatIsNoSound) {
  struct Case { std::string name, bytes; bool ok; int rate, channels; std::vector<int16_t> samples; };
  // Eight-bit samples are unsigned around 128, so 0x80 becomes 0 and 0xFF becomes 127 * 256; the
  // explicit length 3 keeps the zero byte in the string. Cutting at 46 leaves two data bytes,
  // "ab", read low byte first as 0x6261. The 24-bit "abc" loses its lowest byte and gives 0x6362.
  // Cutting at 36 ends the file right after the format chunk.
  const Case cases[] = {
      {"8-bit mono", Wave(1, 1, 8000, 8, std::string("\x80\xFF\x00", 3)), true, 8000, 1, {0, 127 * 256, -128 * 256}},
      {"16-bit stereo after another chunk", Wave(1, 2, 44100, 16, std::string("\x01\x00\xFF\xFF", 4), true), true,
       44100, 2, {1, -1}},
      {"data cut short plays what is there", Wave(1, 1, 8000, 16, "abcd").substr(0, 46), true, 8000, 1, {0x6261}},
      {"compressed", Wave(17, 1, 8000, 4, "abcd"), false, 0, 0, {}},
      {"24-bit to its top 16 bits", Wave(1, 1, 8000, 24, "abc"), true, 8000, 1, {0x6362}},
      {"not a wave", "RIFF....AVI LIST", false, 0, 0, {}},
      {"no sound at all", std::string(4000, 'x'), false, 0, 0, {}},
      {"no data chunk", Wave(1, 1, 8000, 8, "").substr(0, 36), false, 0, 0, {}},
      {"empty", "", false, 0, 0, {}},
  };
  for (const Case& c : cases) {
    DecodedSound sound;
    std::string error;
    EXPECT_EQ(DecodeSound(c.bytes, &sound, &error), c.ok) << c.name << ": " << error;
    // A refused case ends here, so its zero rate, zero channels and empty samples are never
    // compared.
    if (!c.ok) {
      EXPECT_NE(error, "") << c.name;
      continue;
    }
    EXPECT_EQ(sound.rate, c.rate) << c.name;
    EXPECT_EQ(sound.channels, c.channels) << c.name;
    EXPECT_EQ(sound.samples, c.samples) << c.name;
  }
}

TEST(SoundFile, TheShippedSoundsAreReadable) {
  for (const QString& name : QDir(VELQOR_SOUNDS).entryList({"*.WAV"})) {
    DecodedSound sound;
    std::string error;
    ASSERT_TRUE(ReadSoundFile(std::string(VELQOR_SOUNDS) + "/" + name.toStdString(), &sound, &error)) << error;
    // The cast keeps the fraction of a second, which an integer division would drop.
    const double seconds = static_cast<double>(sound.Frames()) / sound.rate;
    if (name.startsWith("MELODY")) {
      EXPECT_GE(seconds, 120.0) << name.toStdString();
    }
    if (name.contains("X")) {
      EXPECT_GE(seconds, 1.0) << name.toStdString();
    }
  }
}

// A file opened again is not decoded again unless it changed; the sounds used longest ago
// are given up past the bound, and a file gone is a failure, not a sound kept.
TEST(SoundFile, TheCacheGivesTheSoundAgainUntilTheFileChanges) {
  QTemporaryDir dir;
  const std::string a = dir.path().toStdString() + "/a.wav", b = dir.path().toStdString() + "/b.wav";
  std::ofstream(a, std::ios::binary) << Wave(1, 1, 8000, 16, std::string(200, '\1'));
  std::ofstream(b, std::ios::binary) << Wave(1, 1, 8000, 16, std::string(200, '\2'));
  DecodedSoundCache cache(150);  // room for one of the two
  std::string error;
  const auto first = cache.Read(a, &error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(cache.Read(a, &error), first);
  // The file grows from 244 to 444 bytes, so the two versions differ in size even if their write
  // times are equal.
  std::ofstream(a, std::ios::binary) << Wave(1, 1, 8000, 16, std::string(400, '\3'));
  const auto changed = cache.Read(a, &error);
  ASSERT_TRUE(changed) << error;
  EXPECT_NE(changed, first);
  // 400 bytes at two bytes a frame make 200 frames, and two bytes of 3 make the sample 0x0303.
  EXPECT_EQ(changed->Frames(), 200);
  EXPECT_EQ(changed->samples[0], 0x0303);
  const auto other = cache.Read(b, &error);
  ASSERT_TRUE(other);
  EXPECT_EQ(cache.Read(b, &error), other);
  // The file has not changed since it was last read, so a different result can only come from
  // decoding it anew.
  EXPECT_NE(cache.Read(a, &error), changed) << "given up for the other";
  std::filesystem::remove(a);
  EXPECT_FALSE(cache.Read(a, &error));
  EXPECT_EQ(error, "file non leggibile");
  // A file rewritten while a worker decoded it: the sound is not taken for the new file.
  std::ofstream(a, std::ios::binary) << Wave(1, 1, 8000, 16, std::string(200, '\4'));
  // The stamp must be taken before decoding: taken afterwards, it could describe a newer file than
  // the samples came from.
  const auto before = DecodedSoundCache::StampOf(a);
  ASSERT_TRUE(before);
  DecodedSound decoded;
  ASSERT_TRUE(ReadSoundFile(a, &decoded, &error)) << error;
  std::ofstream(a, std::ios::binary) << Wave(1, 1, 8000, 16, std::string(300, '\5'));
  // The stamp handed over belongs to the 244-byte file, while the one now on disk has 344 bytes.
  cache.Keep(a, before, std::make_shared<DecodedSound>(decoded));
  EXPECT_FALSE(cache.Find(a)) << "decoded from the file as it was before";
}

TEST(SoundDevice, AFolderOpensAsItsTracksAndEachFailureIsToldWithItsName) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  std::vector<std::string> told;
  MediaSoundDevice device;
  device.onError = [&](const std::string& text) { told.push_back(text); };

  device.SetFileName(folder);  // no tracks yet
  device.Command("Open");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "nessun brano audio in " + folder);
  device.Command("Play");  // nothing open: already told
  EXPECT_EQ(told.size(), 1u);

  std::ofstream(folder + "/Track 2.wav", std::ios::binary) << Wave(1, 2, 44100, 16, std::string(400, '\0'));
  std::ofstream(folder + "/Track 1.WAV", std::ios::binary) << Wave(1, 2, 44100, 16, std::string(400, '\0'));
  std::ofstream(folder + "/cover.jpg") << "x";
  // Named as music, yet no sound: passed over with one line, also when the folder opens again.
  std::ofstream(folder + "/Track 0.MP3") << std::string(4000, 'x');
  std::vector<std::string> notices;
  device.onNotice = [&](const std::string& line) { notices.push_back(line); };
  for (int opening = 0; opening < 2; ++opening) {
    device.Command("Open");
    EXPECT_EQ(device.OpenFile(), folder);
    // Opening succeeds before the bad track is known; its notice comes later, while the event loop
    // runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return notices.size() == 1; }, 5000)) << "told once the decode fails";
    // In the second round the wait above returns at once, as the first notice is still counted.
    // This pause gives a repeated notice time to arrive, which the comparison after the loop would
    // show.
    QTest::qWait(50);
    // A skipped track is a notice and not an error, so neither LastError nor onError reports it.
    EXPECT_EQ(device.LastError(), "");
    device.Command("Close");
  }
  EXPECT_EQ(notices, std::vector<std::string>{"Brano saltato, non riproducibile: Track 0.MP3 (formato audio non riconosciuto)"});
  EXPECT_EQ(told.size(), 1u);

  device.SetFileName("");  // the compact disc with no disc and no folder
  device.Command("Open");
  EXPECT_EQ(told.back(), "nessun CD audio trovato e nessuna cartella di brani scelta");
  device.SetFileName(folder + "/NONE.WAV");
  device.Command("Open");
  EXPECT_EQ(told.back(), "file mancante: " + folder + "/NONE.WAV");
  EXPECT_EQ(device.LastError(), told.back());
}

TEST(SoundDevice, RecordingFakeLogsNamesAndWordsAndNotifies) {
  RecordingSoundDevice fake;
  int code = 0;
  fake.onDone = [&](int c) { code = c; };
  fake.SetFileName("a.wav");
  fake.Command("Open");
  fake.SetFileName("");
  fake.Command("Close");
  // An entry pairs a command with the name set at that moment; setting a name adds no entry by
  // itself.
  EXPECT_EQ(fake.log, (std::vector<RecordingSoundDevice::Entry>{{"a.wav", "Open"}, {"", "Close"}}));
  // The callback runs inside this call, so the code can be checked without an event loop.
  fake.EmitDone();
  EXPECT_EQ(code, kSoundNotifySuccessful);
}

}  // namespace
}  // namespace velqor
