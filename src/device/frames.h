#pragma once
// The frames the PC sends to the instrument: the 8-byte block request, the link test
// "TEST" and the stop command, each request and test frame closed by a checksum byte
// that makes the byte sum 0 modulo 256.
#include <array>
#include <cstddef>
#include <cstdint>

#include "common/instrument.h"

namespace velqor {

// The checksum byte of a payload: the bytes added in a 16-bit signed integer,
// negated, low 8 bits kept.
uint8_t FrameChecksum(const uint8_t* payload, std::size_t length);

// "S", 1, 2, rate, length code, 8, "B", checksum.
std::array<uint8_t, 8> DeviceRequest(uint8_t rate, uint8_t lengthCode);
// The request of a window's block.
inline std::array<uint8_t, 8> DeviceRequest(const instrument::BlockShape& block) {
  return DeviceRequest(block.rateByte, block.lengthCode);
}
// "TEST" and its checksum: 54 45 53 54 C0.
std::array<uint8_t, 5> LinkTestFrame();
// FF 01.
std::array<uint8_t, 2> StopCommand();

// The sample pairs the instrument sends for a length code.
constexpr int PairsForLengthCode(int lengthCode) { return instrument::kPairsPerLengthUnit * lengthCode; }
// The bytes of a whole answer to a request with that length code.
constexpr int AnswerBytes(int lengthCode) { return instrument::kChannels * PairsForLengthCode(lengthCode); }

// What the instrument makes of a request frame: valid when the fixed bytes and the
// checksum hold.
bool IsValidDeviceRequest(const uint8_t* frame);

}  // namespace velqor
