#pragma once
// Form6, the serial port test: tries ports 1 to 16 with the link test, acquires one
// 600-pair block on the first port that answers "OK", shows both channels and writes
// the installation record with that port. Each of its steps begins when the one before
// ends (the link's callbacks, Timer1's tick): Start returns at once, the scan goes on
// in the event loop.
#include <functional>
#include <QTimer>
#include <array>
#include <cstdint>

#include "common/instrument.h"
#include "device/instrument_link.h"
#include "ui/form_window.h"

class QPushButton;

namespace velqor {

class Form6 : public FormWindow {
  Q_OBJECT
 public:
  Form6(Services& services, QWidget* owner = nullptr);
  ~Form6() override;

  void FormLoad();
  void StartxClick();
  void Endx1Click();

  DrawingSurface* Picture1() { return picture1_; }
  DrawingSurface* Picture2() { return picture2_; }
  int PortFound() const { return portFound_; }
  bool Done() const { return done_; }
  // The scan or the data test is under way.
  bool Scanning() const { return scanning_; }
  // Sample i (0..600) of channel ch (1, 2) of the test block.
  int16_t Sample(int i, int ch) const { return block_[i][ch]; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // ScanPorts: each port in turn, then what the scan found.
  void ScanPorts();
  void TestNextPort();
  void PortTested(InstrumentLink::OpenOutcome outcome);
  void ScanEnded();
  // RunDataTest: the 600 pairs on the port found, then both channels and the record.
  void RunDataTest();
  void DataTestLinesSettled(bool opened);
  void DataRead();
  void ShowChannel(int ch);
  void RecordWritten();
  void Finish();
  void RequestStop();
  void WriteRecord();
  // The 1.5-second pause: `then` runs once Timer1's tick has been handled.
  void Pause(std::function<void()> then);
  void Timer1Tick();
  void PrintIntroduction();
  void DrawIllustration();

  InstrumentLink link_;
  DrawingSurface* picture1_;
  DrawingSurface* picture2_;
  QPushButton* startx_;
  QPushButton* endx1_;
  QTimer timer1_;

  int port_ = 0;
  int portFound_ = 0;
  QString reply_;
  bool error_ = false;
  bool stop_ = false;
  bool started_ = false;
  bool done_ = false;
  bool countdown_ = false;
  std::function<void()> afterPause_;
  bool scanning_ = false;
  bool closePending_ = false;
  // [pair 0..][channel 0..]: the test block's pairs with room to spare.
  std::array<std::array<int16_t, instrument::kChannels + 2>, instrument::kPortTestBlock.pairsUsed + 11> block_{};
};

}  // namespace velqor
