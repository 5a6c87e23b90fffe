#pragma once
// Where a window goes on the screens: the available area (the screen less its panels),
// a design too large for it scaled down as a whole and centred, and the place the user
// left the window at, remembered between starts. Places are outer places: the frame the
// window manager draws around a window (its title bar) is counted in.
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QWidget;

namespace velqor {

// The factor (at most 1) at which a client area of `design`, with its frame, fits `available`.
double FitFactor(QSize design, QMargins frame, QRect available);
// The frame (at `frame`'s margins) of a client area of `client` centred in `available`.
QRect CentredFrame(QSize client, QMargins frame, QRect available);
// The client place of a window of `client` size whose frame (at `frame`'s margins) starts
// at `outerTopLeft`: made no larger than `available` holds and moved wholly onto it.
QRect ClientPlaceInside(QPoint outerTopLeft, QSize client, QMargins frame, QRect available);

// The frame a shown window has; for a window not shown yet, or shown without one (no
// window manager), the frame the last window shown with one had, else the usual frame
// of a titled window.
QMargins FrameMargins(const QWidget* window);
// The frame the window manager has given the window, once it has.
std::optional<QMargins> ShownFrameMargins(const QWidget* window);

// The place a window had when it was last closed: its outer place (frame included), its
// client area, whether it was maximised. Nothing when none is kept or when no current
// screen shows enough of it.
struct RememberedPlace {
  QRect frame;
  QRect client;  // empty in places kept before the client area was
  bool maximised = false;
};
std::optional<RememberedPlace> RememberedPlaceOf(const QString& window);
void RememberPlace(const QString& window, const RememberedPlace& place);
// The window next shows as at its first start.
void ForgetPlace(const QString& window);

}  // namespace velqor
