/*
 * Tells whether a block strays outside a band around the zero line, and repairs one from its own
 * in-range samples or from the last accepted block, then smooths it.
 */
#include "analysis/artefacts.h"

#include "analysis/artefact_pairs.h"
#include "analysis/chain_smoothing.h"

namespace velqor {

bool CheckArtefactThreshold(const SampleBlock& block, int16_t threshold) {
  // Samples equal to a limit pass: with threshold 130 the limits are 258 and -2.
  const float top = static_cast<float>(instrument::kZeroLine + threshold);
  const float bottom = static_cast<float>(instrument::kZeroLine - threshold);
  for (int c = 1; c <= instrument::kChannels; ++c)
    for (int i = 1; i <= kBlockSamples; ++i)
      if (block(i, c) > top || block(i, c) < bottom) return true;
  return false;
}

void RepairArtefacts(SampleBlock& block, SampleBlock& lastGood) {
  float w1[kBlockSamples + 2] = {};
  float w2[kBlockSamples + 2] = {};
  for (int i = 1; i <= kBlockSamples; ++i) {
    w1[i] = block(i, 1);
    w2[i] = block(i, 2);
  }
  if (ReplaceArtefactPairs(w1, w2, kBlockSamples)) {
    for (int i = 1; i <= kBlockSamples; ++i) {
      block(i, 1) = lastGood(i, 1) = w1[i];
      block(i, 2) = lastGood(i, 2) = w2[i];
    }
  } else {
    // lastGood was stored before smoothing, so a block restored from it is smoothed once, not
    // twice.
    for (int i = 1; i <= kBlockSamples; ++i) {
      block(i, 1) = lastGood(i, 1);
      block(i, 2) = lastGood(i, 2);
    }
  }
  // In place, ascending: s(i - 1) is already smoothed when s(i) is formed.
  for (int c = 1; c <= instrument::kChannels; ++c) {
    // The smoothing reads a neighbour on either side, so the end samples are repeated at 0 and
    // 257.
    block.ch[c][0] = block.ch[c][1];
    block.ch[c][kBlockSamples + 1] = block.ch[c][kBlockSamples];
  }
  SmoothFloatChannels(block.ch[1].data(), block.ch[2].data(), kBlockSamples);
}

}  // namespace velqor
