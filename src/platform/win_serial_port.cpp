// Serial ports on the Win32 communications API, behind the SerialPort interface: line
// settings by DCB, reads that return at once with what is there, the bytes waiting and
// the line errors by ClearCommError, and arrivals by an overlapped WaitCommEvent whose
// event wakes the interface thread through QWinEventNotifier.
#include <windows.h>

#include <QStringList>
#include <QTimer>
#include <QWinEventNotifier>
#include <algorithm>
#include <vector>

#include "platform/serial_port.h"

namespace velqor {

namespace {

QString Win32ErrorText(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  QString s = n > 0 ? QString::fromWCharArray(text, static_cast<int>(n)).trimmed() : QString("error %1").arg(code);
  if (text) LocalFree(text);
  return s;
}

// "COMn" alone is only understood for 1-9: the device namespace serves every number.
std::wstring DevicePath(const QString& device) {
  if (device.startsWith("COM", Qt::CaseInsensitive) && !device.contains('\\') && !device.contains('/'))
    return (QString("\\\\.\\") + device).toStdWString();
  return device.toStdWString();
}

class WinSerialPort;

// Every port of the program, for CloseOpenSerialPorts (ports live on the interface thread).
std::vector<WinSerialPort*>& LivePorts() {
  static std::vector<WinSerialPort*> ports;
  return ports;
}

class WinSerialPort : public SerialPort {
 public:
  WinSerialPort(RootFolder root, bool systemDevices) : root_(std::move(root)), systemDevices_(systemDevices) {
    LivePorts().push_back(this);
  }
  ~WinSerialPort() override {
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
    BYTE p = NOPARITY;
    switch (l.parity) {
      case 'E': p = EVENPARITY; break;
      case 'O': p = ODDPARITY; break;
      case 'M': p = MARKPARITY; break;
      case 'S': p = SPACEPARITY; break;
      default: break;
    }
    const int bits = l.dataBits;
    const BYTE s = l.stopBits == LineSettings::StopBits::Two          ? TWOSTOPBITS
                   : l.stopBits == LineSettings::StopBits::OneAndHalf ? ONE5STOPBITS
                                                                      : ONESTOPBIT;
    baud_ = static_cast<DWORD>(baud);
    parity_ = p;
    dataBits_ = static_cast<BYTE>(bits);
    stopBits_ = s;
    if (IsOpen() && !ApplySettings()) lastError_ = Win32ErrorText(GetLastError());
    return true;
  }

  void SetInputBufferSize(int bytes) override {
    bufferSize_ = bytes > 0 ? bytes : 0;
    if (IsOpen() && bufferSize_ > 0) SetupComm(handle_, static_cast<DWORD>(bufferSize_), kOutputBuffer);
  }

