/*
 * Builds the outgoing frames as fixed-size arrays and checks a request against the same fixed
 * bytes. Both directions share one checksum routine, run over the bytes before the last.
 */
#include "device/frames.h"

namespace velqor {

uint8_t FrameChecksum(const uint8_t* payload, std::size_t length) {
  int16_t sum = 0;
  // The bytes of "TEST" add to 320; negated and cut to 8 bits that leaves C0.
  for (std::size_t i = 0; i < length; ++i) sum = static_cast<int16_t>(sum + payload[i]);
  return static_cast<uint8_t>(static_cast<int16_t>(-sum) & 0xFF);
}

namespace {
// Byte 3 of a request: the instrument's channels.
constexpr uint8_t kRequestChannels = instrument::kChannels;
}  // namespace

std::array<uint8_t, 8> DeviceRequest(uint8_t rate, uint8_t lengthCode) {
  std::array<uint8_t, 8> f{0x53, 0x01, kRequestChannels, rate, lengthCode, 0x08, 0x42, 0};
  f[7] = FrameChecksum(f.data(), 7);
  return f;
}

std::array<uint8_t, 5> LinkTestFrame() {
  std::array<uint8_t, 5> f{'T', 'E', 'S', 'T', 0};
  f[4] = FrameChecksum(f.data(), 4);
  return f;
}

std::array<uint8_t, 2> StopCommand() { return {0xFF, 0x01}; }

// The caller must supply 8 readable bytes; rate and length code are accepted whatever their value.
bool IsValidDeviceRequest(const uint8_t* frame) {
  if (frame[0] != 0x53 || frame[1] != 0x01 || frame[2] != kRequestChannels || frame[5] != 0x08 || frame[6] != 0x42) return false;
  return FrameChecksum(frame, 7) == frame[7];
}

}  // namespace velqor
