#pragma once
// Form6, the serial port test: tries ports 1 to 16 with the link test, acquires one
// 600-pair block on the first port that answers "OK", shows both channels and writes
// the installation record with that port.
#include <QTimer>
#include <array>
#include <cstdint>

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
  bool Busy() const { return busy_; }
  // Sample i (0..600) of channel ch (1, 2) of the test block.
  int16_t Sample(int i, int ch) const { return block_[i][ch]; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ScanPorts();
  void RunDataTest();
  void WriteRecord();
  void Pause();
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
  bool busy_ = false;
  bool closePending_ = false;
  std::array<std::array<int16_t, 4>, 611> block_{};
};

}  // namespace velqor
