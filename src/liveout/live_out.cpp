/*
 * Parses a HOST:PORT target and sends each block's values to it as one datagram. The host is
 * resolved during parsing, so Put and Send work with a ready address and only count the result.
 */
#include "liveout/live_out.h"

#include <QHostInfo>

#include "liveout/osc_message.h"

namespace velqor {

bool ParseOscTarget(const QString& text, OscTarget& target, QString& error) {
  // The last colon separates the port, since an IPv6 host has its own: "[::1]:9000" gives "[::1]"
  // and 9000. A colon at position 0 means no host and is refused.
  const int colon = text.lastIndexOf(':');
  bool portOk = false;
  const uint port = colon > 0 ? text.mid(colon + 1).toUInt(&portOk) : 0;
  if (!portOk || port == 0 || port > 65535) {
    error = "--osc: scrivere HOST:PORTA (porta da 1 a 65535): " + text;
    return false;
  }
  QString host = text.left(colon);
  if (host.startsWith('[') && host.endsWith(']')) host = host.mid(1, host.size() - 2);
  QHostAddress address(host);
  if (address.isNull()) {
    // This lookup blocks, and is reached only when the host is not a literal address.
    const QHostInfo info = QHostInfo::fromName(host);
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
      error = "--osc: indirizzo sconosciuto: " + host;
      return false;
    }
    address = info.addresses().first();
  }
  target.host = address;
  target.port = static_cast<uint16_t>(port);
  return true;
}

LiveOut::LiveOut(const OscTarget& target) : target_(target) {}

void LiveOut::Send(const std::string& address, const std::vector<float>& arguments) {
  const std::vector<uint8_t> bytes = EncodeOscMessage(address, arguments);
  const qint64 written = socket_.writeDatagram(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<qint64>(bytes.size()), target_.host, target_.port);
  // Counted as sent once the system accepts the whole datagram; UDP does not tell whether it
  // arrived.
  if (written == static_cast<qint64>(bytes.size())) {
    ++sent_;
  } else {
    ++dropped_;
  }
}

void LiveOut::Put(const BlockOutput& block, const std::vector<float>& values) {
  Send("/velquor/" + block.name, values);
}

}  // namespace velqor
