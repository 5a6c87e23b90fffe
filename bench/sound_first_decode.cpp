// The first "Open" and "Play" of a long piece of music that was never decoded before, as
// the feedback window gives them: how long the commands hold the calling thread, the
// longest pause of its event loop (a 5 ms timer) in the 1.5 s after them. A two-minute tone in Opus and in MP3, written by
// libsndfile, through the tests' null sink server.
//   bench_sound_first_decode [SECONDS]
#include <sndfile.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "null_sink_server.h"
#include "platform/sound_device.h"

namespace velqor {
namespace {

bool WriteMusic(const std::string& file, int format, int rate, double seconds) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 2;
  info.format = format;
  SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  std::vector<short> frames(2 * static_cast<size_t>(rate));
  for (int second = 0; second < seconds; ++second) {
    for (int i = 0; i < rate; ++i)
      frames[2 * i] = frames[2 * i + 1] =
          static_cast<short>(8000 * std::sin(2 * M_PI * (440.0 + second) * i / rate));
    sf_writef_short(f, frames.data(), rate);
  }
  sf_close(f);
  return true;
}

void Measure(const char* what, const std::string& file) {
  MediaSoundDevice device;
  double longestPause = 0;
  QElapsedTimer sinceTick;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    longestPause = std::max(longestPause, sinceTick.nsecsElapsed() / 1e6);
    sinceTick.start();
  });
  ticks.start(5);
  QTest::qWait(50);
  longestPause = 0;
  sinceTick.start();
  QElapsedTimer clock;
  clock.start();
  device.SetFileName(file);
  device.Command("Open");
  device.Command("Play");
  const double held = clock.nsecsElapsed() / 1e6;
  QTest::qWait(1500);  // the decode done and the sound playing, wherever it ran
  std::printf("%-5s commands held the thread %7.1f ms; longest pause of its loop %7.1f ms; playing %s\n", what, held,
              longestPause, device.Playing() ? "yes" : "no");
  device.Command("Stop");
  device.Command("Close");
}

}  // namespace
}  // namespace velqor

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 120;
  velqor::testing::NullSinkServer server;
  if (!server.Ready()) {
    std::fprintf(stderr, "the audio server did not start\n");
    return 1;
  }
  QTemporaryDir dir;
  const std::string opus = dir.filePath("MELODY.opus").toStdString(), mp3 = dir.filePath("MELODY.MP3").toStdString();
  if (!velqor::WriteMusic(opus, SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, seconds) ||
      !velqor::WriteMusic(mp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, seconds)) {
    std::fprintf(stderr, "libsndfile cannot write the music: %s\n", sf_strerror(nullptr));
    return 1;
  }
  std::printf("%.0f s of music, decoded for the first time\n", seconds);
  velqor::Measure("Opus", opus);
  velqor::Measure("MP3", mp3);
  return 0;
}
