/*
 * Draws a value bar with its threshold line beside a picture of a sun over hills, and animates
 * both between blocks. ShowBlock stores a block's numbers in state_ and starts the frame timer if
 * the window is visible and the run is on. At each tick Frame advances state_ through Animate,
 * reduces it to a Look of pixels and steps, and asks for a repaint of just the parts that differ
 * from the Look of the frame before. paintEvent then draws from state_ within the region Qt hands
 * it. The timer stops when the window is hidden or the run ends.
 */
#include "feedback/trainee_display.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace velqor {
namespace {
constexpr int kFrameMs = 33;
constexpr double kBarEasingSeconds = 0.3;  // the bar covers most of a change within a second
constexpr double kGrowSeconds = 20;        // nothing to full while the reward lasts
constexpr double kShrinkSeconds = 60;      // and back, more slowly, while it does not
constexpr double kPeakSeconds = 60;        // a high value widens the bar's scale for about a minute
constexpr double kPeakRoom = 1.2;          // the recent peak reaches five sixths of the bar

const QColor kNight(24, 36, 72), kDay(140, 190, 230);
const QColor kHills(70, 120, 80), kSun(250, 210, 110);
const QColor kBarBack(40, 44, 52), kBarRewarded(110, 200, 140), kBarWaiting(150, 160, 185);
const QColor kThresholdLine(245, 245, 245), kClock(235, 235, 240);

// Blends each channel linearly: t = 0 gives a, t = 1 gives b.
QColor Mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}
}  // namespace

TraineeDisplay::TraineeDisplay(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("TraineeDisplay");
  setWindowTitle(tr("Velquor - Schermo allievo"));
  // Qt does not clear the background before painting, so paintEvent has to fill every pixel it is
  // asked for.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(320, 240);
  frameTimer_.setInterval(kFrameMs);
  connect(&frameTimer_, &QTimer::timeout, this, &TraineeDisplay::Frame);
}

// Qt hides a window whose flags change, so both branches set the frame flag first and show the
// window afterwards. Hiding stops the frame timer, and showEvent starts it again if a run is on.
void TraineeDisplay::OpenOn(QScreen* fullScreen) {
  if (fullScreen) {
    setWindowFlag(Qt::FramelessWindowHint, true);
    setScreen(fullScreen);
    setGeometry(fullScreen->geometry());
    showFullScreen();
  } else {
    setWindowFlag(Qt::FramelessWindowHint, false);
    resize(800, 600);
    showNormal();
  }
  raise();
  activateWindow();
}

void TraineeDisplay::ShowBlock(float value, float threshold, bool rewarded, int sessionSeconds) {
  state_.value = value;
  state_.threshold = threshold;
  state_.rewarded = rewarded;
  state_.sessionSeconds = sessionSeconds;
  // The peak rises at once, so a sudden high value widens the scale before the bar climbs towards
  // it.
  state_.peak = std::max<double>(state_.peak, value);
  StartFramesIfRunning();
  update();
}

// The easing depends on elapsed time, not on the number of frames: a 33 ms step covers about 10%
// of the remaining gap, and one second about 96%, however it is divided. The peak falls to about
// 37% in 60 seconds but never below the latest value.
void TraineeDisplay::Animate(double seconds) {
  if (seconds <= 0) return;
  state_.shownValue += (state_.value - state_.shownValue) * (1 - std::exp(-seconds / kBarEasingSeconds));
  state_.growth += state_.rewarded ? seconds / kGrowSeconds : -seconds / kShrinkSeconds;
  state_.growth = std::clamp(state_.growth, 0.0, 1.0);
  state_.peak = std::max<double>(state_.value, state_.peak * std::exp(-seconds / kPeakSeconds));
}

// running_ may be empty, so it is tested before it is called. The clock restarts just before the
// timer, so that the first frame does not count the time spent stopped.
void TraineeDisplay::StartFramesIfRunning() {
  if (frameTimer_.isActive() || !isVisible() || !(running_ && running_())) return;
  sinceFrame_.start();
  frameTimer_.start();
}

