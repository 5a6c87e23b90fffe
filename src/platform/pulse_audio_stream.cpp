// The audio stream through the audio server's own client library (PulseAudio, or
// PipeWire speaking its protocol). Its thread asks for samples when the server wants
// them, in steps of kRequestMs while playing and never while held; the program's own
// thread is not woken by it at all. The server is asked to keep its own buffer as small
// as the stream's (adjusted latency), so the whole way to the speaker is about kAudioAheadMs.
#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <algorithm>
#include <atomic>

#include "platform/audio_stream.h"

namespace velqor {
namespace {

constexpr int kFrameBytes = 2 * kAudioChannels;
constexpr int kRequestMs = 10;                      // how much the server asks for at a time
constexpr pa_usec_t kConnectLimit = 3 * PA_USEC_PER_SEC;  // a server that does not answer

class PulseAudioStream : public AudioStream {
 public:
  ~PulseAudioStream() override { Stop(); }

  std::string Start(Source source, const std::string& output) override {
    Stop();
    source_ = std::move(source);
    lost_ = false;
    timedOut_ = false;
    defaultInstead_ = false;
    std::string why = Connect();
    if (!why.empty()) return why;
    pa_threaded_mainloop_lock(loop_);
    pa_time_event* limit =
        pa_context_rttime_new(context_, pa_rtclock_now() + kConnectLimit, &PulseAudioStream::TimedOut, this);
    why = WaitForContext();
    if (why.empty()) why = OpenStream(output.empty() ? nullptr : output.c_str());
    // An output chosen before that has gone (a headset unplugged): the default plays instead.
    if (!why.empty() && !output.empty() && !timedOut_ && pa_context_errno(context_) == PA_ERR_NOENTITY) {
      DropStream();
      why = OpenStream(nullptr);
      defaultInstead_ = why.empty();
      lost_ = false;  // the failed stream's news
    }
    if (limit) pa_threaded_mainloop_get_api(loop_)->time_free(limit);
    pa_threaded_mainloop_unlock(loop_);
    if (!why.empty()) Stop();
    return why;
  }

  bool OnDefaultInstead() const override { return defaultInstead_; }

  // The server's outputs, asked on a connection of their own.
  std::vector<AudioOutput> Outputs() {
    std::vector<AudioOutput> outputs;
    if (!Connect().empty()) return outputs;
    pa_threaded_mainloop_lock(loop_);
    pa_time_event* limit =
        pa_context_rttime_new(context_, pa_rtclock_now() + kConnectLimit, &PulseAudioStream::TimedOut, this);
    if (WaitForContext().empty()) {
      listing_ = &outputs;
      listed_ = false;
      if (pa_operation* o = pa_context_get_sink_info_list(context_, &PulseAudioStream::Listed, this)) {
        while (!listed_ && !timedOut_ && pa_operation_get_state(o) == PA_OPERATION_RUNNING)
          pa_threaded_mainloop_wait(loop_);
        pa_operation_unref(o);
      }
      listing_ = nullptr;
    }
    if (limit) pa_threaded_mainloop_get_api(loop_)->time_free(limit);
    pa_threaded_mainloop_unlock(loop_);
    Stop();
    return outputs;
  }

  void Hold() override { Cork(1); }
  void Resume() override { Cork(0); }

  // The server drops the stream's queue and asks for it whole again, which Fill answers
  // from the source as it is now.
  void Replace() override {
    if (!loop_) return;
    pa_threaded_mainloop_lock(loop_);
    if (stream_)
      if (pa_operation* o = pa_stream_flush(stream_, nullptr, nullptr)) pa_operation_unref(o);
    pa_threaded_mainloop_unlock(loop_);
  }

  void Stop() override {
    if (!loop_) return;
    pa_threaded_mainloop_lock(loop_);
    DropStream();
    if (context_) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
      context_ = nullptr;
    }
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
  }

  bool Lost() const override { return lost_; }

