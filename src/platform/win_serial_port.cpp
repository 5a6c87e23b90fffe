// Serial ports on the Win32 communications API, behind the SerialPort interface: line
// settings by DCB, the bytes waiting and the line errors by ClearCommError, and arrivals
// by a one-byte overlapped read kept waiting while nothing has come, whose event wakes
// the interface thread through QWinEventNotifier. The byte it takes and those behind it
// are held here and read from here first.
#include <windows.h>

#include <QStringList>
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
    // A read returns at once with what has arrived; with nothing there, at the first byte
    // that comes, or empty after kArrivalWaitMs. A write may take a second at most.
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = MAXDWORD;
    t.ReadTotalTimeoutMultiplier = MAXDWORD;
    t.ReadTotalTimeoutConstant = kArrivalWaitMs;
    t.WriteTotalTimeoutConstant = 1000;
    if (!ApplySettings() || !SetCommTimeouts(handle_, &t) || !SetCommMask(handle_, 0)) {
      lastError_ = Win32ErrorText(GetLastError());
      CloseHandle(handle_);
      handle_ = INVALID_HANDLE_VALUE;
      return false;
    }
    PurgeComm(handle_, PURGE_RXCLEAR | PURGE_TXCLEAR);
    received_.clear();
    arrivalEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    notifier_ = new QWinEventNotifier(arrivalEvent_, this);
    connect(notifier_, &QWinEventNotifier::activated, this, [this] { OnArrival(); });
    ArmArrival();
    return true;
  }

  bool BusyAtOpen() const override { return busy_; }
  bool IsOpen() const override { return handle_ != INVALID_HANDLE_VALUE; }

  void Close() override {
    if (!IsOpen()) return;
    // The waiting read's overlapped block must be done with before the event and the handle go.
    StopArrival();
    delete notifier_;
    notifier_ = nullptr;
    CloseHandle(arrivalEvent_);
    arrivalEvent_ = nullptr;
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    received_.clear();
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
    return static_cast<int>(received_.size()) + static_cast<int>(Queued());
  }

  void FlushInput() override {
    if (!IsOpen()) return;
    StopArrival();
    PurgeComm(handle_, PURGE_RXCLEAR | PURGE_RXABORT);
    received_.clear();
    ArmArrival();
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
    // What the driver holds is fetched only when the bytes held here fall short; the
    // waiting read goes first, as its byte came before the driver's.
    if ((maxBytes <= 0 || received_.size() < maxBytes) && Queued() > 0) {
      StopArrival();
      if (!Drain()) return QByteArray();
    }
    const int n = maxBytes > 0 ? std::min(maxBytes, static_cast<int>(received_.size())) : static_cast<int>(received_.size());
    QByteArray out = received_.left(n);
    received_.remove(0, n);
    ArmArrival();
    return out;
  }

  QString LastError() const override { return lastError_; }

  void SetWakeThreshold(int bytes) override { wakeThreshold_ = std::max(bytes, 0); }

 private:
  static constexpr DWORD kOutputBuffer = 4096;
  static constexpr DWORD kTransferLimitMs = 2000;
  // How long the waiting read waits on a quiet line before it is made again.
  static constexpr DWORD kArrivalWaitMs = 10000;
  // Bytes held here at most; past that they stay with the driver, whose buffer is the limit.
  static constexpr int kHeldLimit = 1 << 16;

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

  // The bytes the driver holds; clears its line errors.
  DWORD Queued() const {
    DWORD errors = 0;
    COMSTAT stat{};
    return ClearCommError(handle_, &errors, &stat) ? stat.cbInQue : 0;
  }

  // One overlapped read or write, waited for: a read of bytes already there returns at
  // once, the time-outs bound a write.
  template <typename Start>
  bool Transfer(DWORD* done, Start start) {
    OVERLAPPED o{};
    o.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool ok = start(&o) || GetLastError() == ERROR_IO_PENDING;
    // A device that keeps it longer is cancelled, not waited for.
    if (ok && WaitForSingleObject(o.hEvent, kTransferLimitMs) != WAIT_OBJECT_0) {
      CancelIoEx(handle_, &o);
    }
    if (ok) ok = GetOverlappedResult(handle_, &o, done, TRUE) != 0;
    if (!ok) lastError_ = Win32ErrorText(GetLastError());
    CloseHandle(o.hEvent);
    return ok;
  }

  // Moves what the driver holds here. False when the device failed.
  bool Drain() {
    const int room = kHeldLimit - static_cast<int>(received_.size());
    const DWORD want = std::min<DWORD>(Queued(), static_cast<DWORD>(std::max(room, 0)));
    if (want == 0) return true;
    QByteArray bytes(static_cast<int>(want), Qt::Uninitialized);
    DWORD got = 0;
    if (!Transfer(&got, [&](OVERLAPPED* o) { return ReadFile(handle_, bytes.data(), want, nullptr, o); })) return false;
    received_.append(bytes.constData(), static_cast<int>(got));
    return true;
  }

  // The read that waits for the next byte, made when none is waiting and there is room.
  // Not WaitCommEvent: Wine ends that at once on a pseudo-terminal, whose modem lines it
  // cannot read, and never reports EV_RXCHAR there.
  void ArmArrival() {
    if (!IsOpen() || arrivalPending_ || received_.size() >= kHeldLimit) return;
    arrival_ = OVERLAPPED{};
    arrival_.hEvent = arrivalEvent_;
    ResetEvent(arrivalEvent_);
    // Done at once or later, the event tells it.
    if (ReadFile(handle_, &arrivalByte_, 1, nullptr, &arrival_) || GetLastError() == ERROR_IO_PENDING) {
      arrivalPending_ = true;
      return;
    }
    Lose(GetLastError());
  }

  // Takes the waiting read's byte once it is done; waits for it with `wait`. The error
  // that ended it, or ERROR_SUCCESS (also for a read cancelled here).
  DWORD TakeArrival(bool wait) {
    if (!arrivalPending_) return ERROR_SUCCESS;
    DWORD n = 0;
    if (!GetOverlappedResult(handle_, &arrival_, &n, wait ? TRUE : FALSE)) {
      const DWORD e = GetLastError();
      if (e == ERROR_IO_INCOMPLETE) return ERROR_SUCCESS;
      arrivalPending_ = false;
      return e == ERROR_OPERATION_ABORTED ? ERROR_SUCCESS : e;
    }
    arrivalPending_ = false;
    if (n == 1) received_.append(arrivalByte_);
    return ERROR_SUCCESS;
  }

  // Ends the waiting read; a byte it took in the meantime is kept.
  void StopArrival() {
    if (!arrivalPending_) return;
    CancelIoEx(handle_, &arrival_);
    TakeArrival(true);
  }

  void OnArrival() {
    if (!IsOpen()) return;
    const int before = static_cast<int>(received_.size());
    if (arrivalPending_) {
      const DWORD e = TakeArrival(false);
      if (arrivalPending_) return;  // told for a read ended here before
      if (e != ERROR_SUCCESS) return Lose(e);
    }
    ResetEvent(arrivalEvent_);
    if (!Drain()) return Lose(GetLastError());
    ArmArrival();
    const int now = static_cast<int>(received_.size());
    if (now > before && now >= wakeThreshold_) emit bytesArrived();
  }

  // The device went away: closed here once, and the waits told so.
  void Lose(DWORD error) {
    lastError_ = Win32ErrorText(error);
    QMetaObject::invokeMethod(
        this,
        [this] {
          Close();
          emit bytesArrived();
        },
        Qt::QueuedConnection);
  }

  RootFolder root_;
  bool systemDevices_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  HANDLE arrivalEvent_ = nullptr;
  OVERLAPPED arrival_{};
  char arrivalByte_ = 0;
  bool arrivalPending_ = false;
  QWinEventNotifier* notifier_ = nullptr;
  QByteArray received_;
  int wakeThreshold_ = 0;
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
