// The analysis window's link to the instrument: its own connection and protocol
// copy, drawing its waiting texts in Picture1 and Picture3, with the amplitude test
// run on every block as soon as it has been read.
#include "device/device_link.h"
#include "eeg_window/form2.h"

namespace velqor {

void Form2::CreateLink() {
  link_ = std::make_unique<DeviceLink>(services_, LinkWindow::Analysis, this);
  link_->SetDrawings({pictures_[1], pictures_[3]});
  link_->SetAfterRead([this] { OnBlockRead(); });
  link_->SetPortNumber(portNumber_);
}

bool Form2::LinkOk() const { return link_ && link_->LinkOk(); }

void Form2::OpenLink() {
  link_->ClearLinkOk();
  link_->SetPortNumber(portNumber_);
  link_->OpenDevicePort();
}

bool Form2::ReadBlock() {
  const auto outcome =
      link_->ReadSampleBlock([this](int i, int c, float v) { block_(i, c) = v; });
  return outcome == DeviceLink::ReadOutcome::Read;
}

void Form2::SendRequest() { link_->SendBlockRequest(); }
void Form2::SendStop() { link_->SendStopCommand(); }

void Form2::CloseLink() {
  if (link_) link_->CloseDevicePort();
}

}  // namespace velqor
