#pragma once
// The simulated instrument: a pseudo-terminal linked as <root>/ports/COMn, answering
// the link test and the block requests as the instrument does, its samples paced at
// 128 pairs per second (times the time scale). It runs on the Qt event loop of the
// thread that starts it, so it can live in a program of its own or inside a test.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <random>

#include "adapter_line.h"
#include "frame_reader.h"
#include "signal_source.h"

class QSocketNotifier;

namespace velqor::sim {

struct SimOptions {
  QString portsFolder;  // <root>/ports
  int port = 1;
  double timeScale = 1.0;
  Fault fault;
  uint64_t seed = 1;
  bool printBlocks = false;  // each served block's bytes, in hex, on its event line
};

class SimInstrument : public QObject {
  Q_OBJECT
 public:
  SimInstrument(SimOptions options, std::unique_ptr<SignalSource> source, QObject* parent = nullptr);
  ~SimInstrument() override;

  // Creates the pseudo-terminal and the link. False with a message on failure.
  bool Start(QString* error);
  QString LinkPath() const { return linkPath_; }
  QString DevicePath() const { return slavePath_; }

  // What the instrument has seen and done.
  int LinkTests() const { return linkTests_; }
  int Requests() const { return requests_; }
  int Stops() const { return stops_; }
  int BlocksSent() const { return blocksSent_; }
  bool CableCut() const { return cut_; }
  // The bytes of the last (or current) answer to a request, as sent so far (bytes the
  // line still holds back included).
  const QByteArray& LastAnswer() const { return answer_; }
  // The cable pulled now: the pseudo-terminal closes, nothing more is sent.
  void CutCable();

 signals:
  // One line per event ("link test", "request 65", "stop", "block 520 bytes", "cut");
  // with printBlocks, "block 520 bytes: 7f80..." gives the block's bytes in hex.
  void event(const QString& line);

 private:
  void OnReadable();
  void WatchPcSide();
  void OnPcOpenedOrClosed();
  void CloseDevice();
  void OnFrame(const Frame& frame);
  void Pace();
  void SendAnswer(const QByteArray& bytes);
  void RemoveLink();
  void Write(const QByteArray& bytes);
  double SuiteSeconds() const;

  SimOptions options_;
  std::unique_ptr<SignalSource> source_;
  int master_ = -1;
  int slave_ = -1;
  QString slavePath_;
  QString linkPath_;
  QSocketNotifier* notifier_ = nullptr;
  // The opens and closes of the device by others (the PC): when the last of them closes,
  // the device's exclusive mode is released as a serial port's is at its last close,
  // however the program that held it ended. The slave this instrument keeps open would
  // keep it exclusive, and nobody else could open the port again.
  int pcWatch_ = -1;
  QSocketNotifier* pcNotifier_ = nullptr;
  int pcOpens_ = 0;
  FrameReader reader_;
  AdapterLine line_;
  QTimer pacer_;
  QElapsedTimer clock_;
  std::mt19937_64 rng_;

  int pairsToSend_ = 0;   // of the current answer
  int pairsSent_ = 0;
  double answerStart_ = 0;
  QByteArray answer_;
  int linkTests_ = 0, requests_ = 0, stops_ = 0, blocksSent_ = 0;
  bool cut_ = false;
};

}  // namespace velqor::sim
