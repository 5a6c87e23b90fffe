#pragma once
// 50 Hz mains: the low-pass filter that zeroes every line from 39.5 Hz upwards and
// transforms back (the class of a channel's mains level is the instrument's
// kAnalysisMainsClasses).
#include "analysis/analysis_stores.h"
#include "analysis/fixed_fft.h"

namespace velqor {

// Loads the channel's kept coefficients (lines 1..256), zeroes lines 80..176 and runs
// the inverse transform into out (samples 1..256 around 128).
void FilterChannel(const CoefficientTable& coefficients, int channel, FftArrays& work, SampleLines& out);

// The analysis window's filter: rewrites samples 1..256 of both channels from the
// block's coefficients, each cut to one decimal. The caller skips it when the
// "Filtro 50 Hz" box is clear.
void FilterMains(SampleBlock& block, AnalysisStores& s);

}  // namespace velqor
