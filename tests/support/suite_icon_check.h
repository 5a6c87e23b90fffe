#pragma once
// A window shows the suite's icon (packaging/velquor.svg): its dark blue tile around
// the head, not a generic window icon.
#include <QIcon>
#include <QWidget>

namespace velqor::testing {

inline bool ShowsSuiteIcon(const QWidget* window) {
  const QIcon icon = window->windowIcon();
  if (icon.isNull()) return false;
  const QImage image = icon.pixmap(64, 64).toImage().scaled(64, 64);
  return image.pixelColor(32, 4) == QColor(0x10, 0x30, 0x5a) && image.pixelColor(32, 30) == QColor(0xe8, 0xee, 0xf6);
}

}  // namespace velqor::testing
