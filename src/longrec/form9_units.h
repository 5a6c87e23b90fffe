#pragma once
// The long recording window's drawing units, shared by its layout and its drawing: the
// trace boxes a unit a sample of the block, the spectrum boxes 128 units high for the
// band lines (line k's bar at 128 − pitch × k), the trend chart a unit a tick of the page.
#include "analysis/long_recording_block.h"

namespace velqor::form9_units {

constexpr int kTraceUnits = kBlockSamples;
constexpr int kSpectrumBoxUnits = 128;
constexpr int kLinePitch = kSpectrumBoxUnits / kBandLines;
constexpr int LineY(int k) { return kSpectrumBoxUnits - kLinePitch * k; }
constexpr int kTrendChartUnits = kPageTicks;

}  // namespace velqor::form9_units
