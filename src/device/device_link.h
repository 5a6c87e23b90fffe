#pragma once
// A window's link to the instrument: its own serial connection and the protocol
// operations, configured by the window's row of the variant table.
//
//   DeviceLink link(services, LinkWindow::Analysis, this);
//   link.SetDrawings({Picture1, Picture3});
//   link.SetAfterRead([this] { CheckArtefactThreshold(); });
//   link.SetPortNumber(record.port);
//   link.OpenDevicePort();                  // then test link.LinkOk()
//   link.SendBlockRequest();
//   link.ReadSampleBlock([this](int i, int ch, float v) { SampleBlock[i][ch] = v; });
//   link.SendStopCommand();
//   link.CloseDevicePort();
//
// Every wait runs a nested event loop (TimeScale) woken by the port's arriving
// bytes: the window stays responsive and the process idles.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "device/link_variant.h"

class QWidget;

namespace velqor {

struct Services;
class DrawingSurface;
class SerialPort;

// The window's picture boxes the link draws in; either may be null.
struct LinkDrawings {
  DrawingSurface* traces = nullptr;  // the waiting text, then the zero line (analysis: Picture1; feedback: Picture3)
  DrawingSurface* prompt = nullptr;  // "Premere Start per cominciare.." (analysis: Picture3)
};

// Receives sample i (from 1) of channel ch (1 or 2): the byte value as a float.
using SampleStore = std::function<void(int sample, int channel, float value)>;

class DeviceLink {
 public:
  enum class ReadOutcome {
    Read,            // the block was stored (and the after-read hook has run)
    RequestedAgain,  // time-out, OK: a new request is out, nothing was read (feedback)
    ProgramEnded,    // time-out, Cancel: the program was asked to end
  };

  DeviceLink(Services& services, LinkWindow window, QWidget* boxParent = nullptr);
  DeviceLink(Services& services, const LinkVariant& variant, QWidget* boxParent = nullptr);
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  const LinkVariant& Variant() const { return variant_; }
  void SetPortNumber(int number) { portNumber_ = number; }
  int PortNumber() const { return portNumber_; }
  void SetDrawings(const LinkDrawings& drawings) { drawings_ = drawings; }
  // Runs at the end of every ReadSampleBlock that stored a block (the analysis
  // window's amplitude test).
  void SetAfterRead(std::function<void()> hook) { afterRead_ = std::move(hook); }
  // Waits end early once this holds (the port test's stop flag; call
  // TimeScale::Wake() after setting it).
  void SetStopRequested(std::function<bool()> stop) { stop_ = std::move(stop); }

  bool LinkOk() const { return linkOk_; }
  void ClearLinkOk() { linkOk_ = false; }
  bool IsOpen() const;

  // Opens the port, runs the link test and sets the link flag; failures are handled
  // inside (boxes, retry, program end) as the window's variant says.
  void OpenDevicePort();
  // Flushes the input and writes the window's request frame.
  void SendBlockRequest();
  // Waits for the awaited bytes, stores the first pairs, runs the after-read hook.
  ReadOutcome ReadSampleBlock(const SampleStore& store);
  // FF 01.
  void SendStopCommand();
  // At unload: RTS and DTR off where the variant says so, then close.
  void CloseDevicePort();

  // The steps the port test runs one by one.
  // Opens the port with the line settings, the read length set before opening and
  // the given input buffer (0: the port's default); false on any opening error.
  bool OpenPort(int inputBufferSize);
  // Waits, switches RTS then DTR on, waits again.
  void SettleLines();
  // Flushes, writes "TEST" and returns the 2-byte reply or the variant's reply on time-out.
  QString RunLinkTest();
  // Reads pairs byte by byte (channel 1 first), waiting without limit for each byte;
  // the stop condition is tested before each sample. Returns the pairs read.
  int ReadPairsByteByByte(int pairs, const SampleStore& store);
  void ClosePort();
  // Waits `seconds` (suite time), ending early on the stop condition.
  void Wait(double seconds);

  // The bytes read by the last ReadSampleBlock.
  const QByteArray& LastAnswer() const { return lastAnswer_; }
  SerialPort* Port() { return port_.get(); }

 private:
  bool Stopping() const { return stop_ && stop_(); }
  bool WaitForBytes(int count, double seconds);
  void DrawWaitingText();
  void DrawAfterLink();

  Services& services_;
  const LinkVariant& variant_;
  QWidget* boxParent_;
  std::unique_ptr<SerialPort> port_;
  int portNumber_ = 1;
  int readLength_ = 0;
  bool linkOk_ = false;
  LinkDrawings drawings_;
  std::function<void()> afterRead_;
  std::function<bool()> stop_;
  QByteArray lastAnswer_;
};

}  // namespace velqor
