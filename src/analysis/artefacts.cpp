#include "analysis/artefacts.h"

#include "analysis/artefact_pairs.h"

namespace velqor {

bool CheckArtefactThreshold(const SampleBlock& block, int16_t threshold) {
  const float top = static_cast<float>(128 + threshold);
  const float bottom = static_cast<float>(128 - threshold);
  for (int c = 1; c <= 2; ++c)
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
    for (int i = 1; i <= kBlockSamples; ++i) {
      block(i, 1) = lastGood(i, 1);
      block(i, 2) = lastGood(i, 2);
    }
  }
  // In place, ascending: s(i - 1) is already smoothed when s(i) is formed.
  for (int c = 1; c <= 2; ++c) {
    float* s = block.ch[c].data();
    s[0] = s[1];
    s[kBlockSamples + 1] = s[kBlockSamples];
    for (int i = 1; i <= kBlockSamples; ++i) {
      const double v = (static_cast<double>(s[i]) + 0.3 * static_cast<double>(s[i - 1]) +
                        0.3 * static_cast<double>(s[i + 1])) / 1.6;
      s[i] = static_cast<float>(v);
    }
  }
}

}  // namespace velqor