  bool Open() override {
    if (IsOpen()) {
      lastError_ = "port already open";
      return false;
    }
    busy_ = false;
    const QString device = DeviceForPortNumber(root_, number_, systemDevices_);
    if (device.isEmpty()) {
      lastError_ = QString("no serial port %1").arg(number_);
      return false;
    }
    handle_ = CreateFileW(DevicePath(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OVERLAPPED, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
      const DWORD e = GetLastError();
      lastError_ = Win32ErrorText(e);
      // A port held by another program is refused its sharing, not found.
      busy_ = e == ERROR_ACCESS_DENIED || e == ERROR_SHARING_VIOLATION;
      return false;
    }
    if (bufferSize_ > 0) SetupComm(handle_, static_cast<DWORD>(bufferSize_), kOutputBuffer);
    // Reads return at once with what has arrived; a write may take a second at most.
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = MAXDWORD;
    t.WriteTotalTimeoutConstant = 1000;
    if (!ApplySettings() || !SetCommTimeouts(handle_, &t) || !SetCommMask(handle_, EV_RXCHAR | EV_ERR)) {
      lastError_ = Win32ErrorText(GetLastError());
      CloseHandle(handle_);
      handle_ = INVALID_HANDLE_VALUE;
      return false;
    }
    PurgeComm(handle_, PURGE_RXCLEAR | PURGE_TXCLEAR);
    waitEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    notifier_ = new QWinEventNotifier(waitEvent_, this);
    connect(notifier_, &QWinEventNotifier::activated, this, [this] { OnCommEvent(); });
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    queued_ = 0;
    ArmWait();
    return true;
  }

  bool BusyAtOpen() const override { return busy_; }
  bool IsOpen() const override { return handle_ != INVALID_HANDLE_VALUE; }

  void Close() override {
    if (!IsOpen()) return;
    // A zero mask ends the wait in progress; its overlapped block must be done with
    // before the event and the handle go.
    poll_.stop();
    poll_.disconnect();
    SetCommMask(handle_, 0);
    if (waiting_) {
      CancelIo(handle_);
      DWORD n = 0;
      GetOverlappedResult(handle_, &waitOverlapped_, &n, TRUE);
      waiting_ = false;
    }
    delete notifier_;
    notifier_ = nullptr;
    CloseHandle(waitEvent_);
    waitEvent_ = nullptr;
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

  // Pseudo ports without modem lines refuse these: not an error.
  void SetDtr(bool on) override {
    if (IsOpen()) EscapeCommFunction(handle_, on ? SETDTR : CLRDTR);
  }
  void SetRts(bool on) override {
    if (IsOpen()) EscapeCommFunction(handle_, on ? SETRTS : CLRRTS);
  }

  int BytesWaiting() const override {
    if (!IsOpen()) return 0;
    DWORD errors = 0;
    COMSTAT stat{};
    if (!ClearCommError(handle_, &errors, &stat)) return 0;
    return static_cast<int>(stat.cbInQue);
  }

  void FlushInput() override {
    if (IsOpen()) PurgeComm(handle_, PURGE_RXCLEAR | PURGE_RXABORT);
  }

  bool Write(const QByteArray& bytes) override {
    if (!IsOpen()) return false;
    DWORD written = 0;
    if (!Transfer(&written, [&](OVERLAPPED* o) {
          return WriteFile(handle_, bytes.constData(), static_cast<DWORD>(bytes.size()), nullptr, o);
        }))
      return false;
    if (written != static_cast<DWORD>(bytes.size())) {
      lastError_ = QString("wrote %1 of %2 bytes").arg(written).arg(bytes.size());
      return false;
    }
    return true;
  }

  QByteArray Read(int maxBytes) override {
    if (!IsOpen()) return QByteArray();
    int want = BytesWaiting();
    if (maxBytes > 0) want = std::min(want, maxBytes);
    if (want <= 0) return QByteArray();
    QByteArray out(want, Qt::Uninitialized);
    DWORD got = 0;
    if (!Transfer(&got, [&](OVERLAPPED* o) {
          return ReadFile(handle_, out.data(), static_cast<DWORD>(want), nullptr, o);
        }))
      return QByteArray();
    out.resize(static_cast<int>(got));
    return out;
  }

  QString LastError() const override { return lastError_; }

 private:
  static constexpr DWORD kOutputBuffer = 4096;
  static constexpr DWORD kTransferLimitMs = 2000;
  static constexpr int kPollMs = 5;

  bool ApplySettings() {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handle_, &dcb)) return false;
    dcb.BaudRate = baud_;
    dcb.ByteSize = dataBits_;
    dcb.Parity = parity_;
    dcb.StopBits = stopBits_;
    dcb.fBinary = TRUE;
    dcb.fParity = parity_ != NOPARITY;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    return SetCommState(handle_, &dcb) != 0;
  }

