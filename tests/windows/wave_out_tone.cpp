// Plays a tone through the platform's stream in a fixed order of steps and prints when each
// step was asked for (Unix time, microseconds), for a recorder of the sink to line up with.
//   wave-out-tone STARTS
// Amplitude 8000 for each of STARTS starts (300 ms sounding, 200 ms stopped), then one
// stream: 8000, Replace by 16000, Hold, Resume, Stop.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/audio_stream.h"

namespace {

std::atomic<int> amplitude{8000};
double phase = 0;

void Tone(int16_t* samples, int frames) {
  const int a = amplitude.load();
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(a * std::sin(phase));
    phase += 2 * 3.14159265358979 * 440 / velqor::kAudioRate;
    samples[2 * i] = samples[2 * i + 1] = v;
  }
}

long long NowMicroseconds() {
  FILETIME t;
  GetSystemTimePreciseAsFileTime(&t);
  const long long ticks = (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  return ticks / 10 - 11644473600000000LL;
}

void Mark(const char* step) {
  std::printf("%s %lld\n", step, NowMicroseconds());
  std::fflush(stdout);
}

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

int main(int argc, char** argv) {
  const int starts = argc > 1 ? std::atoi(argv[1]) : 20;
  auto stream = velqor::MakeAudioStream();
  for (int i = 0; i < starts; ++i) {
    Mark("start");
    const std::string why = stream->Start(Tone, "");
    if (!why.empty()) {
      std::printf("error %s\n", why.c_str());
      return 1;
    }
    Wait(300);
    Mark("stop");
    stream->Stop();
    Wait(200);
  }
  Mark("start");
  stream->Start(Tone, "");
  Wait(400);
  amplitude = 16000;
  Mark("replace");
  stream->Replace();
  Wait(400);
  Mark("hold");
  stream->Hold();
  Wait(400);
  Mark("resume");
  stream->Resume();
  Wait(400);
  Mark("stop");
  stream->Stop();
  Mark(stream->Lost() ? "lost" : "end");
  return 0;
}
