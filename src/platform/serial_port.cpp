#include "platform/serial_port.h"

#include <QFile>
#include <QSerialPort>
#include <QStringList>
#include <algorithm>
#include <vector>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace velqor {

namespace {

class QtSerialPort;

// Every port of the program, for CloseOpenSerialPorts (ports live on the interface thread).
std::vector<QtSerialPort*>& LivePorts() {
  static std::vector<QtSerialPort*> ports;
  return ports;
}

class QtSerialPort : public SerialPort {
 public:
  QtSerialPort(RootFolder root, bool systemDevices) : root_(std::move(root)), systemDevices_(systemDevices) {
    LivePorts().push_back(this);
    connect(&port_, &QSerialPort::readyRead, this, [this] {
      ApplyWakeThreshold();
      emit bytesArrived();
    });
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
      // The other side went away: QSerialPort would report it again on every pass of
      // the event loop, a whole core. Close the port (outside the port's own signal).
      if ((e == QSerialPort::ReadError || e == QSerialPort::ResourceError) && port_.isOpen() && !closing_) {
        closing_ = true;
        lastError_ = port_.errorString();
        QMetaObject::invokeMethod(
            this,
            [this] {
              if (port_.isOpen()) port_.close();
              closing_ = false;
              emit bytesArrived();
            },
            Qt::QueuedConnection);
      }
    });
  }
  ~QtSerialPort() override {
    Close();
    auto& live = LivePorts();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
  }

  void SetPortNumber(int number) override { number_ = number; }
  int PortNumber() const override { return number_; }

  bool SetSettings(const QString& settings) override {
    LineSettings l;
    if (!ParseLineSettings(settings, l)) return false;
    const int baud = l.baud;
    QSerialPort::Parity p = QSerialPort::NoParity;
    switch (l.parity) {
      case 'E': p = QSerialPort::EvenParity; break;
      case 'O': p = QSerialPort::OddParity; break;
      case 'M': p = QSerialPort::MarkParity; break;
      case 'S': p = QSerialPort::SpaceParity; break;
      default: break;
    }
    const int bits = l.dataBits;
    const QSerialPort::StopBits s = l.stopBits == LineSettings::StopBits::Two          ? QSerialPort::TwoStop
                                    : l.stopBits == LineSettings::StopBits::OneAndHalf ? QSerialPort::OneAndHalfStop
                                                                                       : QSerialPort::OneStop;
    baud_ = baud;
    parity_ = p;
    dataBits_ = static_cast<QSerialPort::DataBits>(bits);
    stopBits_ = s;
    if (port_.isOpen()) ApplySettings();
    return true;
  }

  void SetInputBufferSize(int bytes) override {
    bufferSize_ = bytes > 0 ? bytes : 0;
    port_.setReadBufferSize(bufferSize_);
  }

  bool Open() override {
    if (port_.isOpen()) {
      lastError_ = "port already open";
      return false;
    }
    const QString device = DeviceForPortNumber(root_, number_, systemDevices_);
    if (device.isEmpty()) {
      lastError_ = QString("no serial port %1").arg(number_);
      return false;
    }
    port_.setPortName(device);
    port_.setReadBufferSize(bufferSize_);
    busy_ = false;
    if (!port_.open(QIODevice::ReadWrite)) {
      lastError_ = port_.errorString();
      busy_ = port_.error() == QSerialPort::PermissionError && Accessible(device);
      port_.clearError();
      return false;
    }
    if (!ApplySettings()) {
      lastError_ = port_.errorString();
      port_.close();
      port_.clearError();
      return false;
    }
    return true;
  }

  bool BusyAtOpen() const override { return busy_; }
  bool IsOpen() const override { return port_.isOpen(); }
  void Close() override {
    if (port_.isOpen()) port_.close();
    port_.clearError();
  }

  void SetDtr(bool on) override {
    if (port_.isOpen() && !port_.setDataTerminalReady(on)) port_.clearError();
  }
  void SetRts(bool on) override {
    if (port_.isOpen() && !port_.setRequestToSend(on)) port_.clearError();
  }

  int BytesWaiting() const override { return port_.isOpen() ? static_cast<int>(port_.bytesAvailable()) : 0; }
  void FlushInput() override {
    if (!port_.isOpen()) return;
    port_.clear(QSerialPort::Input);
    port_.readAll();
  }
  bool Write(const QByteArray& bytes) override {
    if (!port_.isOpen()) return false;
    if (port_.write(bytes) != bytes.size()) {
      lastError_ = port_.errorString();
      port_.clearError();
      return false;
    }
    // Requests are written in one piece, at once.
    port_.flush();
    return true;
  }
  QByteArray Read(int maxBytes) override {
    if (!port_.isOpen()) return QByteArray();
    return maxBytes > 0 ? port_.read(maxBytes) : port_.readAll();
  }
  QString LastError() const override { return lastError_; }

  void SetWakeThreshold(int bytes) override {
    wakeThreshold_ = std::max(bytes, 0);
    ApplyWakeThreshold();
  }

 private:
  // The terminal's minimum count (VMIN, at most 255) is also the count the system waits
  // for before it reports the port readable: a block read wakes the program a few times
  // a block instead of at every pair of samples. QSerialPort reads all the system holds
  // at each report, so the count still missing is the threshold less what it holds.
  void ApplyWakeThreshold() {
#ifdef Q_OS_UNIX
    if (!port_.isOpen()) return;
    const qint64 missing = wakeThreshold_ - port_.bytesAvailable();
    const cc_t vmin = static_cast<cc_t>(std::clamp<qint64>(missing, 1, 255));
    termios t{};
    if (tcgetattr(port_.handle(), &t) != 0 || t.c_cc[VMIN] == vmin) return;
    t.c_cc[VMIN] = vmin;
    t.c_cc[VTIME] = 0;
    tcsetattr(port_.handle(), TCSANOW, &t);
#endif
  }

  // QSerialPort reports a port locked or held alone by another program as a permission
  // error, as it reports a device this user may not open: the device's own permissions
  // tell the two apart. On Windows a port another program holds is refused the same way.
  static bool Accessible(const QString& device) {
#ifdef Q_OS_UNIX
    return ::access(QFile::encodeName(device).constData(), R_OK | W_OK) == 0;
#else
    (void)device;
    return true;
#endif
  }

  bool ApplySettings() {
    return port_.setBaudRate(baud_) && port_.setParity(parity_) && port_.setDataBits(dataBits_) &&
           port_.setStopBits(stopBits_) && port_.setFlowControl(QSerialPort::NoFlowControl);
  }

  RootFolder root_;
  bool systemDevices_;
  QSerialPort port_;
  int number_ = 1;
  int bufferSize_ = 0;
  qint32 baud_ = 19200;
  QSerialPort::Parity parity_ = QSerialPort::NoParity;
  QSerialPort::DataBits dataBits_ = QSerialPort::Data8;
  QSerialPort::StopBits stopBits_ = QSerialPort::OneStop;
  QString lastError_;
  bool closing_ = false;
  bool busy_ = false;
  int wakeThreshold_ = 0;
};

}  // namespace

void CloseOpenSerialPorts() {
  for (QtSerialPort* port : LivePorts()) port->Close();
}

std::unique_ptr<SerialPort> QtSerialPortFactory::Create() {
  return std::make_unique<QtSerialPort>(root_, systemDevices_);
}

}  // namespace velqor
