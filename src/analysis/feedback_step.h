#pragma once
// The feedback window's block, in the window's order: the repair, the spectrum with
// its running mean and mains level, the correlation of the hemispheres, the band
// maxima, the feedback value, the sound and reward decision and the threshold update. The
// window runs it and draws at each stage; velqor-tool runs the same code.
#include <functional>

#include "analysis/feedback_block.h"
#include "analysis/feedback_protocol.h"

namespace velqor {

// Where the block stands when the hook is called.
enum class FeedbackStage {
  Received,    // before the repair: the received traces
  Cleaned,     // after the repair (or without it): the cleaned traces
  Correlated,  // spectrum, mean, mains level and correlation done: charts and panels
  Maxima,      // band maxima done
  Valued,      // feedback value done: the feedback chart
  Decided,     // sound and reward decided: the sound
};
// What a block gives besides its stores: the feedback value, the band it was measured
// in and the threshold in force after it. The window sets what its settings dialog
// shows from them; each holds what it was before until its step has run.
struct FeedbackBlockResult {
  float value = 0;
  float lowerFrequency = 0, upperFrequency = 0;
  float threshold = 0;
};
using FeedbackHook = std::function<void(FeedbackStage, const FeedbackBlockResult&)>;

// The block to analyse, smoothed: the one read a tick earlier, or with Immediate the
// one just read; a read that timed out passes no block and the previous working block
// is analysed again.
void PrepareFeedbackStep(const SampleBlock* received, int blockCounter, FeedbackTiming timing, FeedbackBlockState& s);

// Block `blockCounter` of the page; `repair` is the window's "Elimina automatic.
// artefatti" box. The hook sees the result as it stands at each stage.
FeedbackBlockResult RunFeedbackBlock(int blockCounter, bool repair, const FeedbackFactors& factors,
                                     const FeedbackSettings& settings, FeedbackProtocolState& protocol,
                                     FeedbackBlockState& s, const FeedbackHook& hook = nullptr);

}  // namespace velqor
