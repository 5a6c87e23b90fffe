#pragma once
// The live values sent to other programs (music, games, lab software) over UDP as Open
// Sound Control messages, one message per address per block. Sending never waits and
// never fails a block: a datagram the system refuses is dropped and counted.
#include <QHostAddress>
#include <QUdpSocket>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analysis_stores.h"
#include "analysis/long_recording_block.h"

namespace velqor {

struct OscTarget {
  QHostAddress host;
  uint16_t port = 0;
};

// "HOST:PORT" ("[::1]:9000" for an IPv6 address); the host is a name or an address,
// looked up once here. False, with the reason in Italian, when it names no target.
bool ParseOscTarget(const QString& text, OscTarget& target, QString& error);

class LiveOut {
 public:
  explicit LiveOut(const OscTarget& target);

  // The analysis window's block: delta, theta, alpha, beta of channel 1, then of
  // channel 2 (microvolts); and the block's synchrony.
  void SendAnalysisBlock(const BandTable& bands, float synchrony);
  // The feedback window's block: value, threshold, sound wanted (0 or 1), block of the page.
  void SendFeedbackBlock(float value, float threshold, int soundWanted, int block);
  // The long recording window's tick: its eleven trend values.
  void SendTrendRow(const TrendRow& row);

  uint64_t Sent() const { return sent_; }
  uint64_t Dropped() const { return dropped_; }

 private:
  void Send(const std::string& address, const std::vector<float>& arguments);

  OscTarget target_;
  QUdpSocket socket_;
  uint64_t sent_ = 0, dropped_ = 0;
};

}  // namespace velqor
