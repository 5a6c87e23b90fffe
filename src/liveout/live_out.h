#pragma once
// The live values sent to other programs (music, games, lab software) over UDP as Open
// Sound Control messages, one message per address per block. Sending never waits and
// never fails a block: a datagram the system refuses is dropped and counted.
#include <QHostAddress>
#include <QUdpSocket>
#include <cstdint>
#include <string>
#include <vector>

#include "liveout/block_sink.h"

namespace velqor {

struct OscTarget {
  QHostAddress host;
  uint16_t port = 0;
};

// "HOST:PORT" ("[::1]:9000" for an IPv6 address); the host is a name or an address,
// looked up once here. False, with the reason in Italian, when it names no target.
bool ParseOscTarget(const QString& text, OscTarget& target, QString& error);

// Each block's values as one message at /velquor/<the block's name>.
class LiveOut : public BlockSink {
 public:
  explicit LiveOut(const OscTarget& target);

  void Put(const BlockOutput& block, const std::vector<float>& values) override;

  uint64_t Sent() const { return sent_; }
  uint64_t Dropped() const { return dropped_; }

 private:
  void Send(const std::string& address, const std::vector<float>& arguments);

  OscTarget target_;
  QUdpSocket socket_;
  uint64_t sent_ = 0, dropped_ = 0;
};

}  // namespace velqor
