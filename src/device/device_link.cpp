#include "device/device_link.h"

#include <QApplication>

#include "ui/palette_color.h"
#include "platform/dialogs.h"
#include "ui/drawing_surface.h"
#include "ui/services.h"

namespace velqor {

DeviceLink::DeviceLink(Services& services, LinkWindow window, QWidget* boxParent)
    : DeviceLink(services, VariantFor(window), boxParent) {}

DeviceLink::DeviceLink(Services& services, const LinkVariant& variant, QWidget* boxParent)
    : services_(services), protocol_(services, variant), boxParent_(boxParent) {}

DeviceLink::~DeviceLink() = default;

void DeviceLink::OpenDevicePort() {
  const LinkVariant& variant = Variant();
  // A link failure answered with OK repeats the whole opening; the outcome of the
  // last opening is the outcome.
  for (;;) {
    linkOk_ = false;
    DrawWaitingText();
    const InstrumentLink::OpenOutcome outcome = protocol_.Open([this] { return RunEnding(); });
    switch (outcome) {
      case InstrumentLink::OpenOutcome::Linked:
        linkOk_ = true;
        DrawAfterLink();
        return;
      case InstrumentLink::OpenOutcome::PortError:
      case InstrumentLink::OpenOutcome::PortBusy: {
        const bool busy = outcome == InstrumentLink::OpenOutcome::PortBusy;
        if (!variant.openErrorText.isEmpty() && services_.dialogs)
          services_.dialogs->Message(boxParent_, busy ? QString(kPortBusyText) : variant.openErrorText, MsgButtons::Ok,
                                     MsgIcon::Critical, variant.openErrorTitle);
        // A port another program holds is freed by closing that program: no reason to
        // end this one.
        if (variant.openErrorEndsProgram && !busy) services_.EndProgram();
        return;
      }
      case InstrumentLink::OpenOutcome::Abandoned:
        return;  // Stop pressed while the link was set up: the window starts nothing
      case InstrumentLink::OpenOutcome::NoLink:
        break;
    }
    if (!variant.linkFailureBox || RunEnding()) return;
    const MsgResult r = services_.dialogs
                            ? services_.dialogs->Message(boxParent_, kLinkFailureText, MsgButtons::OkCancel,
                                                         MsgIcon::None, variant.linkFailureTitle)
                            : MsgResult::Cancel;
    if (r != MsgResult::Ok) {
      services_.EndProgram();
      return;
    }
    protocol_.ClosePort();
  }
}

void DeviceLink::SendBlockRequest() { protocol_.SendRequest(); }

DeviceLink::ReadOutcome DeviceLink::ReadSampleBlock(const SampleStore& store) {
  const LinkVariant& variant = Variant();
  while (protocol_.ReadBlock(store) == InstrumentLink::BlockOutcome::TimedOut) {
    protocol_.SendStop();
    // Stop (or a close) pressed while the instrument stays silent ends the run here,
    // without a box that would only bring the same wait back.
    if (RunEnding()) return ReadOutcome::Stopped;
    const MsgResult r = services_.dialogs
                            ? services_.dialogs->Message(boxParent_, variant.timeoutText, MsgButtons::OkCancel,
                                                         variant.timeoutIcon, variant.timeoutTitle)
                            : MsgResult::Cancel;
    if (variant.beepAfterTimeoutBox) QApplication::beep();
    if (r != MsgResult::Ok) {
      services_.EndProgram();
      return ReadOutcome::ProgramEnded;
    }
    // A cable pulled and put back: the lost port is opened again for the new request.
    protocol_.ReopenIfLost();
    protocol_.SendRequest();
    if (variant.afterTimeoutOk == LinkVariant::AfterTimeoutOk::RequestOnly) return ReadOutcome::RequestedAgain;
  }
  if (afterRead_) afterRead_();
  return ReadOutcome::Read;
}

void DeviceLink::SendStopCommand() { protocol_.SendStop(); }

void DeviceLink::CloseDevicePort() { protocol_.Close(); }

void DeviceLink::DrawWaitingText() {
  DrawingSurface* box = drawings_.traces;
  if (!box) return;
  switch (Variant().waitingTextPlace) {
    case LinkVariant::WaitingText::AtTopLeftOfTraces:
      box->Point(2, 2, PaletteQColor(15));
      box->Print(Variant().waitingText);
      break;
    case LinkVariant::WaitingText::AtPrintPosition:
      box->Print(Variant().waitingText);
      break;
    case LinkVariant::WaitingText::None:
      break;
  }
}

void DeviceLink::DrawAfterLink() {
  if (!Variant().drawAfterLink) return;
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
