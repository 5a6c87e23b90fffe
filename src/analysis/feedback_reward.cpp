/*
 * Computes band values from the block spectrum, decides whether a block is rewarded, and finds
 * thresholds that let a wanted share of values through. MeasureInhibits marks the inhibit bands
 * that are over their thresholds, and DecideReward combines those marks with the sound decision.
 * ShareThreshold serves both the inhibits' baselines and the moving window of
 * UpdateTargetShareThreshold. RewardState holds the windows, baselines and counts between blocks.
 */
#include "analysis/feedback_reward.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/fixed_math.h"
#include "common/rounding.h"

namespace velqor {

// The page counts, pageBlocks and pageRewarded, are not reset here.
void RewardState::Restart() {
  window.clear();
  judged.clear();
  inForce = RewardSettings();
  for (InhibitState& i : inhibits) i = InhibitState();
  Rewarded = 0;
  recent.clear();
}

double RewardState::RecentShare() const {
  if (recent.empty()) return 0.0;
  int rewarded = 0;
  for (int16_t r : recent) rewarded += r;
  return static_cast<double>(rewarded) / static_cast<double>(recent.size());
}

float SpectrumBandValue(const FeedbackBlockState& block, float lower, float upper) {
  // The divisor counts lines, not channels: for 8 to 12 it is 5, and if each line holds 3 in both
  // channels the value is 30 / 5 = 6.
  const int64_t n = Rounded(static_cast<double>(upper) - lower + 1.0);
  FixedDecimal sum;
  // Lines lower..upper (whole hertz); the loop follows the stored limits.
  for (double k = lower; k <= upper; k += 1.0) {
    const int line = static_cast<int>(Rounded(k));
    if (line < 1 || line > kFeedbackLines) continue;
    sum += block.BlockSpectrum[1][line] + block.BlockSpectrum[2][line];
  }
  // A band of no lines (limits crossed by the band limits) has the value 0.
  FixedDecimal v = n == 0 ? FixedDecimal() : Divided(sum, static_cast<double>(n));
  if (v < FixedDecimal()) v = FixedDecimal();
  // Cuts to hundredths instead of rounding: 6.789 becomes 6.78.
  return static_cast<float>(static_cast<double>(v.TimesInt(100).Floor()) / 100.0);
}

// Tries each place where a threshold can separate the values and keeps the one whose rewarded
// count is nearest to share × n. For 1, 2, 2, 4 with share 0.5 and `above`, the wanted count is 2
// and the cuts reward 4, 3, 1 or 0. The second and third miss by 1 each, the earlier wins, and the
// result is 1.5.
float ShareThreshold(std::vector<float> values, double share, bool above) {
  if (values.empty()) return 0.0f;
  std::sort(values.begin(), values.end());
  std::vector<float> distinct;
  std::vector<int> below;  // values under each distinct value
  // No threshold can part equal values, so each distinct value offers one cut.
  for (size_t i = 0; i < values.size(); ++i)
    if (distinct.empty() || values[i] != distinct.back()) {
      distinct.push_back(values[i]);
      below.push_back(static_cast<int>(i));
    }
  const double n = static_cast<double>(values.size());
  const double wanted = share * n;
  // Cut c lies under distinct[c] (c = distinct.size(): above them all); the rewarded
  // blocks are those at or over distinct[c] when above, those under it otherwise.
  size_t best = 0;
  double bestMiss = 1e300;
  for (size_t c = 0; c <= distinct.size(); ++c) {
    const double under = c < distinct.size() ? below[c] : n;
    const double miss = std::fabs((above ? n - under : under) - wanted);
    if (miss < bestMiss) {
      bestMiss = miss;
      best = c;
    }
  }
  // An end cut lies a whole unit outside the values, and an inner one midway between two
  // neighbours.
  if (best == 0) return distinct.front() - 1.0f;
  if (best == distinct.size()) return distinct.back() + 1.0f;
  return (distinct[best - 1] + distinct[best]) / 2.0f;
}

namespace {

// The fixed threshold is left out of the comparison: it is copied afresh at each block, so
// changing it makes no baseline stale.
bool SameBaseline(const InhibitSetting& a, const InhibitSetting& b) {
  return a.on == b.on && a.lower == b.lower && a.upper == b.upper && a.fromBaseline == b.fromBaseline &&
         a.share == b.share;
}

// The baselines a change of settings makes stale start again.
void KeepBaselines(const RewardSettings& settings, RewardState& state) {
  RewardSettings& was = state.inForce;
  // A new targetShare alone keeps the window, whose values remain valid for any share.
  if (was.targetShareOn != settings.targetShareOn || was.shareWindowSeconds != settings.shareWindowSeconds) {
    state.window.clear();
    state.judged.clear();
  }
  for (int i = 0; i < kInhibitBands; ++i)
    if (!SameBaseline(was.inhibits[i], settings.inhibits[i]) || was.shareWindowSeconds != settings.shareWindowSeconds)
      state.inhibits[i] = InhibitState();
  was = settings;
}

}  // namespace

void MeasureInhibits(const FeedbackBlockState& block, const RewardSettings& settings, RewardState& state) {
  KeepBaselines(settings, state);
  const size_t baselineBlocks = static_cast<size_t>(std::max(1, settings.shareWindowSeconds));
  for (int i = 0; i < kInhibitBands; ++i) {
    const InhibitSetting& set = settings.inhibits[i];
    InhibitState& in = state.inhibits[i];
    // Cleared before the `on` test, so that an inhibit switched off stops holding the reward back.
    in.over = false;
    if (!set.on) continue;
    const float lower = std::min(set.lower, set.upper), upper = std::max(set.lower, set.upper);
    in.value = SpectrumBandValue(block, lower, upper);
    if (!set.fromBaseline) {
      in.threshold = set.threshold;
      in.thresholdSet = true;
    } else if (!in.thresholdSet) {
      in.baseline.push_back(in.value);
      // Once enough blocks are in, the threshold stays fixed until KeepBaselines resets this
      // inhibit. `false` makes the share count the baseline values under the threshold.
      if (in.baseline.size() >= baselineBlocks) {
        in.threshold = ShareThreshold(in.baseline, set.share, false);
        in.thresholdSet = true;
        in.baseline.clear();
      }
    }
    // Under its threshold is what the inhibit lets through; no threshold yet, nothing held.
    in.over = in.thresholdSet && in.value >= in.threshold;
  }
}

void DecideReward(int16_t soundWanted, RewardState& state) {
  bool held = false;
  for (const InhibitState& in : state.inhibits) held = held || in.over;
  state.Rewarded = soundWanted != 0 && !held ? 1 : 0;
  ++state.pageBlocks;
  state.pageRewarded += state.Rewarded;
  state.recent.push_back(state.Rewarded);
  while (state.recent.size() > static_cast<size_t>(kRecentShareBlocks)) state.recent.pop_front();
}

float UpdateTargetShareThreshold(float value, int16_t soundWanted, float threshold, bool rewardAbove,
                                 const RewardSettings& settings, RewardState& state) {
  const size_t length = static_cast<size_t>(std::max(1, settings.shareWindowSeconds));
  // A block judged against a threshold of the window's own.
  if (state.window.size() == length) {
    state.judged.push_back(soundWanted != 0 ? 1 : 0);
    while (state.judged.size() > length) state.judged.pop_front();
  }
  // The value enters only after the judging above. Otherwise the block that fills the window would
  // count as judged, though its threshold did not come from the window.
  state.window.push_back(value);
  while (state.window.size() > length) state.window.pop_front();
  if (state.window.size() < length) return threshold;
  double share = settings.targetShare;
  if (!state.judged.empty()) {
    int wanted = 0;
    for (int16_t j : state.judged) wanted += j;
    // The aim is moved by the amount the judged blocks missed it: with a target of 0.6 and 0.5
    // reached, the next share is 0.7. The clamp keeps large corrections within 0 to 1.
    share += settings.targetShare - static_cast<double>(wanted) / static_cast<double>(state.judged.size());
    share = std::clamp(share, 0.0, 1.0);
  }
  // ShareThreshold sorts its argument, so it gets a copy, and the window keeps the arrival order
  // by which old values are dropped.
  return ShareThreshold(std::vector<float>(state.window.begin(), state.window.end()), share, rewardAbove);
}

}  // namespace velqor
