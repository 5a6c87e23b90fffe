#pragma once
// One running stream of 16-bit stereo samples at kAudioRate to the system's audio output.
// The stream asks its source for samples on its own schedule (on a thread of its own
// where the platform has one), a few times a second, and holds about kAudioAheadMs
// ahead of the speaker: waiting for the output wakes nobody in between.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velqor {

constexpr int kAudioRate = 44100;
constexpr int kAudioChannels = 2;
constexpr int kAudioAheadMs = 400;

class AudioStream {
 public:
  // Fills `frames` interleaved stereo frames. Called on any thread: it must guard
  // what it shares with the program.
  using Source = std::function<void(int16_t* samples, int frames)>;

  virtual ~AudioStream() = default;
  // Connects and starts playing from the source; an empty text, or why there is no output.
  virtual std::string Start(Source source) = 0;
  // Held where it is: what it holds is heard on resuming.
  virtual void Hold() = 0;
  virtual void Resume() = 0;
  // Disconnects at once, dropping what it holds.
  virtual void Stop() = 0;
  // The output went away after it started (the audio server stopped, the device was pulled).
  virtual bool Lost() const = 0;
};

// The platform's stream: the audio server's own client where the suite was built with
// it, Qt Multimedia otherwise.
std::unique_ptr<AudioStream> MakeAudioStream();

}  // namespace velqor
