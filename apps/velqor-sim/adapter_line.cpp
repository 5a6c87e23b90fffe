/*
 * Queues delayed bytes and hands them to deliver_ in sending order, using one single-shot timer
 * set for the front entry.
 */
#include "adapter_line.h"

#include <algorithm>

namespace velqor::sim {

AdapterLine::AdapterLine(std::function<void(const QByteArray&)> deliver, QObject* parent)
    : QObject(parent), deliver_(std::move(deliver)) {
  clock_.start();
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &AdapterLine::DeliverDue);
}

void AdapterLine::Send(const QByteArray& bytes, qint64 delayNanoseconds) {
  if (bytes.isEmpty()) return;
  // With nothing waiting, undelayed bytes skip the queue and go out within this call.
  if (onTheWay_.empty() && delayNanoseconds <= 0) {
    deliver_(bytes);
    return;
  }
  qint64 due = clock_.nsecsElapsed() + std::max<qint64>(delayNanoseconds, 0);
  if (!onTheWay_.empty()) due = std::max(due, onTheWay_.back().due);  // nothing overtakes
  onTheWay_.push_back({due, bytes});
  // An entry behind others needs no timer of its own, as it is never due before them.
  if (onTheWay_.size() == 1) DeliverDue();
}

void AdapterLine::Drop() {
  onTheWay_.clear();
  timer_.stop();
}

void AdapterLine::DeliverDue() {
  while (!onTheWay_.empty() && onTheWay_.front().due <= clock_.nsecsElapsed()) {
    const QByteArray bytes = std::move(onTheWay_.front().bytes);
    // Popped before deliver_ runs, so the callback may call Drop.
    onTheWay_.pop_front();
    deliver_(bytes);
  }
  if (onTheWay_.empty()) return;
  // Rounded up, and checked again when it fires: never early.
  const qint64 wait = onTheWay_.front().due - clock_.nsecsElapsed();
  timer_.start(static_cast<int>((wait + 999'999) / 1'000'000));
}

}  // namespace velqor::sim
