// The feedback window's own volume control and the line that tells why no sound is heard.
#include <QApplication>
#include <QLabel>
#include <filesystem>
#include <QSlider>

#include "feedback/form4.h"
#include "feedback/feedback_sound.h"
#include "platform/dialogs.h"
#include "platform/sound_device.h"
#include "ui/services.h"

namespace velqor {

void Form4::CreateSoundControls() {
  // Where the playback control sits, hidden: the window's own loudness.
  VolumeLabel = new QLabel(tr("Volume"), this);
  VolumeLabel->setObjectName("VolumeLabel");
  VolumeLabel->setGeometry(UnitsRect(943, 462, 62, 28));  // between the threshold's line and the sound's state
  VolumeSlider = new QSlider(Qt::Horizontal, this);
  VolumeSlider->setObjectName("VolumeSlider");
  VolumeSlider->setAccessibleName("Volume");
  VolumeSlider->setGeometry(UnitsRect(1005, 462, 183, 28));
  VolumeSlider->setRange(0, 100);
  VolumeSlider->setPageStep(10);
  // Between the volume and the EEG scale, in a small size: whether a sound is heard, and
  // below it why not (the whole text is in the box shown at the first failure and in the tip).
  QFont small = font();
  small.setPixelSize(10);
  small.setBold(false);
  SoundState = new QLabel(this);
  SoundState->setObjectName("SoundState");
  SoundState->setAccessibleName("Stato del suono");
  SoundState->setGeometry(UnitsRect(943, 492, 248, 14));
  SoundState->setFont(small);
  SoundState->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SoundStatus = new QLabel(this);
  SoundStatus->setObjectName("SoundStatus");
  SoundStatus->setGeometry(UnitsRect(943, 506, 248, 14));
  SoundStatus->setFont(small);
  SoundStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SoundStatus->setStyleSheet("color: rgb(128, 0, 0);");
  ShowSoundState();
  connect(VolumeSlider, &QSlider::valueChanged, this, [this](int percent) {
    settings_.Volume = static_cast<int16_t>(percent);
    sound_->SetVolume(percent);
  });
}

void Form4::ConnectSoundDevice() {
  VolumeSlider->setValue(settings_.Volume);
  sound_->SetVolume(settings_.Volume);
  sound_->onError = [this](const std::string& text) {
    if (!collectingSoundErrors_) return SoundFailed(text);
    if (blockSoundError_.empty()) blockSoundError_ = text;
  };
  // The sound goes on: the line says what the user should know, no box interrupts.
  sound_->onNotice = [this](const std::string& line) {
    SoundStatus->setText(QString::fromStdString(line));
    SoundStatus->setToolTip(QString::fromStdString(line));
  };
  ShowSoundState();
}

void Form4::KeepSoundHeard(bool resumed) {
  // After the commands the sound is wanted exactly when SoundPlaying is set.
  const std::string standIn = KeepFeedbackSoundHeard(soundPlaying_, resumed, soundPlaying_, settings_, *sound_,
                                                     services_.root.File("SOUNDS"), random_);
  collectingSoundErrors_ = false;
  const std::string failure = std::move(blockSoundError_);
  blockSoundError_.clear();
  if (!standIn.empty()) {
    // Heard all the same: the line says what plays instead (first, the line being short),
    // no box interrupts the session.
    const QString line = tr("Suono sostituito da %1: %2")
                             .arg(QString::fromStdString(std::filesystem::path(standIn).filename().string()),
                                  QString::fromStdString(failure));
    SoundStatus->setText(line);
    SoundStatus->setToolTip(line);
  } else if (!failure.empty() && !sound_->Playing()) {
    SoundFailed(failure);
  }
  ShowSoundState();
}

void Form4::ShowSoundState() {
  const bool heard = sound_ && sound_->Playing();
  SoundState->setText(heard ? tr("Suono: in riproduzione") : tr("Suono: fermo"));
  SoundState->setStyleSheet(heard ? "color: rgb(0, 96, 0);" : "color: rgb(0, 0, 0);");
}

void Form4::NewSoundSession() {
  soundFailureShown_ = false;
  SoundStatus->clear();
  SoundStatus->setToolTip(QString());
  ShowSoundState();
}

void Form4::SoundFailed(const std::string& text) {
  if (soundFailureShown_) return;
  soundFailureShown_ = true;
  const QString line = tr("Suono non riprodotto: ") + QString::fromStdString(text);
  SoundStatus->setText(line);
  SoundStatus->setToolTip(line);
  // The line comes every session; the box once for the program's run.
  if (services_.soundFailureBoxShown) return;
  services_.soundFailureBoxShown = true;
  // The box comes after the block's commands, never inside the device's own call.
  // Over a dialog the user is answering (the settings' track chooser), not over this
  // window: raising this window would hide the dialog behind it.
  QMetaObject::invokeMethod(
      this,
      [this, line] {
        QWidget* over = QApplication::activeModalWidget();
        services_.dialogs->Message(over ? over : this, line, MsgButtons::Ok, MsgIcon::Exclamation);
      },
      Qt::QueuedConnection);
}

}  // namespace velqor
