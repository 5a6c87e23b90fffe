/*
 * Runs the serial dialogue as steps in the event loop: opening, link test, block request, reading
 * and closing. Each wait goes through Await, which holds one condition, one time limit and one
 * continuation, so a single step can be pending at a time. Arriving bytes, a wake request or the
 * timer end the wait, and the continuation starts the next step. The read length is shared state:
 * the sending side sets it and the later read uses it.
 */
#include "device/instrument_link.h"

#include <algorithm>

#include "device/frames.h"
#include "platform/serial_port.h"
#include "platform/time_scale.h"
#include "ui/services.h"

namespace velqor {
namespace {

const char* const kLineSettings = "19200,N,8,1";

// How long the rest of an answer may lag behind its awaited part, in seconds: a USB
// serial adapter hands bytes over in chunks, at the latest when its latency timer runs
// out (16 ms by default, more on some), and the last pairs of an answer follow the
// awaited ones by a few sample periods of their own.
constexpr double kAnswerTailGrace = 0.25;

template <std::size_t N>
QByteArray Bytes(const std::array<uint8_t, N>& frame) {
  return QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<int>(N));
}

}  // namespace

InstrumentLink::InstrumentLink(Services& services, const LinkVariant& variant)
    : services_(services), variant_(variant) {
  if (services_.serial) port_ = services_.serial->Create();
  limit_.setSingleShot(true);
  limit_.setTimerType(Qt::PreciseTimer);
  // The condition is tested once more at the deadline, so bytes already there still count as
  // arrived.
  QObject::connect(&limit_, &QTimer::timeout, [this] { FinishAwait(ready_ && ready_()); });
}

// A pending step is dropped without its continuation being called.
InstrumentLink::~InstrumentLink() { CancelStep(); }

bool InstrumentLink::IsOpen() const { return port_ && port_->IsOpen(); }

bool InstrumentLink::Enough(int count) const { return port_ && port_->BytesWaiting() >= count; }

// Starting a wait silently drops the one before. If the condition already holds, or there is no
// time service, the continuation runs before this returns, so callers must be ready for an
// immediate callback. Negative seconds mean no limit.
void InstrumentLink::Await(std::function<bool()> ready, double seconds, std::function<void(bool)> then) {
  CancelStep();
  if (ready() || !services_.time) {
    then(ready());
    return;
  }
  ready_ = std::move(ready);
  then_ = std::move(then);
  if (port_) arrivals_ = QObject::connect(port_.get(), &SerialPort::bytesArrived, &limit_, [this] { CheckAwait(); });
  wakes_ = QObject::connect(services_.time, &TimeScale::wakeRequested, &limit_, [this] { CheckAwait(); });
  if (seconds >= 0) limit_.start(services_.time->ScaledMs(seconds * 1000.0));
}

// The continuation learns whether the bytes are there, not what ended the wait: a stop with too
// few bytes waiting gives false.
void InstrumentLink::AwaitBytes(int count, double seconds, std::function<void(bool)> then) {
  if (port_) port_->SetWakeThreshold(count);
  Await([this, count] { return Stopping() || Enough(count); }, seconds,
        [this, count, then = std::move(then)](bool) { then(Enough(count)); });
}

void InstrumentLink::CheckAwait() {
  if (ready_ && ready_()) FinishAwait(true);
}

void InstrumentLink::FinishAwait(bool ready) {
  if (!then_) return;
  // The continuation is moved out first because CancelStep clears the member, and because the call
  // may begin a new wait that stores its own.
  const std::function<void(bool)> then = std::move(then_);
  CancelStep();
  then(ready);
}

void InstrumentLink::CancelStep() {
  limit_.stop();
  QObject::disconnect(arrivals_);
  QObject::disconnect(wakes_);
  ready_ = nullptr;
  then_ = nullptr;
}

