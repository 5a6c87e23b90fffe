// The audio stream through the system's wave output. A thread of the stream's own keeps
// kBuffers buffers of kBufferMs queued at the device (kAudioAheadMs in all): each one the
// device is done with is filled from the source again and queued behind the others, and
// while held nothing is asked of the source. The device tells that a buffer is done by an
// event the thread waits on, so it does not run between buffers.
#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/audio_stream.h"

namespace velqor {
namespace {

constexpr int kBufferMs = 10;
constexpr int kBuffers = kAudioAheadMs / kBufferMs;
constexpr int kBufferFrames = kAudioRate * kBufferMs / 1000;

std::string Narrow(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string s(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, s.data(), n, nullptr, nullptr);
  return s;
}

std::vector<AudioOutput> Outputs() {
  std::vector<AudioOutput> outputs;
  const UINT n = waveOutGetNumDevs();
  for (UINT i = 0; i < n; ++i) {
    WAVEOUTCAPSW caps{};
    if (waveOutGetDevCapsW(i, &caps, sizeof caps) != MMSYSERR_NOERROR) continue;
    const std::string name = Narrow(caps.szPname);
    outputs.push_back({name, name});
  }
  return outputs;
}

class WaveOutAudioStream : public AudioStream {
 public:
  ~WaveOutAudioStream() override { Stop(); }

  std::string Start(Source source, const std::string& output) override {
    Stop();
    source_ = std::move(source);
    lost_ = false;
    held_ = false;
    defaultInstead_ = false;
    UINT device = WAVE_MAPPER;
    if (!output.empty()) {
      const std::vector<AudioOutput> outputs = Outputs();
      defaultInstead_ = true;
      for (size_t i = 0; i < outputs.size(); ++i)
        if (outputs[i].name == output) {
          device = static_cast<UINT>(i);
          defaultInstead_ = false;
        }
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = kAudioChannels;
    format.nSamplesPerSec = kAudioRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2 * kAudioChannels;
    format.nAvgBytesPerSec = kAudioRate * format.nBlockAlign;
    done_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (waveOutOpen(&out_, device, &format, reinterpret_cast<DWORD_PTR>(done_), 0, CALLBACK_EVENT) !=
        MMSYSERR_NOERROR) {
      out_ = nullptr;
      Stop();
      return "nessuna uscita audio disponibile";
    }
    for (int i = 0; i < kBuffers; ++i) {
      samples_[i].assign(static_cast<size_t>(kBufferFrames) * kAudioChannels, 0);
      headers_[i] = WAVEHDR{};
      headers_[i].lpData = reinterpret_cast<LPSTR>(samples_[i].data());
      headers_[i].dwBufferLength = static_cast<DWORD>(samples_[i].size() * sizeof(int16_t));
      waveOutPrepareHeader(out_, &headers_[i], sizeof(WAVEHDR));
    }
    // Paused while the first buffers are queued: a device started by the first of them
    // alone may play it out before the next comes, a break at every start.
    waveOutPause(out_);
    Refill();
    waveOutRestart(out_);
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
    return std::string();
  }

  bool OnDefaultInstead() const override { return defaultInstead_; }

  void Hold() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!out_ || held_) return;
    held_ = true;
    waveOutPause(out_);
  }
  void Resume() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!out_ || !held_) return;
    held_ = false;
    waveOutRestart(out_);
    SetEvent(wake_);
  }

  // The device gives every queued buffer back at once; the thread fills them again from
  // the source as it is now.
  void Replace() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!out_) return;
    waveOutReset(out_);
    if (held_) waveOutPause(out_);
    SetEvent(wake_);
  }

  void Stop() override {
    if (thread_.joinable()) {
      stopping_ = true;
      SetEvent(wake_);
      thread_.join();
    }
    if (out_) {
      waveOutReset(out_);
      for (int i = 0; i < kBuffers; ++i) waveOutUnprepareHeader(out_, &headers_[i], sizeof(WAVEHDR));
      waveOutClose(out_);
      out_ = nullptr;
    }
    if (done_) CloseHandle(done_);
    if (wake_) CloseHandle(wake_);
    done_ = wake_ = nullptr;
  }

  bool Lost() const override { return lost_; }

 private:
  void Run() {
    const HANDLE events[2] = {done_, wake_};
    while (!stopping_) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!held_ && !lost_) Refill();
      }
      WaitForMultipleObjects(2, events, FALSE, INFINITE);
    }
  }

  // Every buffer the device does not hold goes back to it, filled.
  void Refill() {
    for (int i = 0; i < kBuffers; ++i) {
      if (headers_[i].dwFlags & WHDR_INQUEUE) continue;
      source_(samples_[i].data(), kBufferFrames);
      headers_[i].dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
      if (waveOutWrite(out_, &headers_[i], sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
        lost_ = true;
        return;
      }
    }
  }

  Source source_;
  HWAVEOUT out_ = nullptr;
  HANDLE done_ = nullptr, wake_ = nullptr;
  WAVEHDR headers_[kBuffers]{};
  std::vector<int16_t> samples_[kBuffers];
  std::thread thread_;
  std::mutex mutex_;
  std::atomic<bool> stopping_{false}, lost_{false};
  bool held_ = false;
  bool defaultInstead_ = false;
};

}  // namespace

std::unique_ptr<AudioStream> MakeAudioStream() { return std::make_unique<WaveOutAudioStream>(); }

std::vector<AudioOutput> ListAudioOutputs() { return Outputs(); }

}  // namespace velqor
