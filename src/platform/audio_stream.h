#pragma once
// One running stream of 16-bit stereo samples at kAudioRate to the system's audio output.
// The stream asks its source for samples on its own schedule (on a thread of its own
// where the platform has one) and holds only about kAudioAheadMs ahead of the speaker,
// so that a change of sound is heard within that; a change that must be heard at once
// drops what is held (Replace) instead of waiting behind it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velqor {

constexpr int kAudioRate = 44100;
constexpr int kAudioChannels = 2;
constexpr int kAudioAheadMs = 40;

class AudioStream {
 public:
  // Fills `frames` interleaved stereo frames. Called on any thread: it must guard
  // what it shares with the program.
  using Source = std::function<void(int16_t* samples, int frames)>;

  virtual ~AudioStream() = default;
  // Connects to the output named (empty: the system's default) and starts playing from
  // the source; an empty text, or why there is no output. A named output that is not
  // there any longer gives way to the default (OnDefaultInstead).
  virtual std::string Start(Source source, const std::string& output) = 0;
  // The last Start found no output of the name it was given and plays on the default.
  virtual bool OnDefaultInstead() const = 0;
  // Held where it is: nothing is asked of the source until Resume.
  virtual void Hold() = 0;
  virtual void Resume() = 0;
  // Drops what it holds and asks the source again at once: what the source gives now is
  // heard next, after no more than the output's own latency.
  virtual void Replace() = 0;
  // Disconnects at once, dropping what it holds.
  virtual void Stop() = 0;
  // The output went away after it started (the audio server stopped, the device was pulled).
  virtual bool Lost() const = 0;
};

// One of the system's audio outputs: its name for Start, its description for the user.
struct AudioOutput {
  std::string name, description;
  bool operator==(const AudioOutput& o) const { return name == o.name && description == o.description; }
};

// The system's audio outputs as they are now, in the system's order; none when there is
// no audio server or it does not answer within a moment.
std::vector<AudioOutput> ListAudioOutputs();

// The platform's stream: the audio server's own client where the suite was built with
// it, Qt Multimedia otherwise.
std::unique_ptr<AudioStream> MakeAudioStream();

}  // namespace velqor
