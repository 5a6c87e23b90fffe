#include "device/device_link.h"

#include <QApplication>

#include "ui/palette_color.h"
#include "device/frames.h"
#include "platform/dialogs.h"
#include "platform/serial_port.h"
#include "platform/time_scale.h"
#include "ui/drawing_surface.h"
#include "ui/services.h"

namespace velqor {

namespace {

const char* const kLineSettings = "19200,N,8,1";

template <std::size_t N>
QByteArray Bytes(const std::array<uint8_t, N>& frame) {
  return QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<int>(N));
}

}  // namespace

DeviceLink::DeviceLink(Services& services, LinkWindow window, QWidget* boxParent)
    : DeviceLink(services, VariantFor(window), boxParent) {}

DeviceLink::DeviceLink(Services& services, const LinkVariant& variant, QWidget* boxParent)
    : services_(services), variant_(variant), boxParent_(boxParent) {
  if (services_.serial) port_ = services_.serial->Create();
}

DeviceLink::~DeviceLink() = default;

bool DeviceLink::IsOpen() const { return port_ && port_->IsOpen(); }

void DeviceLink::Wait(double seconds) {
  if (!services_.time) return;
  services_.time->WaitUntil([this] { return Stopping(); }, seconds);
}

bool DeviceLink::WaitForBytes(int count, double seconds) {
  auto enough = [this, count] { return Stopping() || (port_ && port_->BytesWaiting() >= count); };
  if (!services_.time) return enough();
  services_.time->WaitUntil(enough, seconds, port_.get(), &SerialPort::bytesArrived);
  return port_ && port_->BytesWaiting() >= count;
}

bool DeviceLink::OpenPort(int inputBufferSize) {
  if (!port_) return false;
  if (port_->IsOpen()) port_->Close();
  port_->SetPortNumber(portNumber_);
  port_->SetSettings(kLineSettings);
  if (variant_.readLengthBeforeOpen > 0) readLength_ = variant_.readLengthBeforeOpen;
  port_->SetInputBufferSize(inputBufferSize);
  return port_->Open();
}

void DeviceLink::SettleLines() {
  Wait(variant_.settleBeforeLines);
  if (port_) {
    port_->SetRts(true);
    port_->SetDtr(true);
  }
  Wait(variant_.settleAfterLines);
}

QString DeviceLink::RunLinkTest() {
  if (!port_) return variant_.linkReplyOnTimeout;
  port_->FlushInput();
  readLength_ = 2;
  if (variant_.discardBeforeLinkTest) port_->Read(readLength_);
  linkOk_ = false;
  port_->Write(Bytes(LinkTestFrame()));
  if (!WaitForBytes(2, variant_.linkReplyTimeout)) return variant_.linkReplyOnTimeout;
  return QString::fromLatin1(port_->Read(readLength_));
}

void DeviceLink::ClosePort() {
  if (port_ && port_->IsOpen()) port_->Close();
}

void DeviceLink::OpenDevicePort() {
  // A link failure answered with OK repeats the whole opening; the outcome of the
  // last opening is the outcome.
  for (;;) {
    DrawWaitingText();
    ClosePort();
    if (!OpenPort(variant_.inputBufferSize)) {
      linkOk_ = false;
      if (!variant_.openErrorText.isEmpty() && services_.dialogs)
        services_.dialogs->Message(boxParent_, variant_.openErrorText, MsgButtons::Ok, MsgIcon::Critical,
                                   variant_.openErrorTitle);
      if (variant_.openErrorEndsProgram) services_.EndProgram();
      return;
    }
    SettleLines();
    const QString reply = RunLinkTest();
    if (reply != "OK") {
      if (!variant_.linkFailureBox) return;
      const MsgResult r = services_.dialogs
                              ? services_.dialogs->Message(boxParent_, kLinkFailureText, MsgButtons::OkCancel,
                                                           MsgIcon::None, variant_.linkFailureTitle)
                              : MsgResult::Cancel;
      if (r == MsgResult::Ok) {
        ClosePort();
        continue;
      }
      services_.EndProgram();
      return;
    }
    linkOk_ = true;
    DrawAfterLink();
    return;
  }
}

void DeviceLink::SendBlockRequest() {
  if (!port_) return;
  readLength_ = 0;
  port_->FlushInput();
  port_->Write(Bytes(DeviceRequest(variant_.rateByte, variant_.lengthCode)));
}

DeviceLink::ReadOutcome DeviceLink::ReadSampleBlock(const SampleStore& store) {
  while (!WaitForBytes(variant_.awaitedBytes, variant_.readTimeout)) {
    SendStopCommand();
    const MsgResult r = services_.dialogs
                            ? services_.dialogs->Message(boxParent_, variant_.timeoutText, MsgButtons::OkCancel,
                                                         variant_.timeoutIcon, variant_.timeoutTitle)
                            : MsgResult::Cancel;
    if (variant_.beepAfterTimeoutBox) QApplication::beep();
    if (r != MsgResult::Ok) {
      services_.EndProgram();
      return ReadOutcome::ProgramEnded;
    }
    SendBlockRequest();
    if (variant_.afterTimeoutOk == LinkVariant::AfterTimeoutOk::RequestOnly) return ReadOutcome::RequestedAgain;
  }
  lastAnswer_ = port_->Read(readLength_);
  const int pairs = std::min(variant_.pairsUsed, static_cast<int>(lastAnswer_.size() / 2));
  if (store) {
    for (int i = 1; i <= pairs; ++i)
      for (int ch = 1; ch <= 2; ++ch)
        store(i, ch, static_cast<float>(static_cast<uint8_t>(lastAnswer_[(i - 1) * 2 + (ch - 1)])));
  }
  if (afterRead_) afterRead_();
  return ReadOutcome::Read;
}

int DeviceLink::ReadPairsByteByByte(int pairs, const SampleStore& store) {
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

void DeviceLink::SendStopCommand() {
  if (port_) port_->Write(Bytes(StopCommand()));
}

void DeviceLink::CloseDevicePort() {
  if (!port_ || !port_->IsOpen()) return;
  if (variant_.linesOffAtClose) {
    port_->SetRts(false);
    port_->SetDtr(false);
  }
  port_->Close();
}

void DeviceLink::DrawWaitingText() {
  DrawingSurface* box = drawings_.traces;
  if (!box) return;
  switch (variant_.waitingTextPlace) {
    case LinkVariant::WaitingText::AtTopLeftOfTraces:
      box->Point(2, 2, PaletteQColor(15));
      box->Print(variant_.waitingText);
      break;
    case LinkVariant::WaitingText::AtPrintPosition:
      box->Print(variant_.waitingText);
      break;
    case LinkVariant::WaitingText::None:
      break;
  }
}

void DeviceLink::DrawAfterLink() {
  if (!variant_.drawAfterLink) return;
  if (DrawingSurface* box = drawings_.traces) {
    box->Clear();
    box->Line(1, 128, 258, 128, PaletteQColor(2));
  }
  if (DrawingSurface* box = drawings_.prompt) {
    box->Point(2, 30, PaletteQColor(15));
    box->Print("Premere Start per cominciare..");
  }
}

}  // namespace velqor