void TraineeDisplay::Frame() {
  // A late frame (a busy block) moves on by its real time, at most a few frames' worth.
  Animate(std::min(sinceFrame_.restart() / 1000.0, 0.2));
  const Look look = CurrentLook();
  const Look& was = scheduled_;
  // A new size or colour step affects the whole picture, which already contains the sun and the
  // clock.
  if (look.size != was.size || look.colourStep != was.colourStep) {
    update(PictureArea());
  } else {
    // The old square is included so that the sun's previous outline is painted over.
    if (look.sunStep != was.sunStep) update(SunRect(was.sunStep).united(SunRect(look.sunStep)));
    if (look.seconds != was.seconds) update(ClockRect());
  }
  if (look.barTop != was.barTop || look.thresholdY != was.thresholdY || look.rewarded != was.rewarded)
    update(BarRegion());
  scheduled_ = look;
  // Checked last, so the final frame's changes are still painted. The next ShowBlock of a run
  // restarts the timer.
  if (!(running_ && running_())) frameTimer_.stop();
}

void TraineeDisplay::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  StartFramesIfRunning();
}

void TraineeDisplay::hideEvent(QHideEvent* event) {
  frameTimer_.stop();
  QWidget::hideEvent(event);
}

void TraineeDisplay::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// With threshold 10 and peak 8 the top is 20 and the line sits halfway; a peak of 30 raises the
// top to 36. The floor of 1 keeps the divisions by it away from zero.
double TraineeDisplay::ScaleTop() const {
  return std::max({2.0 * state_.threshold, kPeakRoom * state_.peak, 1.0});
}

// QRect::bottom() is the last row inside, hence the + 1. In a window 600 high the bar covers rows
// 30 to 569, and a fraction of 0.5 gives 570 - 270 = 300.
int TraineeDisplay::ThresholdY() const {
  const QRect bar = BarArea();
  const double fraction = std::clamp(state_.threshold / ScaleTop(), 0.0, 1.0);
  return bar.bottom() + 1 - static_cast<int>(std::lround(fraction * bar.height()));
}

QRect TraineeDisplay::BarArea() const {
  const int margin = std::max(12, height() / 20);
  const int barWidth = std::max(40, width() / 8);
  return QRect(margin, margin, barWidth, height() - 2 * margin);
}

// Leaves the same margin right of the bar as left of it: at 800 x 600 the bar covers columns 30 to
// 129 and the picture starts at 160.
QRect TraineeDisplay::PictureArea() const {
  const QRect bar = BarArea();
  const int left = bar.right() + 1 + bar.left();
  return QRect(left, 0, width() - left, height());
}

TraineeDisplay::Look TraineeDisplay::CurrentLook() const {
  Look look;
  look.size = size();
  look.barTop = BarTop();
  look.thresholdY = ThresholdY();
  // Growth from 0 to 1 takes 20 seconds, so the sun moves about 12 steps a second, while the
  // colours, which cost a full repaint, change little more than once a second.
  look.sunStep = static_cast<int>(std::lround(state_.growth * kSunSteps));
  look.colourStep = static_cast<int>(std::lround(state_.growth * kColourSteps));
  look.seconds = state_.sessionSeconds;
  look.rewarded = state_.rewarded;
  return look;
}

int TraineeDisplay::BarTop() const {
  const QRect bar = BarArea();
  const double fraction = std::clamp(state_.shownValue / ScaleTop(), 0.0, 1.0);
  return bar.bottom() + 1 - static_cast<int>(std::lround(fraction * bar.height()));
}

// Wider than the bar because the threshold line overhangs it by 6 pixels on each side. The margin
// is at least 12, so the region stays clear of the picture.
QRect TraineeDisplay::BarRegion() const { return BarArea().adjusted(-8, -4, 8, 4); }

namespace {
// The sun's centre and radius in a picture of this place and size.
struct Sun {
  QPointF centre;
  double radius;
};
// For an area 600 high the horizon is at 432. At g = 0 the radius is 36 and the centre about 443,
// partly behind the hills; at g = 1 they are 108 and about 164.
Sun SunAt(const QRect& area, double g) {
  const double horizon = area.top() + area.height() * 0.72;
  const double radius = area.height() * (0.06 + 0.12 * g);
  return {QPointF(area.center().x(), horizon - (area.height() * 0.5) * g + radius * 0.3), radius};
}
}  // namespace

