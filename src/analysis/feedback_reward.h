#pragma once
// The trainer's ways of rewarding beside the manual and automatic thresholds: a
// threshold that keeps a target share of the blocks rewarded, and up to two inhibit
// bands that hold a block's reward back while they are over their own thresholds.
// All of it is off by default; off, a block is rewarded exactly when its sound is wanted.
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "analysis/feedback_block.h"

namespace velqor {

constexpr int kInhibitBands = 2;
constexpr int kRecentShareBlocks = 30;  // the share rewarded "over the last 30 s"

// An inhibit band as the trainer sets it: its edges in hertz and a fixed threshold,
// or a threshold set once from the band's own first values (as many as the share
// window holds) so that `share` of them are under it.
struct InhibitSetting {
  bool on = false;
  float lower = 4, upper = 7;
  float threshold = 0;
  bool fromBaseline = false;
  float share = 0.8f;
};

struct RewardSettings {
  bool targetShareOn = false;  // the third threshold mode
  float targetShare = 0.7f;    // 0..1 of the blocks rewarded
  int shareWindowSeconds = 30;  // one block a second
  std::array<InhibitSetting, kInhibitBands> inhibits{};

  bool AnyInhibit() const { return inhibits[0].on || inhibits[1].on; }
};

struct InhibitState {
  float value = 0;
  float threshold = 0;
  bool thresholdSet = false;  // fixed, or its baseline complete
  bool over = false;          // this block's value held the reward back
  std::vector<float> baseline;
};

struct RewardState {
  std::deque<float> window;  // the last values of the protocol, oldest first
  std::deque<int16_t> judged;  // the sound decisions since the baseline, as many as the window
  std::array<InhibitState, kInhibitBands> inhibits{};
  int16_t Rewarded = 0;
  // The share rewarded: the blocks of this page and the last kRecentShareBlocks blocks.
  int pageBlocks = 0, pageRewarded = 0;
  std::deque<int16_t> recent;
  RewardSettings inForce;  // what the baselines were taken under

  // A session or a change of mode starts the baselines again.
  void Restart();
  void StartPage() { pageBlocks = pageRewarded = 0; }
  double PageShare() const { return pageBlocks ? static_cast<double>(pageRewarded) / pageBlocks : 0.0; }
  double RecentShare() const;
};

// The value of the lines lower..upper (whole hertz) of both channels, as a band
// protocol measures its value: their mean, at least 0, cut to two decimals.
float SpectrumBandValue(const FeedbackBlockState& block, float lower, float upper);

// The threshold that leaves `share` of `values` rewarded: strictly above it when
// `above`, strictly below it otherwise. It lies halfway between two distinct values,
// so no value of the window equals it.
float ShareThreshold(std::vector<float> values, double share, bool above);

// Each inhibit's value for this block; a baseline threshold is set once its values are in.
// A mode, window or band changed since the last block starts its baseline again.
void MeasureInhibits(const FeedbackBlockState& block, const RewardSettings& settings, RewardState& state);

// Rewarded := the sound is wanted and no inhibit is over its threshold; the tallies follow.
void DecideReward(int16_t soundWanted, RewardState& state);

// The threshold after a block of `value` in target-share mode: once the window is full
// (a baseline of its length), the window's percentile giving the target share;
// `threshold` as it was before that. The percentile's rank makes up for what the
// blocks judged since the baseline fell short of the target or passed it, so that a
// signal that drifts still gets its share. `soundWanted` is this block's decision.
float UpdateTargetShareThreshold(float value, int16_t soundWanted, float threshold, bool rewardAbove,
                                 const RewardSettings& settings, RewardState& state);

}  // namespace velqor
