#pragma once
// What a working window reads at load: the port number of the installation record and
// the spectral factors. A missing or damaged file is reported in a message box and its
// default stands in (port 1, factors 1.0).
#include "common/spectral_factors.h"

class QWidget;

namespace velqor {

struct Services;

struct SetupFiles {
  int port = 1;
  SpectralFactors factors = UnitSpectralFactors();
};

SetupFiles LoadSetupFiles(Services& services, QWidget* parent);

}  // namespace velqor
