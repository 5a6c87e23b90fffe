/*
 * Converts suite time to real time by one factor: durations are multiplied by it, clock readings
 * divided. Waits run a nested event loop, ended by the limit or a wake-up.
 */
#include "platform/time_scale.h"

#include <cmath>

namespace velqor {

TimeScale::TimeScale(double scale, QObject* parent) : QObject(parent), scale_(scale) { clock_.start(); }

int TimeScale::ScaledMs(double ms) const {
  if (ms <= 0) return 0;
  // Rounds up so a wait is not cut short: 250 ms at scale 0.01 gives 2.5, hence 3.
  const double scaled = std::ceil(ms * scale_);
  return scaled < 1 ? 1 : static_cast<int>(scaled);
}

double TimeScale::Now() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e9 / scale_; }

void TimeScale::Wait(double seconds) {
  WaitUntil([] { return false; }, seconds);
}

bool TimeScale::WaitUntil(const std::function<bool()>& done, double seconds) {
  if (done()) return true;
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  limit.setTimerType(Qt::PreciseTimer);
  bool timedOut = false;
  QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  const auto wake = QObject::connect(this, &TimeScale::wakeRequested, &loop, [&] {
    if (done()) loop.quit();
  });
  if (seconds >= 0) limit.start(ScaledMs(seconds * 1000.0));
  loop.exec();
  QObject::disconnect(wake);
  // At the limit done() is asked again, as it may have come true without a wake-up.
  return timedOut ? done() : true;
}

void TimeScale::StartTimer(QTimer& timer, int intervalMs) const {
  timer.setTimerType(Qt::PreciseTimer);
  timer.start(ScaledMs(intervalMs));
}

}  // namespace velqor
