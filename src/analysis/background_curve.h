#pragma once
// The background activity curve fitted to an interval's mean spectrum: 80 % of the
// low-frequency peak at the peak line, decaying above it as a power chosen to pass
// closest to the spectrum's lowest point.
#include <array>

#include "analysis/analysis_stores.h"

namespace velqor {

using CurveLines = std::array<FixedDecimal, instrument::kAnalysisSpectrum.BandLines() + 1>;  // lines 0..band lines

// The curve of one channel's mean spectrum A (lines 1..64); the chosen exponent
// (3..10, or 11 when no error is at most 3000) is returned in exponent when given.
void FitChannelBackground(const ChannelLines& a, CurveLines& curve, int* exponent = nullptr);

// BackgroundCurve of channels 1 and 2 from MeanSpectrum.
void FitBackgroundCurve(AnalysisStores& s);

}  // namespace velqor
