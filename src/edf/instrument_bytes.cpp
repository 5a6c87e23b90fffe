/*
 * Maps a microvolt value to one instrument byte, with values out of range held at the ends.
 */
#include "edf/instrument_bytes.h"

#include <algorithm>
#include <cmath>

#include "common/instrument.h"

namespace velqor {

uint8_t MicrovoltsToByte(double microvolts) {
  // In the default rounding mode ties go to the even number: 0.5 gives 128.
  const double v = std::nearbyint(instrument::kZeroLine + microvolts);
  return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

}  // namespace velqor
