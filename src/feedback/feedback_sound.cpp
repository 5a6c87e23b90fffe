/*
 * Turns each block's decision into commands for the playback device and finds another file when
 * the wanted one is not heard. DriveFeedbackSound acts on the decision; KeepFeedbackSoundHeard
 * then checks the device and may drive it again or go through StandInSounds. Both work on the
 * caller's soundPlaying and on SoundLoaded in the settings, which decides whether a melody or the
 * CD is loaded afresh or resumed. FeedbackSoundDone clears SoundLoaded when a sound has run to its
 * end.
 */
#include "feedback/feedback_sound.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <cmath>
#include <system_error>
#include <utility>

#include "platform/sound_names.h"

namespace velqor {

// r = 0 gives 1, r = 0.5 gives 4 (4.5 cut down) and r = 0.99 gives 7; r = 1 would give 8, for
// which there is no variant.
int VariantDigit(double r) { return static_cast<int>(std::floor(r * 7 + 1)); }

std::string VariantFileName(const std::string& timbreFile, int digit) {
  std::string upper = timbreFile;
  // Taken as unsigned char because toupper is undefined for the negative values a plain char can
  // have.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  const char* prefix = upper == "VIBRAS.WAV" ? "VX" : upper == "PIANOS.WAV" ? "PX" : upper == "FLUTES.WAV" ? "FX" : nullptr;
  return prefix ? prefix + std::to_string(digit) + ".WAV" : std::string();
}

namespace {

// A melody or a one-second sound without a file to play: the sounds' folder itself is no
// sound (the device would play all of it, as a music folder). Nothing opens, and the
// failure is told as a device's is, so that the window says it and stands in as for a
// sound that cannot play.
void NoSoundChosen(SoundDevice& device, const std::string& why) {
  // The empty name also tells the resume branch of DriveFeedbackSound that no melody is there, so
  // it reports again instead of sending Open.
  device.SetFileName(std::string());
  if (device.onError) device.onError(why);
}

}  // namespace

void DriveFeedbackSound(int16_t soundWanted, int16_t& soundPlaying, FeedbackSettings& settings,
                        SoundDevice& device, const std::filesystem::path& soundsFolder,
                        const std::function<double()>& random) {
  // Set before the early return, so that a changed output reaches the device during silent blocks
  // too.
  device.SetOutput(settings.SoundOutput);
  if (soundPlaying == 0 && soundWanted == 0) return;
  if (soundWanted == 0) {
    device.Command("Pause");
    soundPlaying = 0;
    // Marks the paused sound as loaded, so that the next wanted block resumes it instead of
    // starting it from the beginning.
    settings.SoundLoaded = 1;
    return;
  }
  // Tested first, so the one-second sounds win when a melody or the CD is switched on as well.
  if (settings.SoundOneSecond != 0) {
    device.Command("Close");
    std::transform(settings.SoundFile.begin(), settings.SoundFile.end(), settings.SoundFile.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    const std::string variant = VariantFileName(settings.SoundFile, VariantDigit(random()));
    // Set even when no variant is found below, so that the next unwanted block still goes through
    // the pause branch.
    soundPlaying = 1;
    // A later change to a melody or the CD then loads its own file instead of resuming this
    // variant.
    settings.SoundLoaded = 0;
    if (variant.empty()) return NoSoundChosen(device, "nessun suono di 1 secondo scelto");
    device.SetFileName((soundsFolder / variant).string());
    device.Command("Open");
    device.Command("Play");
    return;
  }
  // The first wanted block of a melody or the CD, or the first after its end. The melody wins when
  // both are switched on.
  if (settings.SoundLoaded == 0 && (settings.SoundMelody != 0 || settings.SoundCd != 0)) {
    device.Command("Close");
    soundPlaying = 1;
    // Set before anything is opened, so a failed load counts as loaded too; KeepFeedbackSoundHeard
    // clears it to force another attempt.
    settings.SoundLoaded = 1;
    if (settings.SoundMelody != 0 && settings.SoundFile.empty()) return NoSoundChosen(device, "nessuna melodia scelta");
    device.SetFileName(settings.SoundMelody != 0 ? (soundsFolder / settings.SoundFile).string() : settings.CdFolder);
    device.Command("Open");
    device.Command("Play");
    return;
  }
  // Here the sound is already loaded: Open and Play go out without a new file name, so the device
  // keeps the one it has.
  if (settings.SoundMelody != 0 || settings.SoundCd != 0) {
    if (settings.SoundMelody != 0 && device.FileName().empty()) {
      soundPlaying = 1;
      return NoSoundChosen(device, "nessuna melodia scelta");
    }
    device.Command("Open");
    device.Command("Play");
    soundPlaying = 1;
  }
}

namespace {

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

// Something must stand between "MELODY" and the last dot: "MELODY1.WAV" has its dot at index 7 and
// can pass, "MELODY.WAV" has it at 6 and cannot.
bool IsMelody(const std::string& upperName) {
  return upperName.rfind("MELODY", 0) == 0 && IsSoundFileName(upperName) &&
         upperName.rfind('.') > std::string("MELODY").size();
}

// "FX3.WAV": a one-second variant.
bool IsVariant(const std::string& upperName) {
  // The length is tested first because the tests after it index into the name. The digits are
  // those VariantDigit can give.
  return upperName.size() == 7 && std::string("FPV").find(upperName[0]) != std::string::npos && upperName[1] == 'X' &&
         upperName[2] >= '1' && upperName[2] <= '7' && upperName.compare(3, 4, ".WAV") == 0;
}

}  // namespace

std::vector<std::string> StandInSounds(const FeedbackSettings& settings, const std::filesystem::path& soundsFolder) {
  std::vector<std::pair<std::string, std::string>> melodies, variants;  // upper-case name, path
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(soundsFolder, error)) {
    const std::string name = Upper(entry.path().filename().string());
    if (IsMelody(name)) melodies.emplace_back(name, entry.path().string());
    if (IsVariant(name)) variants.emplace_back(name, entry.path().string());
  }
  // A directory is listed in no particular order; sorting by name makes the choice repeatable.
  std::sort(melodies.begin(), melodies.end());
  // The chosen timbre's variants before the others'.
  const std::string timbre = VariantFileName(settings.SoundFile, 1);
  std::stable_sort(variants.begin(), variants.end());
  // Only the first letter of the timbre's variant name counts. For "PIANOS.WAV" the PX files come
  // first, then FX and VX, each group still in name order because the partition is stable.
  std::stable_partition(variants.begin(), variants.end(),
                        [&](const auto& v) { return !timbre.empty() && v.first[0] == timbre[0]; });
  const bool variantsFirst = settings.SoundOneSecond != 0;
  std::vector<std::string> paths;
  for (const auto* group : variantsFirst ? std::array{&variants, &melodies} : std::array{&melodies, &variants})
    for (const auto& named : *group) paths.push_back(named.second);
  return paths;
}

std::string KeepFeedbackSoundHeard(int16_t soundWanted, bool resumed, int16_t& soundPlaying, FeedbackSettings& settings,
                                   SoundDevice& device, const std::filesystem::path& soundsFolder,
                                   const std::function<double()>& random) {
  // When the output itself has failed, another file would not be heard either, so none is tried.
  if (soundWanted == 0 || device.Playing() || device.OutputFailed()) return {};
  if (resumed) {
    // Without this, DriveFeedbackSound would take its resume branch and send Open for the same
    // file name again.
    settings.SoundLoaded = 0;
    DriveFeedbackSound(soundWanted, soundPlaying, settings, device, soundsFolder, random);
    if (device.Playing()) return {};
  }
  // Kept before the loop, since SetFileName changes what the device reports.
  const std::string failed = device.FileName();
  for (const std::string& path : StandInSounds(settings, soundsFolder)) {
    if (path == failed) continue;
    device.Command("Close");
    device.SetFileName(path);
    device.Command("Open");
    if (!device.LastError().empty()) continue;  // this one cannot be opened either
    device.Command("Play");
    if (!device.Playing()) return {};  // opened, yet not heard: no other would be
    soundPlaying = 1;
    // A melody's stand-in is resumed as the melody would be; the one-second sounds try
    // their own variant again at the next block.
    settings.SoundLoaded = settings.SoundOneSecond != 0 ? 0 : 1;
    return path;
  }
  return {};
}

void StopFeedbackSound(SoundDevice& device) {
  device.Command("Stop");
  device.Command("Close");
}

void FeedbackSoundDone(int code, FeedbackSettings& settings) {
  // The next wanted block then loads the melody or CD afresh; any other code leaves it to be
  // resumed.
  if (code == kSoundNotifySuccessful) settings.SoundLoaded = 0;
}

}  // namespace velqor
