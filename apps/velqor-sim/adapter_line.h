#pragma once
// The way from the instrument to the PC. Bytes reach the PC in the order the instrument
// sent them, each no earlier than the delay it was sent with: a USB serial adapter holds
// what it received until its latency timer runs out, and whatever the instrument sends
// after that waits behind it.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

namespace velqor::sim {

class AdapterLine : public QObject {
 public:
  // deliver: hands bytes to the PC.
  explicit AdapterLine(std::function<void(const QByteArray&)> deliver, QObject* parent = nullptr);

  void Send(const QByteArray& bytes, qint64 delayNanoseconds = 0);
  // What is still on its way is lost, as on a cut cable.
  void Drop();

 private:
  struct OnTheWay {
    qint64 due;  // nanoseconds on clock_
    QByteArray bytes;
  };
  void DeliverDue();

  std::function<void(const QByteArray&)> deliver_;
  std::deque<OnTheWay> onTheWay_;
  QElapsedTimer clock_;
  QTimer timer_;
};

}  // namespace velqor::sim
