#include "analysis/protocol_table.h"

namespace velqor {
namespace {

using R = FeedbackValueRule;
using M = ReplayMean;

// Row fields: identity, option button and caption, stored name, command name, unit, value
// caption, live and replay scale, default threshold, F1 and F2, value rule, replay mean,
// threshold list, the protocol box's lines.
constexpr ProtocolTable kTable = {{
    {FeedbackProtocol::kAlpha, "Option1", "Alpha band", "Alpha Rhythm", "alpha", "uV", " Alfa",
     3.33, 3.33, 1, 8, 12, R::BandMean, M::AlphaMaxima, 60, " uV",
     {"Feedback del Ritmo Alfa.", " Obiettivo: aumentare il ", " livello onde Alfa ."}},
    {FeedbackProtocol::kTheta, "Option2", "Theta band", "Theta Rhythm", "theta", "uV", " Theta",
     3.33, 3.33, 2, 4, 8, R::BandMean, M::ThetaMaxima, 60, " uV",
     {" Feedback del Ritmo Theta.", " Obiettivo: aumentare il", " livello onde Theta."}},
    // Beta is drawn at 2 units a microvolt live and at 3.33 on a page read from a file:
    // the live chart gives 2 to Beta and Syncro, the replay chart to Syncro alone. Both
    // scales are kept as the window has always drawn them.
    {FeedbackProtocol::kBeta, "Option3", "Beta   band", "Beta band", "beta", "uV", " Beta",
     2.0, 3.33, 1, 13, 32, R::BandMean, M::Values, 60, " uV",
     {" Banda beta ", " Obiettivo: aumentare la ", " attivita' EEG nella banda Beta."}},
    {FeedbackProtocol::kSyncro, "Option4", "Syncro emisferica", "Syncro EEG", "syncro", "", " Sync",
     2.0, 2.0, 45, 1, 32, R::Synchrony, M::Values, 100, " Sync",
     {" Syncro EEG ", " Obiettivo: aumentare la ", " sincronia fra i due emisferi."}},
}};

constexpr bool RowsInIdentityOrder() {
  for (int i = 0; i < kProtocolCount; ++i)
    if (static_cast<int>(kTable[i].id) != i + 1) return false;
  return true;
}
// Row p − 1 is protocol p, and ProtocolFlags entry p stands for it.
static_assert(RowsInIdentityOrder());

}  // namespace

const ProtocolTable& FeedbackProtocols() { return kTable; }

const ProtocolRow& RowOf(FeedbackProtocol p) {
  for (const ProtocolRow& row : kTable)
    if (row.id == p) return row;
  return kTable[0];
}

std::optional<FeedbackProtocol> ProtocolOfStoredName(const std::string& name) {
  for (const ProtocolRow& row : kTable)
    if (name == row.storedName) return row.id;
  return std::nullopt;
}

std::optional<FeedbackProtocol> ProtocolOfCommandName(const std::string& name) {
  for (const ProtocolRow& row : kTable)
    if (name == row.commandName) return row.id;
  return std::nullopt;
}

std::string CommandNames(const std::string& separator, const std::string& last) {
  std::string out;
  for (int i = 0; i < kProtocolCount; ++i) {
    if (i > 0) out += i + 1 == kProtocolCount ? last : separator;
    out += kTable[i].commandName;
  }
  return out;
}

double ReplayScaleOf(std::optional<FeedbackProtocol> p) {
  return p ? RowOf(*p).replayScale : kUnlistedPageReplayScale;
}

std::string ReplayUnitOf(std::optional<FeedbackProtocol> p) { return p ? RowOf(*p).unit : kUnlistedPageUnit; }

}  // namespace velqor
