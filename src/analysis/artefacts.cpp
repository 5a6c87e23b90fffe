#include "analysis/artefacts.h"

#include "analysis/artefact_pairs.h"

namespace velqor {
namespace {

float Smoothed(float before, float here, float after) {
  return static_cast<float>((static_cast<double>(here) + 0.3 * static_cast<double>(before) +
                             0.3 * static_cast<double>(after)) / 1.6);
}

}  // namespace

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
  // In place, ascending: s(i - 1) is already smoothed when s(i) is formed. The two
  // channels are independent chains, run side by side so that they overlap.
  float* a = block.ch[1].data();
  float* b = block.ch[2].data();
  a[0] = a[1];
  a[kBlockSamples + 1] = a[kBlockSamples];
  b[0] = b[1];
  b[kBlockSamples + 1] = b[kBlockSamples];
  for (int i = 1; i <= kBlockSamples; ++i) {
    a[i] = Smoothed(a[i - 1], a[i], a[i + 1]);
    b[i] = Smoothed(b[i - 1], b[i], b[i + 1]);
  }
}

}  // namespace velqor
