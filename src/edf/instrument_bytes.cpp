#include "edf/instrument_bytes.h"

#include <algorithm>
#include <cmath>

namespace velqor {

uint8_t MicrovoltsToByte(double microvolts) {
  const double v = std::nearbyint(128.0 + microvolts);
  return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

}  // namespace velqor
