#pragma once
// The feedback protocols, one row each: everything the feedback window, its settings
// dialog, the .FED pages, replay and velqor-tool know of a protocol. A protocol is told
// by its identity; its texts are looked up here, never compared. No Qt.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace velqor {

// The values are those of ProtocolFlags: entry p holds 1 for the chosen protocol.
enum class FeedbackProtocol : int16_t { kAlpha = 1, kTheta = 2, kBeta = 3, kSyncro = 4 };
constexpr int kProtocolCount = 4;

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

using ProtocolTable = std::array<ProtocolRow, kProtocolCount>;
const ProtocolTable& FeedbackProtocols();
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