QRect TraineeDisplay::SunRect(int sunStep) const {
  const Sun sun = SunAt(PictureArea(), double(sunStep) / kSunSteps);
  // Two spare pixels take in the smoothed edge of the disc.
  const double r = sun.radius + 2;
  return QRectF(sun.centre.x() - r, sun.centre.y() - r, 2 * r, 2 * r).toAlignedRect();
}

QRect TraineeDisplay::ClockRect() const {
  const QRect picture = PictureArea();
  // DrawPicture uses the same formula for the font size; change both together, or the text may
  // outgrow the part repainted for it.
  const int size = std::max(16, height() / 12);
  return QRect(picture.left(), picture.bottom() - height() / 30 - size * 3 / 2, picture.width(), size * 3 / 2 + 2);
}

void TraineeDisplay::paintEvent(QPaintEvent* event) {
  const Look look = CurrentLook();
  QPainter p(this);
  p.setClipRegion(event->region());
  // The second test catches a region in neither part, such as the outer margin, which still has to
  // be filled.
  if (event->region().intersects(BarRegion()) || !event->region().intersects(PictureArea())) {
    p.fillRect(QRect(0, 0, PictureArea().left(), height()), kBarBack);
    DrawBar(p);
  }
  if (event->region().intersects(PictureArea())) DrawPicture(p, look);
}

void TraineeDisplay::DrawBar(QPainter& p) const {
  const QRect bar = BarArea();
  p.fillRect(bar, kBarBack.lighter(130));
  const int top = BarTop();
  p.fillRect(QRect(bar.left(), top, bar.width(), bar.bottom() + 1 - top), state_.rewarded ? kBarRewarded : kBarWaiting);
  p.fillRect(QRect(bar.left() - 6, ThresholdY() - 2, bar.width() + 12, 4), kThresholdLine);
}

void TraineeDisplay::DrawPicture(QPainter& p, const Look& look) const {
  const QRect area = PictureArea();
  const double colour = double(look.colourStep) / kColourSteps;
  // Plain colours only: the picture is painted in parts, and a plain sky is cheap to fill.
  p.fillRect(area, Mix(kNight, kDay, colour));

  // The sun rises from behind the hills and grows with the reward.
  const Sun sun = SunAt(area, double(look.sunStep) / kSunSteps);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(Mix(kSun.darker(140), kSun, colour));
  p.drawEllipse(sun.centre, sun.radius, sun.radius);

  // Must match the horizon in SunAt, or the sun no longer rises from behind the hills.
  const double horizon = area.top() + area.height() * 0.72;
  QPainterPath hills;
  hills.moveTo(area.left(), horizon);
  hills.cubicTo(area.left() + area.width() * 0.3, horizon - area.height() * 0.08, area.left() + area.width() * 0.6,
                horizon + area.height() * 0.06, area.right() + 1, horizon - area.height() * 0.03);
  hills.lineTo(area.right() + 1, area.bottom() + 1);
  hills.lineTo(area.left(), area.bottom() + 1);
  hills.closeSubpath();
  p.setBrush(Mix(kHills.darker(160), kHills, colour));
  p.drawPath(hills);
  p.setRenderHint(QPainter::Antialiasing, false);

  // The session time, large and quiet, under the sun.
  QFont font = p.font();
  font.setPixelSize(std::max(16, height() / 12));
  p.setFont(font);
  p.setPen(kClock);
  // Minutes run on past an hour: 3725 seconds show as 62:05.
  const int s = std::max(0, state_.sessionSeconds);
  p.drawText(ClockRect(), Qt::AlignHCenter | Qt::AlignBottom,
             QString("%1:%2").arg(s / 60, 2, 10, QChar('0')).arg(s % 60, 2, 10, QChar('0')));
}

}  // namespace velqor
