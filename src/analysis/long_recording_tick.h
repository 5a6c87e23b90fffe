#pragma once
// The long recording window's tick, in the window's order: offset removal (and the
// artefact replacement), the block spectrum and the page's running mean, the mains
// filter, the synchrony, the mains verdicts and the band values that make the tick's
// trend row. The window runs it and draws at each stage; velqor-tool runs the same code.
#include <functional>
#include <string>

#include "analysis/long_recording_block.h"

namespace velqor {

enum class LongRecordingStage {
  Cleaned,  // offset and artefacts removed: the traces
  Spectra,  // spectrum, filter, synchrony and mains verdicts done: the spectra
  Bands,    // band values and the trend row done: numbers and trends
};
struct LongRecordingTickResult {
  std::string mains[kChannelSlots];  // the verdict per channel 1, 2 ("C1=basso"...)
};
// Called at each stage with the results so far.
using LongRecordingHook = std::function<void(LongRecordingStage, const LongRecordingTickResult&)>;

LongRecordingTickResult RunLongRecordingTick(SampleBlock& block, bool removeArtefacts, const SpectralFactors& factors,
                                             int pageTick, GoodSampleLists& good, LongRecordingStores& s,
                                             const LongRecordingHook& hook = nullptr);

}  // namespace velqor
