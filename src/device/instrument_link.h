#pragma once
// The instrument's serial protocol for one window, without any user interface: the
// port with its line settings, the link test, block requests and reads, the stop
// command and the close, each returning its outcome. What the user is shown about an
// outcome (waiting texts, boxes, the end of the program) is the presenter's,
// the run session's. Every step that waits (the opening, the pauses, the block reads)
// ends in a callback from the event loop (the port's arriving bytes or a timer); none
// waits in a nested loop.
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
  using StepDone = std::function<void()>;

  InstrumentLink(Services& services, const LinkVariant& variant);
  ~InstrumentLink();
  InstrumentLink(const InstrumentLink&) = delete;
  InstrumentLink& operator=(const InstrumentLink&) = delete;

  const LinkVariant& Variant() const { return variant_; }
  void SetPortNumber(int number) { portNumber_ = number; }
  int PortNumber() const { return portNumber_; }
  // Steps that wait end early once this holds (call TimeScale::Wake() after setting it).
  void SetStopRequested(std::function<bool()> stop) { stop_ = std::move(stop); }
  bool IsOpen() const;

  // Closes the port if open, opens it with the variant's settings, settles the lines
  // and runs the link test; `done` gets the outcome. Once `abandon` holds (Stop pressed
  // meanwhile, then TimeScale::Wake()) the pauses and the wait for the reply end at
  // once, and no test frame goes out after it.
  void BeginOpen(std::function<bool()> abandon, OpenDone done);
  // The link test's reply as the last BeginOpen took it: "OK", two other characters, or
  // the variant's reply for silence; empty when the port did not open.
  const QString& LinkReply() const { return linkReply_; }
  // Closes the port if open, opens it with this input buffer and settles the lines as
  // BeginOpen does, without the link test; `done` gets whether the port opened.
  void BeginOpenLines(int inputBufferSize, std::function<void(bool opened)> done);
  // `seconds` of the suite, or less once the stop is requested.
  void BeginPause(double seconds, StepDone done);
  // Flushes the input and writes the variant's request frame.
  void SendRequest();
  // Awaits the awaited bytes within the variant's time-out, then briefly the rest of
  // the answer asked for, stores the first pairs and calls `done`. Bytes already waiting
  // end the step within the call.
  void BeginRead(SampleStore store, ReadDone done);
  // Reads `pairs` sample pairs one byte at a time, each waited for without a time limit;
  // the stop request, tested before each pair, ends the reading. `done` gets the pairs
  // read whole.
  void BeginReadByteByByte(int pairs, SampleStore store, std::function<void(int pairsRead)> done);
  // Ends the step in progress without its callback.
  void CancelStep();
  bool StepPending() const { return static_cast<bool>(then_); }
  // Opens again a port that was lost (a cable pulled), with its lines on; true when open.
  bool ReopenIfLost();
  // FF 01.
  void SendStop();
  // RTS and DTR off where the variant says so, then close.
  void Close();
  // Closes the port if open, the lines as they are.
  void ClosePort();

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
  bool OpenPort(int inputBufferSize);
  void LinesOn();
  // The pause before RTS and DTR, the lines on, the pause after; `then` gets whether
  // the opening is abandoned (then the lines stay as they are).
  void SettleLines(std::function<void(bool abandoned)> then);
  void SendLinkTest();
  QString TakeLinkReply(bool arrived);
  void TakeAnswer(const SampleStore& store);
  // The byte-by-byte reading from pair `pair`, channel `channel` on.
  struct ByteRead {
    int pairs = 0, pair = 1, channel = 1;
    bool waited = false;  // the byte of `channel` was waited for
    SampleStore store;
    std::function<void(int)> done;
  };
  void ContinueByteRead(ByteRead read);

  Services& services_;
  const LinkVariant& variant_;
  std::unique_ptr<SerialPort> port_;
  int portNumber_ = 1;
  int readLength_ = 0;
  std::function<bool()> stop_;
  std::function<bool()> abandon_;  // only while Open() runs
  QByteArray lastAnswer_;
  QString linkReply_;
  QTimer limit_;  // the step's time limit
  std::function<bool()> ready_;
  std::function<void(bool)> then_;
  QMetaObject::Connection arrivals_, wakes_;
};

}  // namespace velqor