bool InstrumentLink::OpenPort(int inputBufferSize) {
  if (!port_) return false;
  if (port_->IsOpen()) port_->Close();
  port_->SetPortNumber(portNumber_);
  port_->SetSettings(kLineSettings);
  if (variant_.readLengthBeforeOpen > 0) readLength_ = variant_.readLengthBeforeOpen;
  port_->SetInputBufferSize(inputBufferSize);
  return port_->Open();
}

void InstrumentLink::LinesOn() {
  if (!port_) return;
  port_->SetRts(true);
  port_->SetDtr(true);
}

// A stop request merely shortens the two pauses. Only abandoning skips switching the lines on, and
// it is what the continuation is told.
void InstrumentLink::SettleLines(std::function<void(bool)> then) {
  auto stopping = [this] { return Stopping(); };
  Await(stopping, variant_.settleBeforeLines, [=](bool) {
    if (Abandoning()) return then(true);
    LinesOn();
    Await(stopping, variant_.settleAfterLines, [=](bool) { then(Abandoning()); });
  });
}

void InstrumentLink::SendLinkTest() {
  if (!port_) return;
  port_->FlushInput();
  // TakeLinkReply reads with this length, enough for "OK".
  readLength_ = 2;
  if (variant_.discardBeforeLinkTest) port_->Read(readLength_);
  port_->Write(Bytes(LinkTestFrame()));
}

QString InstrumentLink::TakeLinkReply(bool arrived) {
  // BeginOpen compares this text with "OK" just as it does a real reply.
  if (!port_ || !arrived) return variant_.linkReplyOnTimeout;
  return QString::fromLatin1(port_->Read(readLength_));
}

void InstrumentLink::ClosePort() {
  if (port_ && port_->IsOpen()) port_->Close();
}

// An outcome other than PortError or PortBusy leaves the port open, so closing it is up to the
// caller. A failed opening calls done before this returns.
void InstrumentLink::BeginOpen(std::function<bool()> abandon, OpenDone done) {
  CancelStep();
  ClosePort();
  linkReply_.clear();
  if (!OpenPort(variant_.inputBufferSize)) {
    done(port_ && port_->BusyAtOpen() ? OpenOutcome::PortBusy : OpenOutcome::PortError);
    return;
  }
  abandon_ = std::move(abandon);
  // The abandon test is cleared before done runs, since done may start another step.
  auto finish = [this, done](OpenOutcome outcome) {
    abandon_ = nullptr;
    done(outcome);
  };
  SettleLines([=](bool abandoned) {
    if (abandoned) return finish(OpenOutcome::Abandoned);
    SendLinkTest();
    AwaitBytes(2, variant_.linkReplyTimeout, [=](bool arrived) {
      linkReply_ = TakeLinkReply(arrived);
      // A Stop pressed while the reply came in wins: the caller is not to start a run.
      if (Abandoning()) return finish(OpenOutcome::Abandoned);
      finish(linkReply_ == "OK" ? OpenOutcome::Linked : OpenOutcome::NoLink);
    });
  });
}

void InstrumentLink::BeginOpenLines(int inputBufferSize, std::function<void(bool)> done) {
  CancelStep();
  // An opening cancelled midway never reaches its own clean-up, so its abandon test could still be
  // set here.
  abandon_ = nullptr;
  if (!OpenPort(inputBufferSize)) return done(false);
  SettleLines([done](bool) { done(true); });
}

// A stop ends the pause early, but done runs all the same.
void InstrumentLink::BeginPause(double seconds, StepDone done) {
  Await([this] { return Stopping(); }, seconds, [done](bool) { done(); });
}

void InstrumentLink::SendRequest() {
  if (!port_) return;
  // Replaces the link test's length of 2, so that TakeAnswer is not held to two bytes.
  readLength_ = 0;
  // Leftover bytes would shift the channel order of the next answer, so they go before the request
  // is written.
  port_->FlushInput();
  port_->Write(Bytes(DeviceRequest(variant_.rateByte, variant_.lengthCode)));
}

