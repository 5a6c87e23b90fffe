#pragma once
// A program on the other end of the live values: a UDP socket on the loopback that
// decodes every datagram it receives as an OSC message of float arguments.
#include <QUdpSocket>
#include <string>
#include <vector>

#include "liveout/live_out.h"
#include "liveout/osc_message.h"

namespace velqor::testing {

class OscListener {
 public:
  struct Message {
    std::string address;
    std::vector<float> arguments;
    bool decoded = false;
  };

  OscListener() { socket_.bind(QHostAddress::LocalHost, 0); }
  uint16_t Port() const { return socket_.localPort(); }
  // Where the suite's live output reaches this listener.
  OscTarget Target() const {
    OscTarget target;
    QString error;
    ParseOscTarget("127.0.0.1:" + QString::number(Port()), target, error);
    return target;
  }

  // Reads what has arrived since the last call into Messages().
  const std::vector<Message>& Drain() {
    while (socket_.hasPendingDatagrams()) {
      std::vector<uint8_t> bytes(static_cast<size_t>(std::max<qint64>(socket_.pendingDatagramSize(), 0)));
      const qint64 n = socket_.readDatagram(reinterpret_cast<char*>(bytes.data()), static_cast<qint64>(bytes.size()));
      bytes.resize(static_cast<size_t>(std::max<qint64>(n, 0)));
      Message m;
      m.decoded = DecodeOscMessage(bytes, m.address, m.arguments);
      messages_.push_back(std::move(m));
    }
    return messages_;
  }
  std::vector<Message> At(const std::string& address) {
    std::vector<Message> out;
    for (const Message& m : Drain())
      if (m.address == address) out.push_back(m);
    return out;
  }

 private:
  QUdpSocket socket_;
  std::vector<Message> messages_;
};

}  // namespace velqor::testing
