/*
 * Supplies the spectrum multipliers, either all at unit value or with the lower lines replaced by
 * numbers parsed from a text file.
 */
#include "common/spectral_factors.h"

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
  FileResult r = ReadWholeFile(path, content);
  if (!r) return r;
  ItemReader reader(std::move(content));
  // Numbers are gathered in a copy, so a failure at the 40th leaves the caller no mixture of file
  // and unit values.
  SpectralFactors read = factors;
  for (int i = 1; i <= 64; ++i) {
    if (!reader.ReadFloat(read[i])) {
      r.ok = false;
      r.error = path.string() + ": " + reader.Error();
      return r;  // keep the safe unit factors
    }
  }
  factors = read;
  return r;
}

}  // namespace velqor
