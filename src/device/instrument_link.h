#pragma once
// The instrument's serial protocol for one window, without any user interface: the
// port with its line settings, the link test, block requests and reads, the stop
// command and the close, each returning its outcome. What the user is shown about an
// outcome (waiting texts, boxes, the end of the program) is the presenter's,
// the run session's. The opening and the block read are steps that end in a callback
// from the event loop (the port's arriving bytes or a timer); only the port test's
// step-by-step calls wait in a nested loop.
#include <QByteArray>
#include <QMetaObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "device/link_variant.h"

namespace velqor {

struct Services;
class SerialPort;

// Receives sample i (from 1) of channel ch (1 or 2): the byte value as a float.
using SampleStore = std::function<void(int sample, int channel, float value)>;

class InstrumentLink {
 public:
  enum class OpenOutcome {
    Linked,     // the instrument answered "OK" to the link test
    PortError,  // the port could not be opened
    PortBusy,   // the port exists but another program holds it
    NoLink,     // another answer, or none in time
    Abandoned,  // `abandon` came to hold while the port settled or the test waited
  };
  enum class BlockOutcome { Read, TimedOut };
  using OpenDone = std::function<void(OpenOutcome)>;
  using ReadDone = std::function<void(BlockOutcome)>;

  InstrumentLink(Services& services, const LinkVariant& variant);
  ~InstrumentLink();
  InstrumentLink(const InstrumentLink&) = delete;
  InstrumentLink& operator=(const InstrumentLink&) = delete;

  const LinkVariant& Variant() const { return variant_; }
  void SetPortNumber(int number) { portNumber_ = number; }
  int PortNumber() const { return portNumber_; }
  // Waits end early once this holds (call TimeScale::Wake() after setting it).
  void SetStopRequested(std::function<bool()> stop) { stop_ = std::move(stop); }
  bool IsOpen() const;

  // Closes the port if open, opens it with the variant's settings, settles the lines
  // and runs the link test; `done` gets the outcome. Once `abandon` holds (Stop pressed
  // meanwhile, then TimeScale::Wake()) the pauses and the wait for the reply end at
  // once, and no test frame goes out after it.
  void BeginOpen(std::function<bool()> abandon, OpenDone done);
  // Flushes the input and writes the variant's request frame.
  void SendRequest();
  // Awaits the awaited bytes within the variant's time-out, then briefly the rest of
  // the answer asked for, stores the first pairs and calls `done`. Bytes already waiting
  // end the step within the call.
  void BeginRead(SampleStore store, ReadDone done);
  // Ends the step in progress without its callback.
  void CancelStep();
  bool StepPending() const { return static_cast<bool>(then_); }
  // Opens again a port that was lost (a cable pulled), with its lines on; true when open.
  bool ReopenIfLost();
  // FF 01.
  void SendStop();
  // RTS and DTR off where the variant says so, then close.
  void Close();

  // The steps one by one, as the port test runs them. Its pauses wait in a nested event
  // loop: the port test is a sequence of fixed pauses with a countdown on the screen and
  // a Stop that only ends the scan, nothing of it runs meanwhile.
  bool OpenPort(int inputBufferSize);
  void SettleLines();
  QString RunLinkTest();
  int ReadPairsByteByByte(int pairs, const SampleStore& store);
  void ClosePort();
  void Wait(double seconds);

  const QByteArray& LastAnswer() const { return lastAnswer_; }
  SerialPort* Port() { return port_.get(); }

 private:
  bool Stopping() const { return (stop_ && stop_()) || Abandoning(); }
  bool Abandoning() const { return abandon_ && abandon_(); }
  // Calls `then(ready())` once ready() holds (checked now, at each arrival of bytes and
  // at each TimeScale::Wake()) or `seconds` have passed (negative: no limit).
  void Await(std::function<bool()> ready, double seconds, std::function<void(bool)> then);
  void AwaitBytes(int count, double seconds, std::function<void(bool)> then);
  void CheckAwait();
  void FinishAwait(bool ready);
  bool Enough(int count) const;
  void LinesOn();
  void SendLinkTest();
  QString TakeLinkReply(bool arrived);
  void TakeAnswer(const SampleStore& store);
  // The port test's nested waits over Await.
  bool WaitNested(std::function<bool()> ready, double seconds);
  bool WaitForBytes(int count, double seconds);

  Services& services_;
  const LinkVariant& variant_;
  std::unique_ptr<SerialPort> port_;
  int portNumber_ = 1;
  int readLength_ = 0;
  std::function<bool()> stop_;
  std::function<bool()> abandon_;  // only while Open() runs
  QByteArray lastAnswer_;
  QTimer limit_;  // the step's time limit
  std::function<bool()> ready_;
  std::function<void(bool)> then_;
  QMetaObject::Connection arrivals_, wakes_;
};

}  // namespace velqor
