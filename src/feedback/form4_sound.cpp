// The feedback window's own volume control and the line that tells why no sound is heard.
#include <QLabel>
#include <QSlider>

#include "feedback/form4.h"
#include "platform/dialogs.h"
#include "platform/sound_device.h"
#include "ui/services.h"

namespace velqor {

void Form4::CreateSoundControls() {
  // Where the playback control sits, hidden: the window's own loudness.
  VolumeLabel = new QLabel("Volume", this);
  VolumeLabel->setObjectName("VolumeLabel");
  VolumeLabel->setGeometry(UnitsRect(943, 470, 62, 30));
  VolumeSlider = new QSlider(Qt::Horizontal, this);
  VolumeSlider->setObjectName("VolumeSlider");
  VolumeSlider->setAccessibleName("Volume");
  VolumeSlider->setGeometry(UnitsRect(1005, 470, 183, 30));
  VolumeSlider->setRange(0, 100);
  VolumeSlider->setPageStep(10);
  SoundStatus = new QLabel(this);
  SoundStatus->setObjectName("SoundStatus");
  // Between the volume and the EEG scale, in a small size: the whole text is in the box
  // shown at the first failure and in the tip.
  SoundStatus->setGeometry(UnitsRect(943, 491, 248, 28));
  SoundStatus->setWordWrap(true);
  QFont small = SoundStatus->font();
  small.setPixelSize(10);
  small.setBold(false);
  SoundStatus->setFont(small);
  SoundStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SoundStatus->setStyleSheet("color: rgb(128, 0, 0);");
  connect(VolumeSlider, &QSlider::valueChanged, this, [this](int percent) {
    settings_.Volume = static_cast<int16_t>(percent);
    sound_->SetVolume(percent);
  });
}

void Form4::ConnectSoundDevice() {
  VolumeSlider->setValue(settings_.Volume);
  sound_->SetVolume(settings_.Volume);
  sound_->onError = [this](const std::string& text) { SoundFailed(text); };
}

void Form4::NewSoundSession() {
  soundFailureShown_ = false;
  SoundStatus->clear();
  SoundStatus->setToolTip(QString());
}

void Form4::SoundFailed(const std::string& text) {
  if (soundFailureShown_) return;
  soundFailureShown_ = true;
  const QString line = "Suono non riprodotto: " + QString::fromStdString(text);
  SoundStatus->setText(line);
  SoundStatus->setToolTip(line);
  // The line comes every session; the box once for the program's run.
  if (services_.soundFailureBoxShown) return;
  services_.soundFailureBoxShown = true;
  // The box comes after the block's commands, never inside the device's own call.
  QMetaObject::invokeMethod(
      this, [this, line] { services_.dialogs->Message(this, line, MsgButtons::Ok, MsgIcon::Exclamation); },
      Qt::QueuedConnection);
}

}  // namespace velqor
