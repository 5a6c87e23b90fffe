/*
 * Checks and converts what a serial backend is configured with: a settings text becomes a struct,
 * a port number becomes a device path. Neither function opens a device or keeps state.
 */
#include <QStringList>
#include <filesystem>

#include "platform/serial_port.h"

namespace velqor {

bool ParseLineSettings(const QString& text, LineSettings& out) {
  const QStringList parts = text.split(',');
  if (parts.size() != 4) return false;
  LineSettings l;
  bool ok = false;
  l.baud = parts[0].trimmed().toInt(&ok);
  if (!ok || l.baud <= 0) return false;
  const QString parity = parts[1].trimmed().toUpper();
  // The length test is needed because contains matches substrings: "NE" or an empty text would
  // otherwise pass.
  if (parity.size() != 1 || !QString("NEOMS").contains(parity)) return false;
  l.parity = parity[0].toLatin1();
  l.dataBits = parts[2].trimmed().toInt(&ok);
  if (!ok || l.dataBits < 5 || l.dataBits > 8) return false;
  const QString stop = parts[3].trimmed();
  if (stop == "1") l.stopBits = LineSettings::StopBits::One;
  else if (stop == "1.5") l.stopBits = LineSettings::StopBits::OneAndHalf;
  else if (stop == "2") l.stopBits = LineSettings::StopBits::Two;
  else return false;
  out = l;
  return true;
}

QString DeviceForPortNumber(const RootFolder& root, int number, bool systemDevices) {
  if (number < 1 || number > 16) return QString();
  const std::filesystem::path link = root.PortsFolder() / ("COM" + std::to_string(number));
  std::error_code ec;
  // is_symlink also accepts a link whose target is gone, which exists reports as missing, so an
  // unplugged device does not fall through to the system's port.
  if (std::filesystem::is_symlink(link, ec) || std::filesystem::exists(link, ec))
#ifdef _WIN32
    return QString::fromStdWString(link.wstring());
#else
    return QString::fromStdString(link.string());
#endif
  if (!systemDevices) return QString();
#ifdef Q_OS_WIN
  return QString("COM%1").arg(number);
#else
  // Each range counts from 0 again: number 7 gives /dev/ttyUSB2, 13 gives /dev/ttyACM0.
  if (number <= 4) return QString("/dev/ttyS%1").arg(number - 1);
  if (number <= 12) return QString("/dev/ttyUSB%1").arg(number - 5);
  return QString("/dev/ttyACM%1").arg(number - 13);
#endif
}

}  // namespace velqor