 private:
  // The loop running and the context connecting; an empty text, or why not.
  std::string Connect() {
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) return "nessuna uscita audio disponibile";
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Velquor");
    if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(loop_) < 0) {
      Stop();
      return "nessuna uscita audio disponibile";
    }
    pa_threaded_mainloop_lock(loop_);
    pa_context_set_state_callback(context_, &PulseAudioStream::ContextChanged, this);
    pa_threaded_mainloop_unlock(loop_);
    return {};
  }

  // With the loop locked.
  void DropStream() {
    if (!stream_) return;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
  }

  // With the loop locked.
  std::string WaitForContext() {
    for (;;) {
      // The state is read before the first wait, so a change that came before the callback was set
      // is not missed. Waiting releases the lock, and the loop tests again after every wake-up,
      // whatever caused it.
      const pa_context_state_t state = pa_context_get_state(context_);
      if (state == PA_CONTEXT_READY) return {};
      if (!PA_CONTEXT_IS_GOOD(state) || timedOut_) return "nessuna uscita audio disponibile";
      pa_threaded_mainloop_wait(loop_);
    }
  }

  std::string OpenStream(const char* device) {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, kAudioRate, kAudioChannels};
    stream_ = pa_stream_new(context_, "Velquor", &spec, nullptr);
    if (!stream_) return ServerError();
    pa_stream_set_state_callback(stream_, &PulseAudioStream::StreamChanged, this);
    pa_stream_set_write_callback(stream_, &PulseAudioStream::Wanted, this);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kAudioAheadMs * PA_USEC_PER_MSEC, &spec));
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(pa_usec_to_bytes(kRequestMs * PA_USEC_PER_MSEC, &spec));
    attr.fragsize = static_cast<uint32_t>(-1);
    if (pa_stream_connect_playback(stream_, device, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
      return ServerError();
    for (;;) {
      const pa_stream_state_t state = pa_stream_get_state(stream_);
      if (state == PA_STREAM_READY) return {};
      if (!PA_STREAM_IS_GOOD(state) || timedOut_) return ServerError();
      pa_threaded_mainloop_wait(loop_);
    }
  }

  std::string ServerError() const {
    return std::string("uscita audio non disponibile: ") + pa_strerror(pa_context_errno(context_));
  }

  // Corking pauses the stream and keeps its buffer. The request is not waited for; dropping the
  // reference to the operation does not cancel it.
  void Cork(int on) {
    if (!loop_) return;
    pa_threaded_mainloop_lock(loop_);
    if (stream_)
      if (pa_operation* o = pa_stream_cork(stream_, on, nullptr, nullptr)) pa_operation_unref(o);
    pa_threaded_mainloop_unlock(loop_);
  }

  // On the loop's thread, with the loop locked.
  void Fill(size_t bytes) {
    // The server may lend less room than was asked for, so the request is filled in pieces until
    // less than a frame is left.
    while (bytes >= static_cast<size_t>(kFrameBytes)) {
      void* data = nullptr;
      size_t n = bytes;
      if (pa_stream_begin_write(stream_, &data, &n) < 0 || !data) return;
      // The room lent may also be larger than wanted, hence the minimum. It is then cut to whole
      // frames: 1027 bytes become 1024, which is 256 frames.
      n = std::min(n, bytes) / kFrameBytes * kFrameBytes;
      if (n == 0) {
        // A begun write has to be either written or cancelled.
        pa_stream_cancel_write(stream_);
        return;
      }
      source_(static_cast<int16_t*>(data), static_cast<int>(n / kFrameBytes));
      if (pa_stream_write(stream_, data, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
      bytes -= n;
    }
  }

  static void ContextChanged(pa_context* c, void* self) {
    auto* s = static_cast<PulseAudioStream*>(self);
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(c))) s->lost_ = true;
    pa_threaded_mainloop_signal(s->loop_, 0);
  }
  static void StreamChanged(pa_stream* st, void* self) {
    auto* s = static_cast<PulseAudioStream*>(self);
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(st))) s->lost_ = true;
    pa_threaded_mainloop_signal(s->loop_, 0);
  }
  static void Listed(pa_context*, const pa_sink_info* info, int last, void* self) {
    auto* s = static_cast<PulseAudioStream*>(self);
    if (last || !info) {
      s->listed_ = true;
      pa_threaded_mainloop_signal(s->loop_, 0);
      return;
    }
    if (s->listing_)
      s->listing_->push_back({info->name ? info->name : "", info->description ? info->description : info->name});
  }
  static void Wanted(pa_stream*, size_t bytes, void* self) { static_cast<PulseAudioStream*>(self)->Fill(bytes); }
  static void TimedOut(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    auto* s = static_cast<PulseAudioStream*>(self);
    s->timedOut_ = true;
    pa_threaded_mainloop_signal(s->loop_, 0);
  }

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  Source source_;
  std::atomic<bool> lost_{false};
  bool timedOut_ = false;
  bool defaultInstead_ = false;
  std::vector<AudioOutput>* listing_ = nullptr;
  bool listed_ = false;
};

}  // namespace

std::unique_ptr<AudioStream> MakeAudioStream() { return std::make_unique<PulseAudioStream>(); }

std::vector<AudioOutput> ListAudioOutputs() { return PulseAudioStream().Outputs(); }

}  // namespace velqor
