#pragma once
// An audio server of the test's own: PulseAudio with null sinks, started in a folder of its
// own and found through PULSE_SERVER, whose sinks' monitors can be recorded.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <string>

namespace velqor::testing {

// A child that would outlive a crashed test keeps ctest waiting for its timeout.
void DiesWithTheTest(QProcess& p);

class NullSinkServer {
 public:
  // The monitors are recorded 16-bit mono at this rate.
  static constexpr int kRecordRate = 8000;

  // The server with one null sink, "nullsink", the default output.
  NullSinkServer();
  ~NullSinkServer();
  bool Ready() const;
  QString Socket() const { return dir_.path() + "/native"; }

  // Another null sink, described as `description`; its module's number, -1 on failure.
  int AddSink(const QString& name, const QString& description);
  // Takes a sink added away again, as when a headset is unplugged.
  bool RemoveSink(int module);

  // Records the sink's monitor into a file until StopRecording.
  void Record(const QString& file, const QString& sink = "nullsink");
  void StopRecording();

  // A recording of its own, beside others: the monitor of `sink` into `file` for as long
  // as it lives.
  class Recorder {
   public:
    Recorder(const NullSinkServer& server, const QString& file, const QString& sink);
    ~Recorder();

   private:
    QProcess process_;
  };

 private:
  // pactl's answer to the arguments, empty when it failed.
  QString Control(const QStringList& arguments);
  QTemporaryDir dir_;
  QProcess server_, recorder_;
};

// Silent and sounding stretches of a recording, in 10 ms windows; a window whose peak is
// below kSilentPeak (of 32767) counts as silent.
constexpr int kSilentPeak = 300;
struct Loudness {
  int windows = 0, sounding = 0;
  int firstSound = -1, lastSound = -1;
  int longestGapInside = 0;  // the longest silence between the first and the last sound
};
Loudness Measure(const QString& file);

// The recording as 10 ms windows told apart by their peak: 0 silent, 'a' or 'b' a tone of
// that amplitude, '?' anything else (a window where one sound gives way to another).
std::string Windows(const QString& file, int a, int b);

// The loudest sample of the recording, of 32767.
int Peak(const QString& file);

// A wave file of a steady 440 Hz tone, 22050 Hz mono 16-bit, `seconds` long.
void WriteTone(const std::filesystem::path& file, double seconds, int amplitude = 12000);

}  // namespace velqor::testing
