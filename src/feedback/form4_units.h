#pragma once
// The feedback window's drawing units, shared by its layout and its drawing: the trace
// boxes a unit a sample of the block, the spectrum boxes 256 units high for the band
// lines, the page charts a unit a block of the page.
#include "analysis/feedback_block.h"

namespace velqor::form4_units {

constexpr int kTraceUnits = kFeedbackSamples;
constexpr int kSpectrumBoxUnits = 256;
constexpr int kBarLines = instrument::kFeedbackSpectrum.BandLines();
constexpr int kLinePitch = kSpectrumBoxUnits / kBarLines;
constexpr int kPageChartUnits = kFeedbackPageBlocks;

}  // namespace velqor::form4_units
