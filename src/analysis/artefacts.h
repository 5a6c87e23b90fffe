#pragma once
// The analysis window's two defences against artefacts: the threshold test at
// reception and the automatic repair with its 3-point smoothing.
#include <cstdint>

#include "analysis/sample_block.h"

namespace velqor {

constexpr int16_t kDefaultArtefactThreshold = 130;

// True (ArtefactFound) when a sample of channel 1 or 2 lies outside 128 ± threshold.
bool CheckArtefactThreshold(const SampleBlock& block, int16_t threshold);

// Repairs samples 1..256 of channels 1, 2 in place, falling back on lastGood when the
// repair does not bring the block within 58..198; an accepted block becomes lastGood.
// Then smooths every block. The caller skips it while the automatic repair is off.
void RepairArtefacts(SampleBlock& block, SampleBlock& lastGood);

}  // namespace velqor
