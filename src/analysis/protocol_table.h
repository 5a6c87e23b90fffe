#pragma once
// The feedback protocols, one row each: everything the feedback window, its settings
// dialog, the .FED pages, replay and velqor-tool know of a protocol. A protocol is told
// by its identity; its texts are looked up here, never compared. No Qt.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/catalogue_mark.h"

namespace velqor {

// A protocol's identity is its row's place in the table, from 1: the values are those of
// ProtocolFlags, whose entry p holds 1 for the chosen protocol. The names are for the
// code that speaks of one protocol.
enum class FeedbackProtocol : int16_t { kAlpha = 1, kTheta = 2, kBeta = 3, kSyncro = 4 };

// How a block's feedback value is formed.
enum class FeedbackValueRule {
  BandMean,   // the two channels' mean amplitudes over F1..F2, F1 and F2 kept within the default band
  Synchrony,  // the hemispheres' correlation in percent
};

// Where the mean value of a page shown from a file comes from.
enum class ReplayMean {
  Values,       // the mean of the page's feedback values
  AlphaMaxima,  // the mean of the two channels' alpha maxima of the page's mean spectra
  ThetaMaxima,  // the same with the theta maxima
};

struct ProtocolRow {
  FeedbackProtocol id;
  const char* optionName;    // the feedback window's option button
  const char* caption;       // and its caption
  const char* storedName;    // ProtocolName: shown on replay and stored in .FED pages
  const char* commandName;   // velqor-tool feedback --protocol
  const char* unit;          // of the value and the threshold: "uV" or empty
  const char* valueCaption;  // the chart's " Valore" caption goes on with it
  // Chart units per unit of value: on the live chart, and on a page read from a file.
  double liveScale, replayScale;
  float threshold, f1, f2;  // the defaults: threshold, band F1..F2 in hertz
  FeedbackValueRule rule;
  ReplayMean replayMean;
  // The settings dialog's threshold list: thresholdChoices down to 1, each with the suffix.
  int thresholdChoices;
  const char* thresholdSuffix;
  const char* lines[3];  // the protocol box's three lines
};

// The protocols, in the order of their option buttons. A protocol is one row here: the
// window's options, the settings dialog, the files and the tool all read it from here.
// Row fields: identity, option button and caption, stored name, command name, unit, value
// caption, live and replay scale, default threshold, F1 and F2, value rule, replay mean,
// threshold list, the protocol box's lines.
// The texts a window shows are marked for the catalogue; the windows turn them into the
// user's language.
inline constexpr ProtocolRow kProtocolRows[] = {
    {FeedbackProtocol::kAlpha, "Option1", VELQOR_TRANSLATE_NOOP("velqor::Protocols", "Alpha band"), "Alpha Rhythm", "alpha",
     "uV", VELQOR_TRANSLATE_NOOP("velqor::Protocols", " Alfa"),
     3.33, 3.33, 1, 8, 12, FeedbackValueRule::BandMean, ReplayMean::AlphaMaxima, 60, " uV",
     {VELQOR_TRANSLATE_NOOP("velqor::Protocols", "Feedback del Ritmo Alfa."),
      VELQOR_TRANSLATE_NOOP("velqor::Protocols", " Obiettivo: aumentare il "),
      VELQOR_TRANSLATE_NOOP("velqor::Protocols", " livello onde Alfa .")}},
    {FeedbackProtocol::kTheta, "Option2", VELQOR_TRANSLATE_NOOP("velqor::Protocols", "Theta band"), "Theta Rhythm", "theta",
     "uV", " Theta",
     3.33, 3.33, 2, 4, 8, FeedbackValueRule::BandMean, ReplayMean::ThetaMaxima, 60, " uV",
     {VELQOR_TRANSLATE_NOOP("velqor::Protocols", " Feedback del Ritmo Theta."),
      VELQOR_TRANSLATE_NOOP("velqor::Protocols", " Obiettivo: aumentare il"),
      VELQOR_TRANSLATE_NOOP("velqor::Protocols", " livello onde Theta.")}},
    // Beta is drawn at 2 units a microvolt live and at 3.33 on a page read from a file:
    // the live chart gives 2 to Beta and Syncro, the replay chart to Syncro alone. Both
    // scales are kept as the window has always drawn them.
    {FeedbackProtocol::kBeta, "Option3", VELQOR_TRANSLATE_NOOP("velqor::Protocols", "Beta   band"), "Beta band", "beta",
     "uV", " Beta",
     2.0, 3.33, 1, 13, 32, FeedbackValueRule::BandMean, ReplayMean::Values, 60, " uV",
     {VELQOR_TRANSLATE_NOOP("velqor::Protocols", " Banda beta "),
      VELQOR_TRANSLATE_NOOP("velqor::Protocols", " Obiettivo: aumentare la "),
      VELQOR_TRANSLATE_NOOP("velqor::Protocols", " attivita' EEG nella banda Beta.")}},
    {FeedbackProtocol::kSyncro, "Option4", VELQOR_TRANSLATE_NOOP("velqor::Protocols", "Syncro emisferica"), "Syncro EEG",
     "syncro", "", " Sync",
     2.0, 2.0, 45, 1, 32, FeedbackValueRule::Synchrony, ReplayMean::Values, 100, " Sync",
     {VELQOR_TRANSLATE_NOOP("velqor::Protocols", " Syncro EEG "),
      VELQOR_TRANSLATE_NOOP("velqor::Protocols", " Obiettivo: aumentare la "),
      VELQOR_TRANSLATE_NOOP("velqor::Protocols", " sincronia fra i due emisferi.")}},
};
constexpr int kProtocolCount = static_cast<int>(sizeof kProtocolRows / sizeof kProtocolRows[0]);

constexpr bool RowsInIdentityOrder() {
  for (int i = 0; i < kProtocolCount; ++i)
    if (static_cast<int>(kProtocolRows[i].id) != i + 1) return false;
  return true;
}
// Row p − 1 is protocol p, and ProtocolFlags entry p stands for it.
static_assert(RowsInIdentityOrder());

// A run of rows: the suite's own table, or another one a caller builds (a test's).
struct ProtocolRows {
  const ProtocolRow* first;
  int count;
  const ProtocolRow* begin() const { return first; }
  const ProtocolRow* end() const { return first + count; }
  const ProtocolRow& operator[](int i) const { return first[i]; }
};
constexpr ProtocolRows FeedbackProtocols() { return {kProtocolRows, kProtocolCount}; }
const ProtocolRow& RowOf(FeedbackProtocol p);

// The protocol of a name stored in a .FED page; none for a name the program never writes.
std::optional<FeedbackProtocol> ProtocolOfStoredName(const std::string& name);
// The protocol of a velqor-tool name; none when no protocol has it.
std::optional<FeedbackProtocol> ProtocolOfCommandName(const std::string& name);
// The command names in table order, joined by the separator, the last by `last`.
std::string CommandNames(const std::string& separator, const std::string& last);

// A page from a file whose name no protocol has is drawn and labelled as a band page.
constexpr double kUnlistedPageReplayScale = 3.33;
constexpr const char* kUnlistedPageUnit = "uV";
double ReplayScaleOf(std::optional<FeedbackProtocol> p);
std::string ReplayUnitOf(std::optional<FeedbackProtocol> p);

}  // namespace velqor
