#pragma once
// Every wait and every timer interval of the suite goes through one TimeScale, so
// tests and the demo can run the real code paths faster (scale 0.01 = 100 times
// faster). A wait runs a nested event loop until a timer fires: events are served
// meanwhile, as the suite's waits always did, and nothing spins.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>

namespace velqor {

class TimeScale : public QObject {
  Q_OBJECT
 public:
  explicit TimeScale(double scale = 1.0, QObject* parent = nullptr);

  double Scale() const { return scale_; }
  void SetScale(double scale) { scale_ = scale; }
  // A duration of the suite in milliseconds, scaled; at least 1 ms unless 0.
  int ScaledMs(double ms) const;

  // The suite's clock in seconds: real elapsed time divided by the scale, so waits
  // and measured durations read in the suite's own seconds.
  double Now() const;

  // Waits `seconds` (suite time) while serving events.
  void Wait(double seconds);
  // Waits until done() holds or `seconds` pass (a negative limit waits for ever).
  // done() is checked at the start, whenever Wake() is called and whenever one of
  // the given wake-up sources signals. Returns done().
  bool WaitUntil(const std::function<bool()>& done, double seconds);
  template <typename Sender, typename Signal>
  bool WaitUntil(const std::function<bool()>& done, double seconds, const Sender* sender, Signal signal) {
    QMetaObject::Connection c;
    if (sender) c = QObject::connect(sender, signal, this, &TimeScale::Wake);
    const bool r = WaitUntil(done, seconds);
    if (c) QObject::disconnect(c);
    return r;
  }

  // Starts (or restarts) a timer with a suite interval in milliseconds.
  void StartTimer(QTimer& timer, int intervalMs) const;

 public slots:
  // Asks every running wait to check its condition again (a stop flag was set).
  void Wake() { emit wakeRequested(); }

 signals:
  void wakeRequested();

 private:
  double scale_;
  QElapsedTimer clock_;
};

}  // namespace velqor
