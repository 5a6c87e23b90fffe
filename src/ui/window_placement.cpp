/*
 * Works out where a window's frame goes and keeps that place between runs. FitFactor and
 * CentredFrame are pure arithmetic on margins of the kind FrameMargins returns, while the
 * remaining functions read, write or remove two settings stored under the window's name. A stored
 * frame is checked against the current screens before it is handed back.
 */
#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "ui/geometry.h"

namespace velqor {
namespace {

// These two names locate the stored settings: changing either loses every remembered place.
constexpr const char* kOrganisation = "Velquor";
constexpr const char* kApplication = "velqor";

QString Key(const QString& window, const char* what) { return "windows/" + window + "/" + what; }

// Enough of the window's title bar on some screen for the user to take hold of it.
bool ReachableOnSomeScreen(const QRect& frame) {
  const QRect titleBar(frame.left(), frame.top(), frame.width(), std::min(frame.height(), kFrameHeightPx));
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect seen = screen->availableGeometry().intersected(titleBar);
    // At least 100 pixels of the title bar's width (all of it if narrower) and half its height
    // must show on one screen. For an 800-pixel-wide frame, 90 visible pixels are not enough, and
    // parts on two screens are not added up.
    if (seen.width() >= std::min(titleBar.width(), 100) && seen.height() >= titleBar.height() / 2) return true;
  }
  return false;
}

}  // namespace

// The tighter direction decides: a 1000x900 design with 6 by 29 pixels of frame in a 1280x749 area
// gives 1.274 across and 720 / 900 = 0.8 down, so 0.8. The floor of 0.1 keeps the factor positive
// even when the area is smaller than the frame.
double FitFactor(QSize design, QMargins frame, QRect available) {
  if (design.isEmpty()) return 1;
  const double fw = (available.width() - frame.left() - frame.right()) / double(design.width());
  const double fh = (available.height() - frame.top() - frame.bottom()) / double(design.height());
  return std::max(0.1, std::min({1.0, fw, fh}));
}

QRect CentredFrame(QSize client, QMargins frame, QRect available) {
  const QSize outer = client.grownBy(frame);
  const QPoint topLeft(available.x() + (available.width() - outer.width()) / 2,
                       available.y() + (available.height() - outer.height()) / 2);
  return QRect(topLeft, outer);
}

QMargins FrameMargins(const QWidget* window) {
  const QRect outer = window->frameGeometry(), inner = window->geometry();
  // QRect's right and bottom are one less than left + width and top + height; with both rectangles
  // counted that way, the differences are the true margins.
  const QMargins shown(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
  if (window->isVisible() && !shown.isNull()) return shown;
  // Not shown yet, or shown without a frame (no window manager): room for the usual one.
  const int side = kFrameWidthPx / 2;
  // Gives 3 pixels at the left, right and bottom and 26 at the top, adding up to the 6 and 29 of
  // the usual frame.
  return QMargins(side, kFrameHeightPx - side, side, side);
}

std::optional<RememberedPlace> RememberedPlaceOf(const QString& window) {
  QSettings settings(kOrganisation, kApplication);
  const QRect frame = settings.value(Key(window, "frame")).toRect();
  // A key never written reads back as an invalid rectangle, so a first start ends here too.
  if (!frame.isValid() || !ReachableOnSomeScreen(frame)) return std::nullopt;
  return RememberedPlace{frame, settings.value(Key(window, "maximised"), false).toBool()};
}

void RememberPlace(const QString& window, const RememberedPlace& place) {
  QSettings settings(kOrganisation, kApplication);
  settings.setValue(Key(window, "frame"), place.frame);
  settings.setValue(Key(window, "maximised"), place.maximised);
}

void ForgetPlace(const QString& window) {
  QSettings settings(kOrganisation, kApplication);
  // Removing the group's name removes both keys under it.
  settings.remove("windows/" + window);
}

}  // namespace velqor
