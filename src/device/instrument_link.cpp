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
}

InstrumentLink::~InstrumentLink() = default;

bool InstrumentLink::IsOpen() const { return port_ && port_->IsOpen(); }

void InstrumentLink::Wait(double seconds) {
  if (!services_.time) return;
  services_.time->WaitUntil([this] { return Stopping(); }, seconds);
}

bool InstrumentLink::WaitForBytes(int count, double seconds) {
  auto enough = [this, count] { return Stopping() || (port_ && port_->BytesWaiting() >= count); };
  if (!services_.time) return enough();
  if (port_) port_->SetWakeThreshold(count);
  services_.time->WaitUntil(enough, seconds, port_.get(), &SerialPort::bytesArrived);
  return port_ && port_->BytesWaiting() >= count;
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

void InstrumentLink::SettleLines() {
  Wait(variant_.settleBeforeLines);
  if (port_) {
    port_->SetRts(true);
    port_->SetDtr(true);
  }
  Wait(variant_.settleAfterLines);
}

QString InstrumentLink::RunLinkTest() {
  if (!port_) return variant_.linkReplyOnTimeout;
  port_->FlushInput();
  readLength_ = 2;
  if (variant_.discardBeforeLinkTest) port_->Read(readLength_);
  port_->Write(Bytes(LinkTestFrame()));
  if (!WaitForBytes(2, variant_.linkReplyTimeout)) return variant_.linkReplyOnTimeout;
  return QString::fromLatin1(port_->Read(readLength_));
}

void InstrumentLink::ClosePort() {
  if (port_ && port_->IsOpen()) port_->Close();
}

InstrumentLink::OpenOutcome InstrumentLink::Open(const std::function<bool()>& abandon) {
  ClosePort();
  if (!OpenPort(variant_.inputBufferSize))
    return port_ && port_->BusyAtOpen() ? OpenOutcome::PortBusy : OpenOutcome::PortError;
  abandon_ = abandon;
  struct Done {
    std::function<bool()>& abandon;
    ~Done() { abandon = nullptr; }
  } done{abandon_};
  SettleLines();
  if (Abandoning()) return OpenOutcome::Abandoned;
  const bool linked = RunLinkTest() == "OK";
  // A Stop pressed while the reply came in wins: the caller is not to start a run.
  if (Abandoning()) return OpenOutcome::Abandoned;
  return linked ? OpenOutcome::Linked : OpenOutcome::NoLink;
}

void InstrumentLink::SendRequest() {
  if (!port_) return;
  readLength_ = 0;
  port_->FlushInput();
  port_->Write(Bytes(DeviceRequest(variant_.rateByte, variant_.lengthCode)));
}

InstrumentLink::BlockOutcome InstrumentLink::ReadBlock(const SampleStore& store) {
  if (!WaitForBytes(variant_.awaitedBytes, variant_.readTimeout)) return BlockOutcome::TimedOut;
  // The whole answer is taken now, so that none of it is left for the flush before the
  // next request to miss and for the next answer to begin with.
  const int answerBytes = AnswerBytes(variant_.lengthCode);
  if (answerBytes > variant_.awaitedBytes && port_->BytesWaiting() < answerBytes)
    WaitForBytes(answerBytes, kAnswerTailGrace);
  lastAnswer_ = port_->Read(readLength_);
  const int pairs = std::min(variant_.pairsUsed, static_cast<int>(lastAnswer_.size() / 2));
  if (store) {
    for (int i = 1; i <= pairs; ++i)
      for (int ch = 1; ch <= 2; ++ch)
        store(i, ch, static_cast<float>(static_cast<uint8_t>(lastAnswer_[(i - 1) * 2 + (ch - 1)])));
  }
  return BlockOutcome::Read;
}

int InstrumentLink::ReadPairsByteByByte(int pairs, const SampleStore& store) {
  readLength_ = 1;
  for (int i = 1; i <= pairs; ++i) {
    if (Stopping()) return i - 1;
    for (int ch = 1; ch <= 2; ++ch) {
      if (!WaitForBytes(1, -1)) return i - 1;  // only the stop condition ends this wait
      const QByteArray b = port_->Read(1);
      if (store && !b.isEmpty()) store(i, ch, static_cast<float>(static_cast<uint8_t>(b[0])));
    }
  }
  return pairs;
}

bool InstrumentLink::ReopenIfLost() {
  if (!port_) return false;
  if (port_->IsOpen()) return true;
  if (!OpenPort(variant_.inputBufferSize)) return false;
  port_->SetRts(true);
  port_->SetDtr(true);
  return true;
}

void InstrumentLink::SendStop() {
  if (port_) port_->Write(Bytes(StopCommand()));
}

void InstrumentLink::Close() {
  if (!port_ || !port_->IsOpen()) return;
  if (variant_.linesOffAtClose) {
    port_->SetRts(false);
    port_->SetDtr(false);
  }
  port_->Close();
}

}  // namespace velqor
