#pragma once
// The instrument's sample bytes: zero line 128, about one microvolt per step.
#include <cstdint>

namespace velqor {

// Microvolts to a byte: 128 + value, rounded, kept within 0..255.
uint8_t MicrovoltsToByte(double microvolts);

}  // namespace velqor
