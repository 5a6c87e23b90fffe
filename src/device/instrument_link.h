#pragma once
// The instrument's serial protocol for one window, without any user interface: the
// port with its line settings, the link test, block requests and reads, the stop
// command and the close, each returning its outcome. What the user is shown about an
// outcome (waiting texts, boxes, the end of the program) is the presenter's,
// DeviceLink's. Every wait runs a nested event loop (TimeScale) woken by the port's
// arriving bytes.
#include <QByteArray>
#include <QString>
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
  // and runs the link test. Once `abandon` holds (Stop pressed meanwhile) the pauses and
  // the wait for the reply end at once, and no test frame goes out after it.
  OpenOutcome Open(const std::function<bool()>& abandon = nullptr);
  // Flushes the input and writes the variant's request frame.
  void SendRequest();
  // Waits for the awaited bytes within the variant's time-out, then briefly for the rest
  // of the answer asked for, and stores the first pairs.
  BlockOutcome ReadBlock(const SampleStore& store);
  // Opens again a port that was lost (a cable pulled), with its lines on; true when open.
  bool ReopenIfLost();
  // FF 01.
  void SendStop();
  // RTS and DTR off where the variant says so, then close.
  void Close();

  // The steps one by one, as the port test runs them.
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
  bool WaitForBytes(int count, double seconds);

  Services& services_;
  const LinkVariant& variant_;
  std::unique_ptr<SerialPort> port_;
  int portNumber_ = 1;
  int readLength_ = 0;
  std::function<bool()> stop_;
  std::function<bool()> abandon_;  // only while Open() runs
  QByteArray lastAnswer_;
};

}  // namespace velqor
