#pragma once
// Where a window goes on the screens: the available area (the screen less its panels),
// a design too large for it scaled down as a whole and centred, and the place the user
// left the window at, remembered between starts.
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
// The frame a window has, or the usual frame of a titled window before it is shown.
QMargins FrameMargins(const QWidget* window);

// The outer place (frame included) a window had when it was last closed, with whether
// it was maximised. Nothing when none is kept or when no current screen shows enough of it.
struct RememberedPlace {
  QRect frame;
  bool maximised = false;
};
std::optional<RememberedPlace> RememberedPlaceOf(const QString& window);
void RememberPlace(const QString& window, const RememberedPlace& place);
// The window next shows as at its first start.
void ForgetPlace(const QString& window);

}  // namespace velqor
