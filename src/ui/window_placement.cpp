/*
 * Computes where windows go and keeps their places between starts. The sizing functions are plain
 * arithmetic on a client size, the frame's margins and an available area, so the margins must come
 * first, from FrameMargins. That one remembers the last real frame it saw, for windows not framed
 * yet. Remembered places live in QSettings, three values under each window's name, and are given
 * back only if a current screen still shows enough of the title bar.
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

constexpr const char* kOrganisation = "Velquor";
constexpr const char* kApplication = "velqor";

QString Key(const QString& window, const char* what) { return "windows/" + window + "/" + what; }

// Enough of the window's title bar on some screen for the user to take hold of it.
bool ReachableOnSomeScreen(const QRect& frame) {
  const QRect titleBar(frame.left(), frame.top(), frame.width(), std::min(frame.height(), kFrameHeightPx));
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect seen = screen->availableGeometry().intersected(titleBar);
    // Each screen is judged alone: a title bar 600 pixels wide needs 100 of them on one screen,
    // one 80 wide needs all 80, and half its height must show.
    if (seen.width() >= std::min(titleBar.width(), 100) && seen.height() >= titleBar.height() / 2) return true;
  }
  return false;
}

}  // namespace

double FitFactor(QSize design, QMargins frame, QRect available) {
  if (design.isEmpty()) return 1;
  const double fw = (available.width() - frame.left() - frame.right()) / double(design.width());
  const double fh = (available.height() - frame.top() - frame.bottom()) / double(design.height());
  // With a design of 1000 x 800, margins 4, 30, 4, 4 and 808 x 634 available, fw is 800/1000 = 0.8
  // and fh is 600/800 = 0.75, so 0.75 is taken. The floor of 0.1 keeps a tiny or negative room
  // from giving a useless factor.
  return std::max(0.1, std::min({1.0, fw, fh}));
}

QRect CentredFrame(QSize client, QMargins frame, QRect available) {
  const QSize outer = client.grownBy(frame);
  const QPoint topLeft(available.x() + (available.width() - outer.width()) / 2,
                       available.y() + (available.height() - outer.height()) / 2);
  return QRect(topLeft, outer);
}

QRect ClientPlaceInside(QPoint outerTopLeft, QSize client, QMargins frame, QRect available) {
  client = client.boundedTo(available.marginsRemoved(frame).size());
  QRect outer(outerTopLeft, client.grownBy(frame));
  // Right and bottom are pulled in first, left and top last, so the top left corner wins if both
  // cannot be met. On an area 1920 wide from 0, a frame 800 wide at 1500 moves to 1120.
  outer.moveRight(std::min(outer.right(), available.right()));
  outer.moveBottom(std::min(outer.bottom(), available.bottom()));
  outer.moveLeft(std::max(outer.left(), available.left()));
  outer.moveTop(std::max(outer.top(), available.top()));
  return outer.marginsRemoved(frame);
}

std::optional<QMargins> ShownFrameMargins(const QWidget* window) {
  if (!window->testAttribute(Qt::WA_WState_Created)) return std::nullopt;
  const QRect outer = window->frameGeometry(), inner = window->geometry();
  // QRect's right() is one less than left plus width, but on both rectangles, so the differences
  // are exact.
  const QMargins shown(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
  if (shown.isNull()) return std::nullopt;
  return shown;
}

QMargins FrameMargins(const QWidget* window) {
  // Every window of the suite gets the same frame from the same window manager.
  static std::optional<QMargins> lastShown;
  if (const auto shown = ShownFrameMargins(window)) lastShown = shown;
  if (lastShown) return *lastShown;
  // No window manager has framed a window yet (or there is none): room for the usual frame.
  const int side = kFrameWidthPx / 2;
  return QMargins(side, kFrameHeightPx - side, side, side);
}

std::optional<RememberedPlace> RememberedPlaceOf(const QString& window) {
  QSettings settings(kOrganisation, kApplication);
  const QRect frame = settings.value(Key(window, "frame")).toRect();
  // A window with no kept place reads as a null rectangle, which isValid refuses.
  if (!frame.isValid() || !ReachableOnSomeScreen(frame)) return std::nullopt;
  return RememberedPlace{frame, settings.value(Key(window, "client")).toRect(),
                         settings.value(Key(window, "maximised"), false).toBool()};
}

void RememberPlace(const QString& window, const RememberedPlace& place) {
  QSettings settings(kOrganisation, kApplication);
  settings.setValue(Key(window, "frame"), place.frame);
  settings.setValue(Key(window, "client"), place.client);
  settings.setValue(Key(window, "maximised"), place.maximised);
}

void ForgetPlace(const QString& window) {
  QSettings settings(kOrganisation, kApplication);
  settings.remove("windows/" + window);
}

}  // namespace velqor
