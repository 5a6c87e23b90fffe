/*
 * Turns each block's sound decision into commands for the playback device. The state between
 * blocks lies in soundPlaying and in SoundLoaded, which tells whether a melody or CD can resume
 * without its file name being set again. A successful completion notice clears SoundLoaded, so the
 * next wanted block loads the melody or CD afresh.
 */
#include "feedback/feedback_sound.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace velqor {

// r = 0 gives 1, 0.5 gives 4 and 0.99 gives 7; r must stay below 1, or the digit would be 8.
int VariantDigit(double r) { return static_cast<int>(std::floor(r * 7 + 1)); }

std::string VariantFileName(const std::string& timbreFile, int digit) {
  std::string upper = timbreFile;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  const char* prefix = upper == "VIBRAS.WAV" ? "VX" : upper == "PIANOS.WAV" ? "PX" : upper == "FLUTES.WAV" ? "FX" : nullptr;
  return prefix ? prefix + std::to_string(digit) + ".WAV" : std::string();
}

void DriveFeedbackSound(int16_t soundWanted, int16_t& soundPlaying, FeedbackSettings& settings,
                        SoundDevice& device, const std::filesystem::path& soundsFolder,
                        const std::function<double()>& random) {
  if (soundPlaying == 0 && soundWanted == 0) return;
  if (soundWanted == 0) {
    device.Command("Pause");
    soundPlaying = 0;
    // Marks the file as loaded, so the next wanted block of a melody or CD takes the resuming
    // branch at the end.
    settings.SoundLoaded = 1;
    return;
  }
  // This branch comes first, so one-second sounds take precedence over a melody or CD, and each
  // wanted block draws a new variant.
  if (settings.SoundOneSecond != 0) {
    device.Command("Close");
    std::transform(settings.SoundFile.begin(), settings.SoundFile.end(), settings.SoundFile.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    const std::string variant = VariantFileName(settings.SoundFile, VariantDigit(random()));
    // A name that is none of the timbres leaves only the folder: nothing opens.
    device.SetFileName((soundsFolder / variant).string());
    device.Command("Open");
    device.Command("Play");
    soundPlaying = 1;
    settings.SoundLoaded = 0;
    return;
  }
  if (settings.SoundLoaded == 0 && (settings.SoundMelody != 0 || settings.SoundCd != 0)) {
    device.Command("Close");
    // With both flags set, the melody wins over the CD.
    device.SetFileName(settings.SoundMelody != 0 ? (soundsFolder / settings.SoundFile).string() : settings.CdFolder);
    device.Command("Open");
    device.Command("Play");
    soundPlaying = 1;
    settings.SoundLoaded = 1;
    return;
  }
  // Resumes without Close or a new file name. With no kind of sound selected, nothing is sent and
  // soundPlaying keeps its value.
  if (settings.SoundMelody != 0 || settings.SoundCd != 0) {
    device.Command("Open");
    device.Command("Play");
    soundPlaying = 1;
  }
}

void StopFeedbackSound(SoundDevice& device) {
  device.Command("Stop");
  device.Command("Close");
}

void FeedbackSoundDone(int code, FeedbackSettings& settings) {
  if (code == kSoundNotifySuccessful) settings.SoundLoaded = 0;
}

}  // namespace velqor
