#pragma once
// The serial connection of a window: a port number 1 to 16, the line settings
// ("19200,N,8,1"), an input buffer, the count of bytes waiting, flush, the DTR and RTS
// lines, open, close, write and read. Windows receive ports from a SerialPortFactory
// in their services; the program's factory makes ports over QSerialPort (on Windows over
// the suite's own backend on the communications API).
//
// Port number n stands for <root>/ports/COMn when that link exists (so a user or a
// test can point a number at any device), otherwise for a device of the system:
// /dev/ttyS0-3 for 1-4, /dev/ttyUSB0-7 for 5-12, /dev/ttyACM0-3 for 13-16 (COMn on
// Windows).
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

#include "platform/root_folder.h"

namespace velqor {

class SerialPort : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~SerialPort() override = default;

  virtual void SetPortNumber(int number) = 0;
  virtual int PortNumber() const = 0;
  // "baud,parity,data bits,stop bits", e.g. "19200,N,8,1". False when malformed.
  virtual bool SetSettings(const QString& settings) = 0;
  // Bytes the port keeps before the program reads them; 0 = the platform's default.
  virtual void SetInputBufferSize(int bytes) = 0;

  // False when the port does not exist or cannot be opened (held by another
  // program, no permission); LastError() says why.
  virtual bool Open() = 0;
  // The last Open() failed because another program holds the port (its lock, or the
  // port opened for itself alone): a port that exists and is usable once that program
  // lets it go.
  virtual bool BusyAtOpen() const { return false; }
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
  // A device without modem lines (a pseudo-terminal) refuses them: not an error.
  virtual void SetDtr(bool on) = 0;
  virtual void SetRts(bool on) = 0;

  virtual int BytesWaiting() const = 0;
  // Throws away everything received and not yet read.
  virtual void FlushInput() = 0;
  // False when the port is closed or the write fails.
  virtual bool Write(const QByteArray& bytes) = 0;
  // Up to maxBytes of the bytes waiting; 0 reads everything waiting.
  virtual QByteArray Read(int maxBytes = 0) = 0;
  virtual QString LastError() const = 0;
  // A wait that needs `bytes` waiting asks to be woken only once they are all here (as
  // far as the platform allows), not at every few bytes that arrive; it holds until the
  // next call, and 0 wakes at each arrival again. A lost connection still wakes at once.
  virtual void SetWakeThreshold(int bytes) { (void)bytes; }

 signals:
  // New bytes are waiting, or the connection was lost: a good moment for a wait to look again.
  void bytesArrived();
};

class SerialPortFactory {
 public:
  virtual ~SerialPortFactory() = default;
  virtual std::unique_ptr<SerialPort> Create() = 0;
};

// A port's line settings, "baud,parity,data bits,stop bits" ("19200,N,8,1"), read once for
// every backend. Parity is one of N E O M S; stop bits 1, 1.5 or 2.
struct LineSettings {
  enum class StopBits { One, OneAndHalf, Two };
  int baud = 0;
  char parity = 'N';
  int dataBits = 8;
  StopBits stopBits = StopBits::One;
};
// False when the text is malformed (then `out` is left as it was).
bool ParseLineSettings(const QString& text, LineSettings& out);

// The device a port number stands for, or an empty text when the number is outside
// 1..16 or (without system devices) has no link under <root>/ports.
QString DeviceForPortNumber(const RootFolder& root, int number, bool systemDevices = true);

// Closes every port over QSerialPort the program has open, as the platform expects of a
// closed port: its exclusive mode released and its lock file removed. For an end of the
// program that runs no destructors; the port objects stay, closed.
void CloseOpenSerialPorts();

// Ports over QSerialPort (the Win32 backend on Windows). systemDevices = false limits the numbers to the links under
// <root>/ports (tests use this so the machine's own ports never answer).
class QtSerialPortFactory : public SerialPortFactory {
 public:
  explicit QtSerialPortFactory(RootFolder root, bool systemDevices = true)
      : root_(std::move(root)), systemDevices_(systemDevices) {}
  std::unique_ptr<SerialPort> Create() override;

 private:
  RootFolder root_;
  bool systemDevices_;
};

}  // namespace velqor
