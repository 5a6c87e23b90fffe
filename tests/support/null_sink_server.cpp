/*
 * Runs a private PulseAudio server, records the monitors of its null sinks and judges the
 * recordings by their peaks. The constructor starts the server and then points PULSE_SERVER at its
 * socket, so clients started later by this process play into it. A recording is raw 16-bit mono
 * samples without a header, which the measuring functions read straight from the file. Stop a
 * recording before measuring it, since stopping waits for the recorder to end.
 */
#include "null_sink_server.h"

#include <QByteArray>
#include <QFile>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include <signal.h>
#include <sys/prctl.h>

namespace velqor::testing {
namespace {

// 8000 / 100 = 80 samples.
constexpr int kWindow = NullSinkServer::kRecordRate / 100;  // 10 ms

}  // namespace

void DiesWithTheTest(QProcess& p) {
  // The modifier runs in the child between fork and exec, so it must be set before start(); the
  // death signal stays set across the exec.
  p.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

NullSinkServer::NullSinkServer() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", dir_.path());
  env.insert("PULSE_RUNTIME_PATH", dir_.path() + "/pulse");
  server_.setProcessEnvironment(env);
  DiesWithTheTest(server_);
  DiesWithTheTest(recorder_);
  server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  server_.start("pulseaudio", {"--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no",
                               "--disallow-exit", "--load=module-null-sink sink_name=nullsink",
                               "--load=module-native-protocol-unix auth-anonymous=1 socket=" + Socket()});
  if (!server_.waitForStarted(5000)) return;
  // A started process is not yet listening: the socket appears once the protocol module has
  // loaded. Waits up to 100 x 50 ms = 5 s.
  for (int i = 0; i < 100 && !QFile::exists(Socket()); ++i) QTest::qWait(50);
  // Reached only when the server started; otherwise the variable keeps its old value.
  qputenv("PULSE_SERVER", ("unix:" + Socket()).toUtf8());
}

NullSinkServer::~NullSinkServer() {
  server_.terminate();
  server_.waitForFinished(5000);
}

bool NullSinkServer::Ready() const { return QFile::exists(Socket()); }

QString NullSinkServer::Control(const QStringList& arguments) {
  QProcess pactl;
  DiesWithTheTest(pactl);
  pactl.start("pactl", QStringList{"--server=unix:" + Socket()} + arguments);
  if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0) return {};
  const QString out = QString::fromUtf8(pactl.readAllStandardOutput()).trimmed();
  // Some commands succeed without printing, so "ok" stands in and an empty answer always means
  // failure. RemoveSink relies on this.
  return out.isEmpty() ? "ok" : out;
}

int NullSinkServer::AddSink(const QString& name, const QString& description) {
  bool ok = false;
  // pactl prints the new module's number; a failed call gives an empty string, which toInt
  // rejects, hence -1.
  const int module = Control({"load-module", "module-null-sink", "sink_name=" + name,
                              "sink_properties='device.description=\"" + description + "\"'"})
                         .toInt(&ok);
  return ok ? module : -1;
}

bool NullSinkServer::RemoveSink(int module) { return !Control({"unload-module", QString::number(module)}).isEmpty(); }

namespace {

void StartRecorder(QProcess& recorder, const QString& socket, const QString& file, const QString& sink) {
  recorder.setStandardOutputFile(file);
  recorder.start("parec", {"--server=unix:" + socket, "-d", sink + ".monitor", "--raw", "--format=s16le",
                           QString("--rate=%1").arg(NullSinkServer::kRecordRate), "--channels=1",
                           "--latency-msec=20"});
  recorder.waitForStarted(5000);
}

// Waits for the end so that the file is no longer being written when it is measured.
void StopRecorder(QProcess& recorder) {
  recorder.terminate();
  recorder.waitForFinished(5000);
}

}  // namespace

void NullSinkServer::Record(const QString& file, const QString& sink) { StartRecorder(recorder_, Socket(), file, sink); }

