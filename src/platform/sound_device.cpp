#include "platform/sound_device.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace velqor {

struct MediaSoundDevice::Player {
  QAudioOutput output;
  QMediaPlayer media;
  Player() {
    output.setMuted(false);
    media.setAudioOutput(&output);  // without an output the position never moves
  }
};

MediaSoundDevice::MediaSoundDevice() : player_(std::make_unique<Player>()) {
  QObject::connect(&player_->media, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus s) {
    if (s == QMediaPlayer::EndOfMedia) Notify(kSoundNotifySuccessful);
  });
  QObject::connect(&player_->media, &QMediaPlayer::errorOccurred,
                   [this](QMediaPlayer::Error, const QString& text) { error_ = text.toStdString(); });
}

MediaSoundDevice::~MediaSoundDevice() {
  player_->media.disconnect();
  player_->media.stop();
}

void MediaSoundDevice::Command(const std::string& word) {
  error_.clear();
  QMediaPlayer& m = player_->media;
  if (word == "Open") {
    if (!openFile_.empty()) return;  // already open: no effect
    const QString path = QString::fromStdString(fileName_);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
      error_ = path.isEmpty() ? "no device for an empty file name" : "file not found: " + fileName_;
      return;
    }
    m.setSource(QUrl::fromLocalFile(path));
    openFile_ = fileName_;
  } else if (word == "Play") {
    if (openFile_.empty()) {
      error_ = "nothing open";
      return;
    }
    m.play();
  } else if (word == "Pause") {
    if (!openFile_.empty()) m.pause();
  } else if (word == "Stop") {
    if (!openFile_.empty()) m.stop();
  } else if (word == "Prev") {
    if (!openFile_.empty()) m.setPosition(0);
  } else if (word == "Close") {
    m.stop();
    m.setSource(QUrl());
    openFile_.clear();
  }
}

}  // namespace velqor
