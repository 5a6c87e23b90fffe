/*
 * Reads per-line factors from a text file into an array that is usable whatever the result, since
 * LoadSpectralFactors writes the unit factors first and replaces them only after the last value
 * has passed.
 */
#include "common/spectral_factors.h"

#include <cmath>
#include <cstdio>

#include "common/instrument.h"
#include "common/item_file.h"

namespace velqor {

SpectralFactors UnitSpectralFactors() {
  SpectralFactors f;
  f.fill(1.0f);
  f[0] = 0.0f;
  return f;
}

FileResult LoadSpectralFactors(const std::filesystem::path& path, SpectralFactors& factors) {
  factors = UnitSpectralFactors();
  std::string content;
  FileResult r = ReadWholeFile(path, content, file_bound::kSmallRecord);
  if (!r) return r;
  ItemReader reader(std::move(content));
  // A working copy, so a failure at factor 40 does not leave the 39 before it in the caller's
  // array.
  SpectralFactors read = factors;
  // One factor for each band line of the analysis spectrum (0..31.5 Hz).
  for (int i = 1; i <= instrument::kAnalysisSpectrum.BandLines(); ++i) {
    const size_t line = reader.Line();
    // An unread number counts as 1.0, which passes the range test and leaves the error to the
    // reader.
    const float f = reader.ReadFloat(read[i]) ? read[i] : 1.0f;
    if (!(std::isfinite(f) && f >= kSmallestSpectralFactor && f <= kLargestSpectralFactor)) {
      char what[120];
      std::snprintf(what, sizeof what, "factor %d is %g, outside %g to %g", i, static_cast<double>(f),
                    static_cast<double>(kSmallestSpectralFactor), static_cast<double>(kLargestSpectralFactor));
      reader.Fail(what, line);
    }
    if (reader.Failed()) {
      r.ok = false;
      r.error = path.string() + ": " + reader.Error();
      return r;  // keep the safe unit factors
    }
  }
  factors = read;
  return r;
}

}  // namespace velqor