void NullSinkServer::StopRecording() { StopRecorder(recorder_); }

NullSinkServer::Recorder::Recorder(const NullSinkServer& server, const QString& file, const QString& sink) {
  DiesWithTheTest(process_);
  StartRecorder(process_, server.Socket(), file, sink);
}

NullSinkServer::Recorder::~Recorder() { StopRecorder(process_); }

Loudness Measure(const QString& file) {
  QFile f(file);
  f.open(QIODevice::ReadOnly);
  const QByteArray bytes = f.readAll();
  const auto* s = reinterpret_cast<const int16_t*>(bytes.constData());
  const int count = static_cast<int>(bytes.size() / 2);
  Loudness l;
  int gap = 0;
  // A last partial window is dropped: 200 samples give 2 windows, and 40 go unread.
  for (int w = 0; (w + 1) * kWindow <= count; ++w, ++l.windows) {
    int peak = 0;
    for (int i = w * kWindow; i < (w + 1) * kWindow; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    if (peak < kSilentPeak) {
      ++gap;
      continue;
    }
    // A gap counts only once sound follows it, so silence before the first and after the last
    // sound is left out. Peaks 0, 500, 0, 0, 500, 0 give firstSound 1, lastSound 4, sounding 2 and
    // longestGapInside 2.
    if (l.firstSound >= 0) l.longestGapInside = std::max(l.longestGapInside, gap);
    if (l.firstSound < 0) l.firstSound = w;
    l.lastSound = w;
    ++l.sounding;
    gap = 0;
  }
  return l;
}

std::string Windows(const QString& file, int a, int b) {
  QFile f(file);
  f.open(QIODevice::ReadOnly);
  const QByteArray bytes = f.readAll();
  const auto* s = reinterpret_cast<const int16_t*>(bytes.constData());
  std::string out;
  for (int w = 0; (w + 1) * kWindow <= bytes.size() / 2; ++w) {
    int peak = 0;
    for (int i = w * kWindow; i < (w + 1) * kWindow; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    // Within a tenth of the amplitude: for 12000, peaks from 10801 to 13199. When both tones
    // match, 'a' wins.
    auto near = [&](int amplitude) { return std::abs(peak - amplitude) < amplitude / 10; };
    out += peak < kSilentPeak ? '0' : near(a) ? 'a' : near(b) ? 'b' : '?';
  }
  return out;
}

int Peak(const QString& file) {
  QFile f(file);
  f.open(QIODevice::ReadOnly);
  const QByteArray bytes = f.readAll();
  const auto* s = reinterpret_cast<const int16_t*>(bytes.constData());
  int peak = 0;
  // Widened to int, so a sample of -32768 counts as 32768.
  for (qsizetype i = 0; i < bytes.size() / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  return peak;
}

void WriteTone(const std::filesystem::path& file, double seconds, int amplitude) {
  constexpr int kToneRate = 22050;
  const int frames = static_cast<int>(seconds * kToneRate);
  // The lowest `bytes` bytes of v, least significant first as WAVE requires: le(16, 4) is 10 00 00
  // 00 in hex.
  auto le = [](uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  std::string data;
  for (int i = 0; i < frames; ++i)
    data += le(static_cast<uint16_t>(static_cast<int16_t>(amplitude * std::sin(2 * M_PI * 440.0 * i / kToneRate))), 2);
  // PCM, one channel, 2 bytes a frame. The RIFF size covers all that follows it, 36 bytes plus the
  // samples: one second is 44100 bytes of data and a size of 44136.
  const std::string body = "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(kToneRate, 4) + le(kToneRate * 2, 4) +
                           le(2, 2) + le(16, 2) + "data" + le(static_cast<uint32_t>(data.size()), 4) + data;
  std::ofstream(file, std::ios::binary) << "RIFF" << le(static_cast<uint32_t>(body.size()), 4) << body;
}

}  // namespace velqor::testing
