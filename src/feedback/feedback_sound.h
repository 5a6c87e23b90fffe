#pragma once
// The sound of the feedback window: after every block's decision the playback control is
// told what to do. One-second variants are started afresh at every wanted block; a melody
// or the CD (the tracks of the settings' CdFolder) is paused and resumed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/feedback_protocol.h"
#include "platform/sound_device.h"

namespace velqor {

// The digit 1..7 of a one-second variant from r uniform in [0, 1): Int(r * 7 + 1).
int VariantDigit(double r);

// The variant file of a timbre file ("PIANOS.WAV" -> "PX<d>.WAV"), upper case first;
// empty for a name that is none of the three timbres.
std::string VariantFileName(const std::string& timbreFile, int digit);

// One block's commands from SoundWanted, on the output the settings name; SoundPlaying is the window's, SoundLoaded and
// SoundFile (put in upper case for the one-second sounds) the settings'.
// `random` gives r uniform in [0, 1).
void DriveFeedbackSound(int16_t soundWanted, int16_t& soundPlaying, FeedbackSettings& settings,
                        SoundDevice& device, const std::filesystem::path& soundsFolder,
                        const std::function<double()>& random);

// After a block's commands (or a sound's end) with the sound wanted: a sound that is not
// heard is loaded afresh when the block `resumed` it (a melody or the CD left paused: it
// failed to open, or another type's sound was left open), and failing that
// replaced by the first of the sounds folder's other sounds that plays (the chosen
// timbre's other variants first for the one-second sounds, the melodies first for the
// others). Returns the file playing in its place, empty when the wanted one plays or
// none can.
std::string KeepFeedbackSoundHeard(int16_t soundWanted, bool resumed, int16_t& soundPlaying, FeedbackSettings& settings,
                                   SoundDevice& device, const std::filesystem::path& soundsFolder,
                                   const std::function<double()>& random);

// The sounds to try in place of one that fails, in order, from the folder's files.
std::vector<std::string> StandInSounds(const FeedbackSettings& settings, const std::filesystem::path& soundsFolder);

// The end of an acquisition: "Stop", then "Close".
void StopFeedbackSound(SoundDevice& device);

// The control's completion notification: a successful one clears SoundLoaded.
void FeedbackSoundDone(int code, FeedbackSettings& settings);

}  // namespace velqor
