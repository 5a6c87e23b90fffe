#pragma once
// The values each block puts out, described once: their names, units and order. The
// live output sends them in this order, the raw EEG files label their value signals
// with them, the export heads its columns with them, the report and the long recording
// window take their words from them. A new value of a block is one line here.
#include <array>
#include <string>
#include <vector>

#include "analysis/analysis_stores.h"
#include "analysis/long_recording_block.h"
#include "analysis/protocol_table.h"

namespace velqor {

struct OutputSignal {
  std::string name;     // "Delta mean": its label in the raw EEG files
  std::string column;   // "delta_mean": its column in the export's tables
  std::string caption;  // "Alfa": its word in the Italian texts; empty where none names it
  std::string unit;     // "uV", "%", or empty
  bool negative = false;     // can go below zero (a synchrony)
  bool flag = false;         // 0 or 1
  bool placeInPage = false;  // the block's number in its page: files hold it by the block's place
};

// The values of a block that go out together, in the order they are sent.
struct BlockOutput {
  std::string name;  // "trend": the live output's address is /velquor/trend
  std::vector<OutputSignal> entries;
};

// The analysis window's block: delta, theta, alpha, beta of channel 1, then of channel 2.
const BlockOutput& AnalysisBandsOutput();
std::vector<float> AnalysisBandValues(const BandTable& bands);
// And the block's synchrony.
const BlockOutput& AnalysisSynchronyOutput();

// The feedback window's block: the value and the threshold in the protocol's unit,
// whether the block's sound is the reward, the block's number in its page.
// With inhibit bands on (`inhibits`, 0 to 2) each one's value follows in the band
// unit, and with any of the trainer's reward rules on (`share`) the share of blocks
// rewarded on the page and over the last 30 s in percent; off, the block is as before.
BlockOutput FeedbackOutput(const ProtocolRow& protocol, int inhibits = 0, bool share = false);
std::vector<float> FeedbackBlockValues(float value, float threshold, bool reward, int block,
                                       const std::vector<float>& rewardValues = {});

// The long recording window's tick: trend column k (1 to kTrendColumns) is signal k - 1,
// the synchrony, then the five band means, then the five band peaks.
const BlockOutput& TrendOutput();
std::vector<float> TrendValues(const TrendRow& row);

// The long recording's five bands, 0 (delta) to 4 (beta2): the name the window prints
// and the Italian caption.
struct BandWords {
  const char* name;
  const char* caption;
};
constexpr int kTrendBandCount = 5;
const std::array<BandWords, kTrendBandCount>& TrendBandWords();

}  // namespace velqor