  // One overlapped read or write, waited for: the time-outs make a read return at once
  // and bound a write.
  template <typename Start>
  bool Transfer(DWORD* done, Start start) {
    OVERLAPPED o{};
    o.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool ok = start(&o) || GetLastError() == ERROR_IO_PENDING;
    // The time-outs make it quick; a device that keeps it longer is cancelled, not waited for.
    if (ok && WaitForSingleObject(o.hEvent, kTransferLimitMs) != WAIT_OBJECT_0) {
      CancelIoEx(handle_, &o);
    }
    if (ok) ok = GetOverlappedResult(handle_, &o, done, TRUE) != 0;
    if (!ok) lastError_ = Win32ErrorText(GetLastError());
    CloseHandle(o.hEvent);
    return ok;
  }

  void ArmWait() {
    if (IsOpen()) {
      waitOverlapped_ = OVERLAPPED{};
      waitOverlapped_.hEvent = waitEvent_;
      ResetEvent(waitEvent_);
      mask_ = 0;
      if (WaitCommEvent(handle_, &mask_, &waitOverlapped_)) {
        // Done at once: bytes were already there. Told through the event as well.
        SetEvent(waitEvent_);
        waiting_ = false;
        return;
      }
      const DWORD e = GetLastError();
      if (e == ERROR_IO_PENDING) {
        waiting_ = true;
        return;
      }
      Lose(e);
    }
  }

  void OnCommEvent() {
    if (!IsOpen()) return;
    if (waiting_) {
      DWORD n = 0;
      waiting_ = false;
      if (!GetOverlappedResult(handle_, &waitOverlapped_, &n, FALSE)) {
        const DWORD e = GetLastError();
        if (e == ERROR_IO_INCOMPLETE) {
          waiting_ = true;
          return;
        }
        if (e != ERROR_OPERATION_ABORTED) {
          Lose(e);
          return;
        }
      }
    }
    // A wait that ends with no event at all means a serial layer that does not report
    // arrivals (Wine's, on a pseudo-terminal: it ends the wait at the next status query
    // instead): the count waiting is looked at every kPollMs from then on, and told when
    // it grows. Armed again at once, such a wait would take a whole core.
    if (mask_ == 0) {
      ResetEvent(waitEvent_);
      notifier_->setEnabled(false);
      if (!poll_.isActive()) poll_.start(kPollMs);
      return;
    }
    ArmWait();
    emit bytesArrived();
  }

  void Poll() {
    if (!IsOpen()) return;
    DWORD errors = 0;
    COMSTAT stat{};
    if (!ClearCommError(handle_, &errors, &stat)) {
      poll_.stop();
      Lose(GetLastError());
      return;
    }
    const bool more = stat.cbInQue > queued_;
    queued_ = stat.cbInQue;
    if (more) emit bytesArrived();
  }

  // The device went away: closed here once, and the wait told so.
  void Lose(DWORD error) {
    lastError_ = Win32ErrorText(error);
    waiting_ = false;
    QMetaObject::invokeMethod(
        this,
        [this] {
          Close();
          emit bytesArrived();
        },
        Qt::QueuedConnection);
    SetCommMask(handle_, 0);
  }

  RootFolder root_;
  bool systemDevices_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  HANDLE waitEvent_ = nullptr;
  OVERLAPPED waitOverlapped_{};
  DWORD mask_ = 0;
  bool waiting_ = false;
  QWinEventNotifier* notifier_ = nullptr;
  QTimer poll_;
  DWORD queued_ = 0;
  int number_ = 1;
  int bufferSize_ = 0;
  DWORD baud_ = 19200;
  BYTE parity_ = NOPARITY;
  BYTE dataBits_ = 8;
  BYTE stopBits_ = ONESTOPBIT;
  QString lastError_;
  bool busy_ = false;
};

}  // namespace

void CloseOpenSerialPorts() {
  for (WinSerialPort* port : LivePorts()) port->Close();
}

std::unique_ptr<SerialPort> QtSerialPortFactory::Create() {
  return std::make_unique<WinSerialPort>(root_, systemDevices_);
}

}  // namespace velqor
