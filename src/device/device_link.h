#pragma once
// A window's link to the instrument as the user meets it: the protocol of
// InstrumentLink, configured by the window's row of the variant table, presented with
// the variant's waiting texts, boxes and retries.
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
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "device/instrument_link.h"

class QWidget;

namespace velqor {

struct Services;
class DrawingSurface;
// The window's picture boxes the link draws in; either may be null.
struct LinkDrawings {
  DrawingSurface* traces = nullptr;  // the waiting text, then the zero line (analysis: Picture1; feedback: Picture3)
  DrawingSurface* prompt = nullptr;  // "Premere Start per cominciare.." (analysis: Picture3)
};

class DeviceLink {
 public:
  enum class ReadOutcome {
    Read,            // the block was stored (and the after-read hook has run)
    RequestedAgain,  // time-out, OK: a new request is out, nothing was read (feedback)
    ProgramEnded,    // time-out, Cancel: the program was asked to end
    Stopped,         // time-out while the run was asked to end: the stop command is out, no box
  };

  DeviceLink(Services& services, LinkWindow window, QWidget* boxParent = nullptr);
  DeviceLink(Services& services, const LinkVariant& variant, QWidget* boxParent = nullptr);
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  const LinkVariant& Variant() const { return protocol_.Variant(); }
  void SetPortNumber(int number) { protocol_.SetPortNumber(number); }
  int PortNumber() const { return protocol_.PortNumber(); }
  void SetDrawings(const LinkDrawings& drawings) { drawings_ = drawings; }
  // Runs at the end of every ReadSampleBlock that stored a block (the analysis
  // window's amplitude test).
  void SetAfterRead(std::function<void()> hook) { afterRead_ = std::move(hook); }
  // Waits end early once this holds (the port test's stop flag; call
  // TimeScale::Wake() after setting it).
  void SetStopRequested(std::function<bool()> stop) { protocol_.SetStopRequested(std::move(stop)); }
  // The window's run is to end (Stop pressed, the window closing): an instrument that
  // does not answer then ends the read without a time-out box, and the opening ends at
  // once, its pauses and link test cut short, without the link failure box.
  void SetRunEnding(std::function<bool()> ending) { runEnding_ = std::move(ending); }

  bool LinkOk() const { return linkOk_; }
  void ClearLinkOk() { linkOk_ = false; }
  bool IsOpen() const { return protocol_.IsOpen(); }

  // Opens the port, runs the link test and sets the link flag; failures are handled
  // inside (boxes, retry, program end) as the window's variant says. A port held by
  // another program gets the open error box saying so, and never ends the program.
  void OpenDevicePort();
  // Flushes the input and writes the window's request frame.
  void SendBlockRequest();
  // Waits for the awaited bytes, stores the first pairs, runs the after-read hook.
  ReadOutcome ReadSampleBlock(const SampleStore& store);
  // FF 01.
  void SendStopCommand();
  // At unload: RTS and DTR off where the variant says so, then close.
  void CloseDevicePort();

  // The steps the port test runs one by one (see InstrumentLink).
  bool OpenPort(int inputBufferSize) { return protocol_.OpenPort(inputBufferSize); }
  void SettleLines() { protocol_.SettleLines(); }
  QString RunLinkTest() { return protocol_.RunLinkTest(); }
  int ReadPairsByteByByte(int pairs, const SampleStore& store) { return protocol_.ReadPairsByteByByte(pairs, store); }
  void ClosePort() { protocol_.ClosePort(); }
  void Wait(double seconds) { protocol_.Wait(seconds); }

  // The bytes read by the last ReadSampleBlock.
  const QByteArray& LastAnswer() const { return protocol_.LastAnswer(); }
  SerialPort* Port() { return protocol_.Port(); }

 private:
  bool RunEnding() const { return runEnding_ && runEnding_(); }
  void DrawWaitingText();
  void DrawAfterLink();

  Services& services_;
  InstrumentLink protocol_;
  QWidget* boxParent_;
  bool linkOk_ = false;
  LinkDrawings drawings_;
  std::function<void()> afterRead_;
  std::function<bool()> runEnding_;
};

}  // namespace velqor
