#include <filesystem>

#include "platform/serial_port.h"

namespace velqor {

QString DeviceForPortNumber(const RootFolder& root, int number, bool systemDevices) {
  if (number < 1 || number > 16) return QString();
  const std::filesystem::path link = root.PortsFolder() / ("COM" + std::to_string(number));
  std::error_code ec;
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
  if (number <= 4) return QString("/dev/ttyS%1").arg(number - 1);
  if (number <= 12) return QString("/dev/ttyUSB%1").arg(number - 5);
  return QString("/dev/ttyACM%1").arg(number - 13);
#endif
}

}  // namespace velqor
