/*
 * Looks protocols up in the constant row table and gives replay its scale and unit. The searches
 * go through the rows in order and match names exactly, case included.
 */
#include "analysis/protocol_table.h"

namespace velqor {

const ProtocolRow& RowOf(FeedbackProtocol p) {
  for (const ProtocolRow& row : FeedbackProtocols())
    if (row.id == p) return row;
  // Reached only by a value that no row has, such as a cast from 0 or 5.
  return kProtocolRows[0];
}

std::optional<FeedbackProtocol> ProtocolOfStoredName(const std::string& name) {
  for (const ProtocolRow& row : FeedbackProtocols())
    if (name == row.storedName) return row.id;
  return std::nullopt;
}

std::optional<FeedbackProtocol> ProtocolOfCommandName(const std::string& name) {
  for (const ProtocolRow& row : FeedbackProtocols())
    if (name == row.commandName) return row.id;
  return std::nullopt;
}

std::string CommandNames(const std::string& separator, const std::string& last) {
  std::string out;
  for (int i = 0; i < kProtocolCount; ++i) {
    // With ", " and " or " this gives "alpha, theta, beta or syncro".
    if (i > 0) out += i + 1 == kProtocolCount ? last : separator;
    out += kProtocolRows[i].commandName;
  }
  return out;
}

double ReplayScaleOf(std::optional<FeedbackProtocol> p) {
  return p ? RowOf(*p).replayScale : kUnlistedPageReplayScale;
}

std::string ReplayUnitOf(std::optional<FeedbackProtocol> p) { return p ? RowOf(*p).unit : kUnlistedPageUnit; }

}  // namespace velqor
