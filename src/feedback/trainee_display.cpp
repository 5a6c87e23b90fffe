#include "feedback/trainee_display.h"

#include <QKeyEvent>
#include <QLinearGradient>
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

QColor Mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}
}  // namespace

TraineeDisplay::TraineeDisplay(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("TraineeDisplay");
  setWindowTitle("Velquor - Schermo allievo");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(320, 240);
  frameTimer_.setInterval(kFrameMs);
  connect(&frameTimer_, &QTimer::timeout, this, &TraineeDisplay::Frame);
}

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
  state_.peak = std::max<double>(state_.peak, value);
  StartFramesIfRunning();
  update();
}

void TraineeDisplay::Animate(double seconds) {
  if (seconds <= 0) return;
  state_.shownValue += (state_.value - state_.shownValue) * (1 - std::exp(-seconds / kBarEasingSeconds));
  state_.growth += state_.rewarded ? seconds / kGrowSeconds : -seconds / kShrinkSeconds;
  state_.growth = std::clamp(state_.growth, 0.0, 1.0);
  state_.peak = std::max<double>(state_.value, state_.peak * std::exp(-seconds / kPeakSeconds));
}

void TraineeDisplay::StartFramesIfRunning() {
  if (frameTimer_.isActive() || !isVisible() || !(running_ && running_())) return;
  sinceFrame_.start();
  frameTimer_.start();
}

void TraineeDisplay::Frame() {
  // A late frame (a busy block) moves on by its real time, at most a few frames' worth.
  Animate(std::min(sinceFrame_.restart() / 1000.0, 0.2));
  update();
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

double TraineeDisplay::ScaleTop() const {
  return std::max({2.0 * state_.threshold, kPeakRoom * state_.peak, 1.0});
}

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

QRect TraineeDisplay::PictureArea() const {
  const QRect bar = BarArea();
  const int left = bar.right() + 1 + bar.left();
  return QRect(left, 0, width() - left, height());
}

void TraineeDisplay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kBarBack);
  DrawPicture(p);
  DrawBar(p);
  // The session time, large and quiet, under the sun.
  const QRect picture = PictureArea();
  QFont font = p.font();
  font.setPixelSize(std::max(16, height() / 12));
  p.setFont(font);
  p.setPen(kClock);
  const int s = std::max(0, state_.sessionSeconds);
  p.drawText(picture.adjusted(0, 0, 0, -height() / 30), Qt::AlignHCenter | Qt::AlignBottom,
             QString("%1:%2").arg(s / 60, 2, 10, QChar('0')).arg(s % 60, 2, 10, QChar('0')));
}

void TraineeDisplay::DrawBar(QPainter& p) const {
  const QRect bar = BarArea();
  p.fillRect(bar, kBarBack.lighter(130));
  const double fraction = std::clamp(state_.shownValue / ScaleTop(), 0.0, 1.0);
  const int filled = static_cast<int>(std::lround(fraction * bar.height()));
  p.fillRect(QRect(bar.left(), bar.bottom() + 1 - filled, bar.width(), filled),
             state_.rewarded ? kBarRewarded : kBarWaiting);
  p.fillRect(QRect(bar.left() - 6, ThresholdY() - 2, bar.width() + 12, 4), kThresholdLine);
}

void TraineeDisplay::DrawPicture(QPainter& p) const {
  const QRect area = PictureArea();
  const double g = state_.growth;
  QLinearGradient sky(area.topLeft(), area.bottomLeft());
  sky.setColorAt(0, Mix(kNight, kDay, g));
  sky.setColorAt(1, Mix(kNight.lighter(140), kDay.lighter(115), g));
  p.fillRect(area, sky);

  // The sun rises from behind the hills and grows with the reward.
  const double horizon = area.top() + area.height() * 0.72;
  const double radius = area.height() * (0.06 + 0.12 * g);
  const QPointF centre(area.center().x(), horizon - (area.height() * 0.5) * g + radius * 0.3);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  QColor halo = kSun;
  halo.setAlphaF(float(0.15 + 0.2 * g));
  p.setBrush(halo);
  p.drawEllipse(centre, radius * 1.6, radius * 1.6);
  p.setBrush(Mix(kSun.darker(140), kSun, g));
  p.drawEllipse(centre, radius, radius);

  QPainterPath hills;
  hills.moveTo(area.left(), horizon);
  hills.cubicTo(area.left() + area.width() * 0.3, horizon - area.height() * 0.08, area.left() + area.width() * 0.6,
                horizon + area.height() * 0.06, area.right() + 1, horizon - area.height() * 0.03);
  hills.lineTo(area.right() + 1, area.bottom() + 1);
  hills.lineTo(area.left(), area.bottom() + 1);
  hills.closeSubpath();
  p.setBrush(Mix(kHills.darker(160), kHills, g));
  p.drawPath(hills);
  p.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace velqor
