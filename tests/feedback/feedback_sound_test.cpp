/*
 * Drives the feedback sound against a device that logs its commands, so that a test can compare
 * their exact order. For each block DriveFeedbackSound() turns a wanted flag into commands, guided
 * by the playing flag and the SoundLoaded setting that earlier blocks left behind. The device's
 * done signal goes to FeedbackSoundDone(), which can clear SoundLoaded so that the next wanted
 * block loads the file afresh. KeepFeedbackSoundHeard() is called after a block and, when a wanted
 * sound is not heard, loads it again or tries others from the folder.
 */
#include "feedback/feedback_sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace velqor {
namespace {

using Log = std::vector<RecordingSoundDevice::Entry>;

const std::filesystem::path kFolder = "/r/SOUNDS";
std::string In(const std::string& name) { return (kFolder / name).string(); }

struct Drive {
  FeedbackSettings settings;
  RecordingSoundDevice device;
  int16_t playing = 0;
  double r = 0.0;

  // At most one of the three flags is set. type becomes a string first because == on two char
  // pointers would compare addresses.
  explicit Drive(const char* type, const std::string& file) {
    settings.SoundOneSecond = std::string(type) == "one" ? kFlagSet : 0;
    settings.SoundMelody = std::string(type) == "melody" ? kFlagSet : 0;
    settings.SoundCd = std::string(type) == "cd" ? kFlagSet : 0;
    settings.SoundFile = file;
    // The callback keeps a pointer to this object, so a Drive must not be copied or moved once
    // built.
    device.onDone = [this](int code) { FeedbackSoundDone(code, settings); };
  }
  void Block(int16_t wanted) {
    // r is read at the moment of the draw, so a test sets it before the block it should affect.
    DriveFeedbackSound(wanted, playing, settings, device, kFolder, [this] { return r; });
  }
};

TEST(FeedbackSound, VariantDigitsAndNames) {
  // The digit is the whole part of r * 7, plus 1, for r from 0 up to but not including 1: 0.142857
  // * 7 = 0.999999 gives 1, and 0.15 * 7 = 1.05 gives 2.
  const std::pair<double, int> digits[] = {{0.0, 1}, {0.142857, 1}, {0.15, 2}, {0.5, 4}, {0.999999, 7}};
  for (const auto& [r, d] : digits) EXPECT_EQ(VariantDigit(r), d) << r;
  const std::pair<const char*, const char*> names[] = {
      {"VIBRAS.WAV", "VX3.WAV"}, {"pianos.wav", "PX3.WAV"}, {"Flutes.Wav", "FX3.WAV"}, {"MELODY1.WAV", ""}, {"", ""}};
  for (const auto& [timbre, variant] : names) EXPECT_EQ(VariantFileName(timbre, 3), variant) << timbre;
}

TEST(FeedbackSound, OneSecondVariantsStartAfreshAtEveryWantedBlock) {
  Drive d("one", "pianos.wav");
  d.Block(0);
  EXPECT_TRUE(d.device.log.empty());  // silent and not wanted: nothing
  d.r = 0.0;
  d.Block(1);
  // 0.99 * 7 = 6.93, hence variant 7. SoundLoaded stays 0 for these sounds, so the second wanted
  // block closes and opens again although playing is already 1.
  d.r = 0.99;
  d.Block(1);
  EXPECT_EQ(d.settings.SoundFile, "PIANOS.WAV");
  EXPECT_EQ(d.playing, 1);
  EXPECT_EQ(d.settings.SoundLoaded, 0);
  d.Block(0);
  EXPECT_EQ(d.playing, 0);
  EXPECT_EQ(d.device.log, (Log{{"", "Close"},
                               {In("PX1.WAV"), "Open"},
                               {In("PX1.WAV"), "Play"},
                               {In("PX1.WAV"), "Close"},
                               {In("PX7.WAV"), "Open"},
                               {In("PX7.WAV"), "Play"},
                               {In("PX7.WAV"), "Pause"}}));
}

TEST(FeedbackSound, MelodyIsPausedAndResumedUntilItCompletes) {
  Drive d("melody", "MELODY1.WAV");
  // The first 1 closes, opens and plays; the second opens and plays; the first 0 pauses; the
  // second 0 sends nothing, as playing is already 0; the last 1 opens and plays without a Close.
  // That makes 3 + 2 + 1 + 0 + 2 = 8 commands.
  const int16_t wanted[] = {1, 1, 0, 0, 1};
  for (int16_t w : wanted) d.Block(w);
  EXPECT_EQ(d.device.log, (Log{{"", "Close"},
                               {In("MELODY1.WAV"), "Open"},
                               {In("MELODY1.WAV"), "Play"},
                               {In("MELODY1.WAV"), "Open"},  // already open: no effect on the device
                               {In("MELODY1.WAV"), "Play"},
                               {In("MELODY1.WAV"), "Pause"},
                               {In("MELODY1.WAV"), "Open"},
                               {In("MELODY1.WAV"), "Play"}}));
  EXPECT_EQ(d.settings.SoundLoaded, 1);
  d.device.EmitDone(2);  // a command not completed: nothing changes
  EXPECT_EQ(d.settings.SoundLoaded, 1);
  d.device.EmitDone();
  EXPECT_EQ(d.settings.SoundLoaded, 0);
  d.device.log.clear();
  d.settings.SoundFile = "MELODY2.WAV";
  d.settings.SoundOutput = "cuffie";
  // playing is still 1 here, so it is SoundLoaded at 0 that brings the Close and the new file.
  d.Block(1);  // loaded again and played from the start, on the output chosen meanwhile
  EXPECT_EQ(d.device.log, (Log{{In("MELODY1.WAV"), "Close"}, {In("MELODY2.WAV"), "Open"}, {In("MELODY2.WAV"), "Play"}}));
  EXPECT_EQ(d.device.output, "cuffie");
}

// No file chosen for the melody, or a one-second name that is none of the timbres: the
// sounds' folder is not opened (it would play as a music folder), the failure is told.
TEST(FeedbackSound, NoSoundChosenOpensNothingAndSaysSo) {
  const struct {
    const char* type;
    const char* file;
    const char* told;
  } cases[] = {{"melody", "", "nessuna melodia scelta"}, {"one", "MELODY1.WAV", "nessun suono di 1 secondo scelto"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Drive d(c.type, c.file);
    std::vector<std::string> told;
    d.device.onError = [&](const std::string& text) { told.push_back(text); };
    for (int16_t w : {1, 1, 0, 1}) d.Block(w);
    for (const auto& e : d.device.log) EXPECT_NE(e.word, "Open") << e.file;
    ASSERT_FALSE(told.empty());
    for (const std::string& text : told) EXPECT_EQ(text, c.told);
    EXPECT_EQ(d.device.FileName(), "");
  }
}

TEST(FeedbackSound, CdOpensWithAnEmptyNameAndStopCloses) {
  Drive d("cd", "MELODY1.WAV");
  // For the CD the empty name is opened, whereas a melody with no file chosen must open nothing.
  d.Block(1);
  StopFeedbackSound(d.device);
  EXPECT_EQ(d.device.log, (Log{{"", "Close"}, {"", "Open"}, {"", "Play"}, {"", "Stop"}, {"", "Close"}}));
  EXPECT_EQ(d.playing, 1);  // left as it was
  EXPECT_EQ(d.settings.SoundLoaded, 1);
}

// A folder with the installed kinds of sound files (their contents do not matter here).
struct SoundsFolder {
  // The process number keeps parallel runs apart, but within one process each SoundsFolder has the
  // same path. Only one may be alive at a time, as the destructor deletes the folder.
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("velqor-sounds-" + std::to_string(::getpid()));
  explicit SoundsFolder(const std::vector<std::string>& names) {
    std::filesystem::create_directories(path);
    for (const std::string& name : names) std::ofstream(path / name) << "x";
  }
  ~SoundsFolder() { std::filesystem::remove_all(path); }
  std::string In(const std::string& name) const { return (path / name).string(); }
};

TEST(FeedbackSound, StandInsAreTheFolderSoundsOfTheSameKindFirst) {
  // Neither list has FLUTES.WAV (a timbre, not a variant), PX8.WAV (variant digits end at 7) or
  // the FLAC and TXT files. Names are ordered without regard to case, and with pianos chosen PX1
  // goes ahead of the FX variants.
  const SoundsFolder f({"melody2.wav", "MELODY1.WAV", "PX1.WAV", "FX2.WAV", "FX1.WAV", "FLUTES.WAV", "NOTE.TXT", "PX8.WAV",
                        "Melody3.Mp3", "MELODY.FLAC", "MELODY4.TXT"});
  FeedbackSettings one;
  one.SoundOneSecond = kFlagSet;
  one.SoundMelody = 0;
  one.SoundFile = "pianos.wav";
  EXPECT_EQ(StandInSounds(one, f.path), (std::vector<std::string>{f.In("PX1.WAV"), f.In("FX1.WAV"), f.In("FX2.WAV"),
                                                                  f.In("MELODY1.WAV"), f.In("melody2.wav"),
                                                                  f.In("Melody3.Mp3")}));
  FeedbackSettings melody;  // the protocols' default: the melody
  EXPECT_EQ(StandInSounds(melody, f.path),
            (std::vector<std::string>{f.In("MELODY1.WAV"), f.In("melody2.wav"), f.In("Melody3.Mp3"), f.In("FX1.WAV"),
                                      f.In("FX2.WAV"), f.In("PX1.WAV")}));
  EXPECT_TRUE(StandInSounds(melody, f.path / "none").empty());
}

TEST(FeedbackSound, ASoundNotHeardIsLoadedAgainOrStoodInFor) {
  const SoundsFolder f({"MELODY1.WAV", "MELODY2.WAV", "FX1.WAV"});
  auto keep = [&](Drive& d, bool resumed) {
    return KeepFeedbackSoundHeard(d.playing, resumed, d.playing, d.settings, d.device, f.path, [] { return 0.0; });
  };
  {  // A melody to resume whose device holds nothing (the CD's empty name failed): loaded.
    Drive d("cd", "MELODY1.WAV");
    d.device.unplayable = {""};
    d.Block(1);
    // The CD block left SoundLoaded at 1 although nothing could be opened. The next block
    // therefore takes the melody as loaded and only resumes it, which leaves the device silent.
    d.settings.SoundCd = 0;
    d.settings.SoundMelody = kFlagSet;
    d.device.log.clear();
    d.Block(1);
    EXPECT_FALSE(d.device.Playing());
    EXPECT_EQ(keep(d, true), "");
    EXPECT_TRUE(d.device.Playing());
    EXPECT_EQ(d.device.log.back(), (RecordingSoundDevice::Entry{f.In("MELODY1.WAV"), "Play"}));
    EXPECT_EQ(d.settings.SoundLoaded, 1);
  }
  {  // A missing melody: the next one plays and is resumed as the melody would be.
    Drive d("melody", "MELODY1.WAV");
    d.device.unplayable = {f.In("MELODY1.WAV")};
    DriveFeedbackSound(1, d.playing, d.settings, d.device, f.path, [] { return 0.0; });
    EXPECT_EQ(keep(d, false), f.In("MELODY2.WAV"));
    EXPECT_TRUE(d.device.Playing());
    EXPECT_EQ(d.settings.SoundLoaded, 1);
  }
  {  // Missing variants: the first other one that plays; none at all: nothing, silent.
    Drive d("one", "PIANOS.WAV");
    d.device.unplayable = {f.In("PX1.WAV"), f.In("MELODY1.WAV")};
    DriveFeedbackSound(1, d.playing, d.settings, d.device, f.path, [] { return 0.0; });
    EXPECT_EQ(keep(d, false), f.In("FX1.WAV"));
    EXPECT_EQ(d.settings.SoundLoaded, 0);
    d.device.unplayable.insert({f.In("FX1.WAV"), f.In("MELODY2.WAV")});
    DriveFeedbackSound(1, d.playing, d.settings, d.device, f.path, [] { return 0.0; });
    // The result is empty here as well as on success, so only Playing() tells that nothing could
    // be played.
    EXPECT_EQ(keep(d, false), "");
    EXPECT_FALSE(d.device.Playing());
  }
  {  // Not wanted, or heard already: nothing is done.
    Drive d("melody", "MELODY1.WAV");
    DriveFeedbackSound(1, d.playing, d.settings, d.device, f.path, [] { return 0.0; });
    const size_t commands = d.device.log.size();
    EXPECT_EQ(keep(d, false), "");
    int16_t notWanted = 0;
    KeepFeedbackSoundHeard(0, true, notWanted, d.settings, d.device, f.path, [] { return 0.0; });
    EXPECT_EQ(d.device.log.size(), commands);
  }
}

}  // namespace
}  // namespace velqor