// A stop request does not end this wait; only the awaited bytes or the time limit do.
void InstrumentLink::BeginRead(SampleStore store, ReadDone done) {
  const int awaited = variant_.awaitedBytes;
  if (port_) port_->SetWakeThreshold(awaited);
  Await([this, awaited] { return Enough(awaited); }, variant_.readTimeout, [=](bool arrived) {
    if (!arrived) return done(BlockOutcome::TimedOut);
    auto take = [=](bool) {
      TakeAnswer(store);
      done(BlockOutcome::Read);
    };
    // The whole answer is taken, so that none of it is left for the flush before the
    // next request to miss and for the next answer to begin with.
    const int answerBytes = AnswerBytes(variant_.lengthCode);
    if (answerBytes > awaited && !Enough(answerBytes)) {
      port_->SetWakeThreshold(answerBytes);
      // A tail that stays away is no failure: take ignores the result and stores what came.
      Await([this, answerBytes] { return Enough(answerBytes); }, kAnswerTailGrace, take);
    } else {
      take(true);
    }
  });
}

// Called only after Enough held, which implies a port. Pairs are numbered from 1 and limited by
// both the variant and the bytes received. Channels alternate, so pair 3, channel 2 is byte 5; the
// unsigned cast keeps 200 from becoming -56.
void InstrumentLink::TakeAnswer(const SampleStore& store) {
  lastAnswer_ = port_->Read(readLength_);
  constexpr int channels = instrument::kChannels;
  const int pairs = std::min(variant_.pairsUsed, static_cast<int>(lastAnswer_.size() / channels));
  if (!store) return;
  for (int i = 1; i <= pairs; ++i)
    for (int ch = 1; ch <= channels; ++ch)
      store(i, ch, static_cast<float>(static_cast<uint8_t>(lastAnswer_[(i - 1) * channels + (ch - 1)])));
}

void InstrumentLink::BeginReadByteByByte(int pairs, SampleStore store, std::function<void(int)> done) {
  CancelStep();
  readLength_ = 1;
  ContinueByteRead({pairs, 1, 1, false, std::move(store), std::move(done)});
}

// The read state is passed by value, so a wait can carry it and resume at the same byte. done gets
// the number of complete pairs: a stop while waiting for channel 2 of pair 5 reports 4, although
// channel 1 of that pair was already stored.
void InstrumentLink::ContinueByteRead(ByteRead read) {
  // The bytes already waiting are taken here, one by one; only the wait for a byte not
  // yet there goes back to the event loop.
  while (read.pair <= read.pairs) {
    // Stop is tested between pairs, so a pair whose bytes are waiting is finished first.
    if (read.channel == 1 && !read.waited && Stopping()) return read.done(read.pair - 1);
    if (!Enough(1)) {
      if (port_) port_->SetWakeThreshold(1);
      Await([this] { return Stopping() || Enough(1); }, -1, [this, read](bool) mutable {
        if (!Enough(1)) return read.done(read.pair - 1);  // only the stop request ends this wait
        read.waited = true;  // the pair's stop test is behind it
        ContinueByteRead(std::move(read));
      });
      return;
    }
    const QByteArray b = port_->Read(1);
    if (read.store && !b.isEmpty()) read.store(read.pair, read.channel, static_cast<float>(static_cast<uint8_t>(b[0])));
    read.waited = false;
    if (++read.channel > 2) {
      read.channel = 1;
      ++read.pair;
    }
  }
  read.done(read.pairs);
}

// A reopened port gets its lines on at once, with no settling pauses and no link test.
bool InstrumentLink::ReopenIfLost() {
  if (!port_) return false;
  if (port_->IsOpen()) return true;
  if (!OpenPort(variant_.inputBufferSize)) return false;
  LinesOn();
  return true;
}

void InstrumentLink::SendStop() {
  if (port_) port_->Write(Bytes(StopCommand()));
}

// Unlike ClosePort, this also drops the pending step. The lines are switched off while the port is
// still open.
void InstrumentLink::Close() {
  CancelStep();
  if (!port_ || !port_->IsOpen()) return;
  if (variant_.linesOffAtClose) {
    port_->SetRts(false);
    port_->SetDtr(false);
  }
  port_->Close();
}

}  // namespace velqor
