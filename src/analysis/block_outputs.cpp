/*
 * Pairs descriptions of output signals with functions that flatten the matching values into a
 * vector. A value belongs to its description by position alone, so the two sides of a pair must
 * change together. The fixed descriptions are built on first use and then shared by reference,
 * while the feedback one is built per call because it depends on the protocol and options.
 */
#include "analysis/block_outputs.h"

#include <cctype>

namespace velqor {
namespace {

std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, hence the cast through unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

const BandWords kAnalysisBands[4] = {{"Delta", "Delta"}, {"Theta", "Theta"}, {"Alpha", "Alfa"}, {"Beta", "Beta"}};

OutputSignal Synchrony() { return {"Synchrony", "synchrony", "Sincronia", "%", true}; }

}  // namespace

// The trend row holds the synchrony, then each band's mean, then its peak.
static_assert(1 + 2 * kTrendBandCount == kTrendColumns);

const std::array<BandWords, kTrendBandCount>& TrendBandWords() {
  static const std::array<BandWords, kTrendBandCount> words{
      {{"Delta", "Delta"}, {"Theta", "Theta"}, {"Alpha", "Alfa"}, {"Beta1", "Beta1"}, {"Beta2", "Beta2"}}};
  return words;
}

// Channel is the outer loop and band the inner, as in AnalysisBandValues: index 5 is "Theta C2",
// column theta_c2, matching bands[kTheta][2].
const BlockOutput& AnalysisBandsOutput() {
  static const BlockOutput output = [] {
    BlockOutput o{"eeg/bands", {}};
    for (const char* channel : {"1", "2"})
      for (const BandWords& band : kAnalysisBands)
        o.entries.push_back({std::string(band.name) + " C" + channel,
                             Lower(band.name) + "_c" + channel, band.caption, "uV"});
    return o;
  }();
  return output;
}

// Takes only the mean entries 1 and 2 of each band; the maxima in 3 and 4 are left out.
std::vector<float> AnalysisBandValues(const BandTable& bands) {
  std::vector<float> values;
  for (int channel = 1; channel <= instrument::kChannels; ++channel)
    for (int band : {kDelta, kTheta, kAlpha, kBeta}) values.push_back(bands[band][channel]);
  return values;
}

const BlockOutput& AnalysisSynchronyOutput() {
  static const BlockOutput output{"eeg/synchrony", {Synchrony()}};
  return output;
}

// Two inhibits with share give 4 + 2 + 2 = 8 entries. Only the value and threshold can be marked
// negative, and only under the synchrony rule.
BlockOutput FeedbackOutput(const ProtocolRow& protocol, int inhibits, bool share) {
  const bool negative = protocol.rule == FeedbackValueRule::Synchrony;
  BlockOutput o{"feedback",
                {{"Feedback", "feedback_value", "", protocol.unit, negative},
                 {"Threshold", "threshold", "", protocol.unit, negative},
                 {"Reward", "reward", "", "", false, true},
                 {"Block", "block", "", "", false, false, true}}};
  for (int i = 1; i <= inhibits; ++i)
    o.entries.push_back({"Inhibit " + std::to_string(i), "inhibit_" + std::to_string(i), "", "uV"});
  if (share) {
    o.entries.push_back({"Share page", "share_page", "", "%"});
    o.entries.push_back({"Share 30 s", "share_30s", "", "%"});
  }
  return o;
}

// rewardValues is appended unchecked, so the caller must pass inhibit values first, then page
// share and 30 s share, exactly as enabled in FeedbackOutput.
std::vector<float> FeedbackBlockValues(float value, float threshold, bool reward, int block,
                                       const std::vector<float>& rewardValues) {
  std::vector<float> v{value, threshold, reward ? 1.0f : 0.0f, static_cast<float>(block)};
  v.insert(v.end(), rewardValues.begin(), rewardValues.end());
  return v;
}

// All means come before the peaks: index 1 is "Delta mean" and index 6 "Delta peak", taken from
// row columns 2 and 7.
const BlockOutput& TrendOutput() {
  static const BlockOutput output = [] {
    BlockOutput o{"trend", {Synchrony()}};
    for (const char* kind : {"mean", "peak"})
      for (const BandWords& band : TrendBandWords())
        o.entries.push_back({std::string(band.name) + " " + kind, Lower(band.name) + "_" + kind, band.caption, "uV"});
    return o;
  }();
  return output;
}

std::vector<float> TrendValues(const TrendRow& row) {
  std::vector<float> values;
  for (int column = 1; column <= kTrendColumns; ++column) values.push_back(row[column].ToFloat());
  return values;
}

}  // namespace velqor
