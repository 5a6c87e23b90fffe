#pragma once
// The instrument's 128 per-line multipliers of the amplitude spectrum, indexed 1..128
// (entry 0 unused). Lines 1 to 64 come from Factors.val, 65 to 128 are 1.0.
#include <array>
#include <filesystem>
#include <string>

#include "common/file_io.h"
#include "common/instrument.h"

namespace velqor {

using SpectralFactors = std::array<float, instrument::kAnalysisSpectrum.AmplitudeLines() + 1>;

SpectralFactors UnitSpectralFactors();
// A correction factor far from the shipped 1.0 is a damaged file, not a calibration: a
// zero, negative or tiny factor empties the spectrum, a huge one overflows it.
constexpr float kSmallestSpectralFactor = 0.01f;
constexpr float kLargestSpectralFactor = 100.0f;

// Reads the first 64 numbers (commas or line breaks between them) into lines 1..64.
// On a missing or damaged file (a factor not finite or outside the range above
// included) every line is 1.0 and the result says why.
FileResult LoadSpectralFactors(const std::filesystem::path& path, SpectralFactors& factors);

}  // namespace velqor
